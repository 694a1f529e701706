// Material classes of the endgame files: the piece counts of a position,
// the colour flip that brings every position into its stored form, and
// the class keys and sizes of the 8-piece files.
#pragma once

#include <cstdint>

#include "rules/piece_counts.h"
#include "rules/position.h"

namespace velmora {

// The same position with the colours exchanged and the board turned round:
// square i takes the negated code of square 33 - i.
Position FlipColours(const Position& position);
PieceCounts FlipCounts(const PieceCounts& counts);

// Stored form: more white men than black, or equal men and at least as
// many white kings, or fully equal material with White to move.
bool NeedsColourFlip(const PieceCounts& counts, int side);

struct NormalisedPosition {
  Position position;
  int side = kWhite;
  PieceCounts counts;     // of the normalised position
  bool flipped = false;
};

NormalisedPosition Normalise(const Position& position, int side, const PieceCounts& counts);

// Class key of the 8-piece files (0..4095 while every count is at most 7).
constexpr int ClassKey8(const PieceCounts& c) { return c.wm * 8 + c.wk + c.bk * 64 + c.bm * 512; }
constexpr PieceCounts CountsOfClassKey8(int key) {
  return PieceCounts{(key / 8) % 8, key % 8, (key / 64) % 8, key / 512};
}
inline constexpr int kClassKeys8 = 4096;
inline constexpr int kMaxPieces8 = 8;

// A class the 8-piece files store: pieces of both colours, at most eight,
// counts already in stored form (White to move when the material is equal).
bool IsStoredClass8(const PieceCounts& counts);

// Colour-symmetric material: every stored position has White to move.
constexpr bool IsSymmetric(const PieceCounts& c) { return c.wm == c.bm && c.wk == c.bk; }

// Placements of the kings on the squares the men leave free, and which of
// them are white.
std::int64_t KingPlacements(const PieceCounts& counts);

// Positions a stored 8-piece class holds: both sides to move, or one side
// for a symmetric class. Throws std::invalid_argument for counts that are
// no stored class (their colour-flipped form is the one numbered).
std::int64_t ClassPositionCount8(const PieceCounts& counts);

}  // namespace velmora
