// The legal moves of a position and the positions they lead to, on a set
// of tables of the analysis's own, so that the engine's tables and the
// game's stay as they are.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/notation.h"
#include "rules/position.h"
#include "rules/worker_tables.h"

namespace velmora {

struct AnalysedMove {
  int from = 0;
  int to = 0;
  bool capture = false;
  std::string text;  // in the analysis's notation, without a marker
  Position after;
};

class AnalysisBoard {
 public:
  AnalysisBoard() : tables_(WorkerTables::Create()) {}

  // Every legal move of `side` in `position`, in the generator's order.
  std::vector<AnalysedMove> LegalMoves(const Position& position, int side, Notation notation);
  // The legal move from `from` to `to` (the first of several routes).
  std::optional<AnalysedMove> FindMove(const Position& position, int side, int from, int to, Notation notation);
  // The move that turns `before` into `after`, when one does.
  std::optional<AnalysedMove> MoveBetween(const Position& before, int side, const Position& after, Notation notation);

 private:
  std::unique_ptr<WorkerTables> tables_;
};

}  // namespace velmora
