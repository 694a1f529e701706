/*
 * Answers the engine's book lookups from the position database and stores what it learns there
 * under one label, holding the engine's book slot from construction to destruction.
 */
#include "analysis/analysis_book.h"

#include "positiondb/engine_book.h"
#include "positiondb/learning.h"
#include "search/engine.h"

namespace velmora {

// The engine's current book is saved before this one replaces it, so the destructor can put it
// back.
AnalysisBook::AnalysisBook(PositionDatabase& db, Engine& engine, std::string learned_label)
    : db_(db), engine_(engine), previous_(&engine.book()), label_(std::move(learned_label)) {
  if (label_.empty()) label_ = kLearnedNote;
  engine_.SetPositionBook(this);
}

AnalysisBook::~AnalysisBook() { engine_.SetPositionBook(previous_); }

BookAnswer AnalysisBook::Lookup(Engine& engine, int ply, int side, int minimum_depth) {
  return look_up_book(db_, engine, ply, side, minimum_depth, /*exact_values=*/true);
}

void AnalysisBook::Learn(Engine& engine, const LearnedResult& result) { learn_in_book(db_, engine, result, label_); }

}  // namespace velmora
