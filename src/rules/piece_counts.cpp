// Piece counts from the bit sets of the board.
#include "rules/piece_counts.h"

#include "rules/square_sets.h"

namespace velmora {

namespace {

// Bits set in a square set, by halves, quarters and so on: as fast as the
// processor's own count, which a build for any x86-64 may not use.
int CountSquares(SquareSet set) {
  set = set - ((set >> 1) & 0x55555555u);
  set = (set & 0x33333333u) + ((set >> 2) & 0x33333333u);
  set = (set + (set >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((set * 0x01010101u) >> 24);
}

}  // namespace

PieceCounts CountPieces(const Position& position) {
  const BoardSets sets = ReadBoardSets(position);
  const SquareSet white = sets.occupied & ~sets.black;
  return PieceCounts{CountSquares(white & ~sets.kings), CountSquares(white & sets.kings),
                     CountSquares(sets.black & sets.kings), CountSquares(sets.black & ~sets.kings)};
}

}  // namespace velmora
