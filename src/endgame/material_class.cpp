// Piece counts, the colour flip and the 8-piece class sizes.
#include "endgame/material_class.h"

#include <stdexcept>
#include <string>

#include "endgame/combinatorics.h"
#include "rules/square_sets.h"

namespace velmora {

// Counted as square sets: every probe starts here.
Position FlipColours(const Position& position) {
  Position flipped = Position::Empty();
  for (int s = 1; s <= kSquareCount; ++s) flipped[s] = static_cast<std::int8_t>(-position[kSquareCount + 1 - s]);
  return flipped;
}

PieceCounts FlipCounts(const PieceCounts& c) { return PieceCounts{c.bm, c.bk, c.wk, c.wm}; }

bool NeedsColourFlip(const PieceCounts& c, int side) {
  if (c.wm != c.bm) return c.wm < c.bm;
  if (c.wk != c.bk) return c.wk < c.bk;
  return side == kBlack;
}

NormalisedPosition Normalise(const Position& position, int side, const PieceCounts& counts) {
  if (!NeedsColourFlip(counts, side)) return NormalisedPosition{position, side, counts, false};
  return NormalisedPosition{FlipColours(position), -side, FlipCounts(counts), true};
}

bool IsStoredClass8(const PieceCounts& c) {
  if (c.white() == 0 || c.black() == 0 || c.total() > kMaxPieces8) return false;
  if (c.wm < c.bm) return false;
  return c.wm > c.bm || c.wk >= c.bk;
}

std::int64_t KingPlacements(const PieceCounts& c) {
  const int kings = c.wk + c.bk;
  return Binomial(32 - c.wm - c.bm, kings) * Binomial(kings, c.wk);
}

std::int64_t ClassPositionCount8(const PieceCounts& c) {
  // A class outside the stored forms has no numbering: a count made up
  // for it would send the caller's positions into another class.
  if (!IsStoredClass8(c))
    throw std::invalid_argument("no stored 8-piece class: white men " + std::to_string(c.wm) + ", white kings " +
                                std::to_string(c.wk) + ", black kings " + std::to_string(c.bk) + ", black men " +
                                std::to_string(c.bm));
  if (IsSymmetric(c)) return SymmetricSize(c.wm + 10 * c.wk);
  return 2 * MenPlacements(c.wm, c.bm) * KingPlacements(c);
}

}  // namespace velmora
