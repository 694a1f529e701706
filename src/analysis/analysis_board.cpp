/*
 * Lists a side's legal moves by loading the position at ply 1 of private tables, generating the
 * records there and playing each one to obtain the position it leads to. Both searches build that
 * whole list and return its first match, or nothing. Every call overwrites the tables, so the
 * results hold their own copies of the positions.
 */
#include "analysis/analysis_board.h"

#include "analysis/analysis_context.h"

#include "rules/move_execution.h"
#include "rules/move_generation.h"

namespace velmora {

namespace {
constexpr int kListPly = 1;
}

std::vector<AnalysedMove> AnalysisBoard::LegalMoves(const Position& position, int side, Notation notation) {
  WorkerTables& tables = *tables_;
  tables.position(kListPly) = position;
  // Set after the copy, so element 0 is kBorder whatever the caller's position held there.
  tables.position(kListPly)[0] = kBorder;
  tables.SetSideToMove(kListPly, side);
  GenerateMoveRecords(tables, kListPly, side);
  const int count = tables.kvs(kListPly);
  std::vector<AnalysedMove> moves;
  moves.reserve(static_cast<std::size_t>(count));
  // Records are numbered from 1, so count itself is a valid index.
  for (int n = 1; n <= count; ++n) {
    const Move& move = tables.record(kListPly, n);
    AnalysedMove analysed;
    analysed.from = move.from();
    analysed.to = move.to();
    analysed.capture = move.captured_count() > 0;
    analysed.text = AnalysisMoveText(analysed.from, analysed.to, analysed.capture, notation);
    // The move's result lands at ply 2, which the next pass overwrites, so it is copied out at
    // once.
    MakeMoveRecord(tables, kListPly, n);
    analysed.after = tables.position(kListPly + 1);
    moves.push_back(std::move(analysed));
  }
  return moves;
}

std::optional<AnalysedMove> AnalysisBoard::FindMove(const Position& position, int side, int from, int to,
                                                    Notation notation) {
  for (AnalysedMove& move : LegalMoves(position, side, notation))
    if (move.from == from && move.to == to) return std::move(move);
  return std::nullopt;
}

std::optional<AnalysedMove> AnalysisBoard::MoveBetween(const Position& before, int side, const Position& after,
                                                       Notation notation) {
  for (AnalysedMove& move : LegalMoves(before, side, notation))
    if (move.after.SameSquares(after)) return std::move(move);
  return std::nullopt;
}

}  // namespace velmora
