// Fixed board geometry: neighbours, short-jump fits, the order in which
// capture directions are tried, and the promotion code of a man.
// All tables are computed at compile time from the square numbering:
// squares 1..32 row by row from White's side (1 = a1, 4 = g1, 32 = h8),
// square 0 standing for "off the board".
#pragma once

#include <array>
#include <cstdint>

namespace velmora {

// Directions: 1 up-left, 2 up-right, 3 down-right, 4 down-left
// ("up" is toward row 8 whatever the side); 0 means "no previous step".
inline constexpr int kUpLeft = 1;
inline constexpr int kUpRight = 2;
inline constexpr int kDownRight = 3;
inline constexpr int kDownLeft = 4;

namespace geometry_detail {

constexpr int RowOf(int s) { return (s - 1) / 4 + 1; }
constexpr int ColumnOf(int s) { return (s - 1) % 4; }

constexpr int ComputeNeighbour(int s, int d) {
  if (s < 1 || s > 32) return 0;
  const int row = RowOf(s);
  const int k = ColumnOf(s);
  const bool odd_row = row % 2 == 1;
  if ((d == kUpLeft || d == kUpRight) && row == 8) return 0;
  if ((d == kDownRight || d == kDownLeft) && row == 1) return 0;
  if (odd_row) {
    switch (d) {
      case kUpLeft: return k == 0 ? 0 : s + 3;
      case kUpRight: return s + 4;
      case kDownRight: return s - 4;
      case kDownLeft: return k == 0 ? 0 : s - 5;
    }
  } else {
    switch (d) {
      case kUpLeft: return s + 4;
      case kUpRight: return k == 3 ? 0 : s + 5;
      case kDownRight: return k == 3 ? 0 : s - 3;
      case kDownLeft: return s - 4;
    }
  }
  return 0;
}

using SquareDirectionTable = std::array<std::array<std::int8_t, 5>, 33>;

constexpr SquareDirectionTable MakeNeighbour() {
  SquareDirectionTable t{};
  for (int s = 0; s <= 32; ++s)
    for (int d = 1; d <= 4; ++d) t[s][d] = static_cast<std::int8_t>(ComputeNeighbour(s, d));
  return t;
}

constexpr SquareDirectionTable MakeJumpFits() {
  SquareDirectionTable t{};
  for (int s = 0; s <= 32; ++s)
    for (int d = 1; d <= 4; ++d) {
      const int over = ComputeNeighbour(s, d);
      t[s][d] = over != 0 && ComputeNeighbour(over, d) != 0;
    }
  return t;
}

constexpr std::array<std::int8_t, 65> MakePromotionCode() {
  std::array<std::int8_t, 65> t{};
  for (int signed_square = -32; signed_square <= 32; ++signed_square) {
    std::int8_t code = 0;
    if (signed_square > 0) code = signed_square >= 29 ? 2 : 1;
    if (signed_square < 0) code = signed_square >= -4 ? -2 : -1;
    t[signed_square + 32] = code;
  }
  return t;
}

}  // namespace geometry_detail

// Neighbour[s][d]: the adjacent square of s in direction d, 0 off the board.
inline constexpr geometry_detail::SquareDirectionTable Neighbour = geometry_detail::MakeNeighbour();

// JumpFits[s][d]: 1 when a short jump from s in direction d lands on the board.
inline constexpr geometry_detail::SquareDirectionTable JumpFits = geometry_detail::MakeJumpFits();

// NextDirections[d][1..3]: the directions tried after a step in direction d,
// perpendicular ones first and the same direction last; the reverse is never
// tried. For d = 0 (no previous step) all four, 1..4.
inline constexpr std::array<std::array<std::int8_t, 5>, 5> NextDirections{{
    {0, 1, 2, 3, 4},
    {0, 4, 2, 1, 0},
    {0, 1, 3, 2, 0},
    {0, 2, 4, 3, 0},
    {0, 3, 1, 4, 0},
}};

// Opposite[d]: the reverse of direction d.
inline constexpr std::array<std::int8_t, 5> Opposite{0, 3, 4, 1, 2};

// The code a man of `side` carries after arriving on square s:
// a king on its promotion row (29..32 for White, 1..4 for Black).
inline constexpr std::array<std::int8_t, 65> PromotionCodeTable = geometry_detail::MakePromotionCode();
inline constexpr int PromotionCode(int side, int square) { return PromotionCodeTable[side * square + 32]; }

// Square 33 - s: the same square seen with the board turned by 180 degrees.
inline constexpr int RotatedSquare(int s) { return 33 - s; }

}  // namespace velmora
