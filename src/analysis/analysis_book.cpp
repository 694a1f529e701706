#include "analysis/analysis_book.h"

#include <algorithm>
#include <cstdlib>

#include "positiondb/learning.h"
#include "positiondb/lookup.h"
#include "positiondb/position_key.h"
#include "positiondb/position_record.h"
#include "positiondb/root_board.h"
#include "search/engine.h"

namespace velmora {

namespace {
// A stored result beyond this is proven: the decision may end on it.
constexpr int kProvenStoredValue = 29000;
}  // namespace

AnalysisBook::AnalysisBook(PositionDatabase& db, Engine& engine, std::string learned_label)
    : db_(db), engine_(engine), previous_(&engine.book()), label_(std::move(learned_label)) {
  if (label_.empty()) label_ = kLearnedNote;
  engine_.SetPositionBook(this);
}

AnalysisBook::~AnalysisBook() { engine_.SetPositionBook(previous_); }

void AnalysisBook::TakeSwitches(Engine& engine) {
  const DatabaseSwitches& on = engine.settings().databases;
  db_.switches.SearchinBD = on.search_in_db;
  db_.switches.AdvsearchinBD = on.adv_search_in_db;
  db_.switches.Selfteaching = on.selfteaching;
  db_.switches.opening_books = on.opening_books;
}

BookAnswer AnalysisBook::Lookup(Engine& engine, int ply, int side, int minimum_depth) {
  TakeSwitches(engine);
  LookupOptions options;
  options.exact_book_values = true;
  options.easy_level = engine.level() == Level::Easy;
  options.game_move_number = engine.record().FullMoveNumber();
  const LookupResult found = poisk_db(db_, engine.tables(), ply, side, minimum_depth, options);
  BookAnswer answer;
  answer.found = found.has_move();
  answer.from = found.fr;
  answer.to = found.to;
  answer.value = found.ocen;
  answer.depth = found.deep;
  answer.version = found.ver;
  answer.note = found.note;
  answer.final = answer.found && std::abs(found.ocen) > kProvenStoredValue;
  return answer;
}

void AnalysisBook::Learn(Engine& engine, const LearnedResult& result) {
  TakeSwitches(engine);
  if (!db_.learning_on()) return;
  RootBoardLoan loan(engine.tables(), result.position, result.side);
  const int depth = std::min(result.depth, kEndgamePseudoDepth - 1);
  put_db(db_, key_of(result.position, result.side), key_of(MirroredPosition(result.position), -result.side), depth,
         kProgramVersion, result.from, result.to, result.value, label_, engine.tables());
}

}  // namespace velmora
