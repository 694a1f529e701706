// The engine's book on top of poisk_db and put_db.
#include "positiondb/engine_book.h"

#include <algorithm>
#include <cstdlib>

#include "positiondb/learning.h"
#include "positiondb/lookup.h"
#include "positiondb/root_board.h"
#include "search/engine.h"

namespace velmora {
namespace {

// A stored result beyond this is proven: with few pieces left the move
// decision may end on it.
constexpr int kProvenStoredValue = 29000;

// The engine owns the database switches; a book takes them on every call.
void take_engine_switches(PositionDatabase& db, Engine& engine) {
  const DatabaseSwitches& engine_switches = engine.settings().databases;
  db.switches.SearchinBD = engine_switches.search_in_db;
  db.switches.AdvsearchinBD = engine_switches.adv_search_in_db;
  db.switches.Selfteaching = engine_switches.selfteaching;
  db.switches.opening_books = engine_switches.opening_books;
}

}  // namespace

PositionDbBook::PositionDbBook(PositionDatabase& db, Engine& engine) : db_(db), engine_(engine), scope_(engine) {
  db_.set_endgame_scope(scope_);
  engine_.SetPositionBook(this);
}

PositionDbBook::~PositionDbBook() {
  engine_.SetPositionBook(nullptr);
  db_.reset_endgame_scope();
}

bool PositionDbBook::EngineScope::InScope8(const WorkerTables& tables, int ply) const {
  return engine_.endgames().InScope8(tables, ply);
}

BookAnswer look_up_book(PositionDatabase& db, Engine& engine, int ply, int side, int minimum_depth, bool exact_values) {
  take_engine_switches(db, engine);
  LookupOptions options;
  options.exact_book_values = exact_values;
  options.easy_level = engine.level() == Level::Easy;
  options.game_move_number = engine.record().FullMoveNumber();
  const LookupResult found = poisk_db(db, engine.tables(), ply, side, minimum_depth, options);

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

void learn_in_book(PositionDatabase& db, Engine& engine, const LearnedResult& result, const std::string& label) {
  take_engine_switches(db, engine);
  if (!db.learning_on()) return;
  // The rules read the root and its side to move from ply 1.
  RootBoardLoan loan(engine.tables(), result.position, result.side);
  const int depth = std::min(result.depth, kEndgamePseudoDepth - 1);  // learned entries stay below a solved one
  put_db(db, key_of(result.position, result.side), key_of(MirroredPosition(result.position), -result.side), depth,
         kProgramVersion, result.from, result.to, result.value, label, engine.tables());
}

BookAnswer PositionDbBook::Lookup(Engine& engine, int ply, int side, int minimum_depth) {
  // The analyses read the book's values as stored.
  const bool exact_values = engine.settings().analysis_depth != 0 || engine.settings().database_building;
  return look_up_book(db_, engine, ply, side, minimum_depth, exact_values);
}

void PositionDbBook::Learn(Engine& engine, const LearnedResult& result) {
  learn_in_book(db_, engine, result, kLearnedNote);
}

}  // namespace velmora
