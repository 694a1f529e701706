// FEN text: a position the reader accepts is written back and must read
// again as the same position, and both move generators must agree on it
// when a game can reach it.
#include <memory>
#include <string>

#include "readers/input_readers.h"
#include "readers/scratch_folder.h"
#include "records/notation.h"
#include "rules/perft.h"

namespace velmora::fuzzing {
namespace {

// Positions no game reaches (a man on the row where it would have become
// a king, more than twelve pieces a side) may be typed, and are refused
// where play starts; the move generators need not agree on them (the
// record generator's piece lists hold 26 pieces).
bool GameCanReach(const Position& position) {
  constexpr int kMostPiecesOfASide = 12;
  for (int square = 1; square <= 4; ++square)
    if (position[square] == kBlackMan) return false;
  for (int square = 29; square <= 32; ++square)
    if (position[square] == kWhiteMan) return false;
  return position.CountPieces(kWhite) <= kMostPiecesOfASide && position.CountPieces(kBlack) <= kMostPiecesOfASide;
}

}  // namespace

void FeedPositionText(Input input) {
  const FenResult read = fen_to_position(AsText(input));
  if (!read.ok) {
    if (read.error.empty()) Contradiction("a refused position text without a reason");
    return;
  }
  const std::string written = position_to_fen(read.position, read.side);
  const FenResult again = fen_to_position(written);
  if (!again.ok) Contradiction("the written position text does not read: " + written + " (" + again.error + ")");
  if (!again.position.SameSquares(read.position) || again.side != read.side)
    Contradiction("the written position text reads as another position: " + written);

  if (!GameCanReach(read.position)) return;
  // The tables are large: one set serves every input.
  static const std::unique_ptr<WorkerTables> tables = WorkerTables::Create();
  tables->position(1) = read.position;
  tables->SetSideToMove(1, read.side);
  PerftMismatch mismatch;
  Perft(*tables, 1, read.side, 2, PerftGenerator::Both, &mismatch);
  if (mismatch.found)
    Contradiction("the move generators disagree on " + position_to_fen(mismatch.position, mismatch.side) +
                  " (successors " + std::to_string(mismatch.successor_moves) + ", records " +
                  std::to_string(mismatch.record_moves) + ")");
}

}  // namespace velmora::fuzzing
