// The squares of a position as 32-bit sets (bit i = square i + 1), read
// eight squares at a time, and the test "which men have a jump" done for
// all men at once. The generator's hot path uses them to skip the
// square-by-square work wherever the answer is "nothing here".
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "rules/geometry.h"
#include "rules/position.h"

namespace velmora {

using SquareSet = std::uint32_t;

inline constexpr SquareSet SquareBit(int square) { return SquareSet{1} << (square - 1); }

struct BoardSets {
  SquareSet occupied = 0;
  SquareSet black = 0;
  SquareSet kings = 0;

  SquareSet empty() const { return ~occupied; }
  SquareSet of(int side) const { return side == kWhite ? occupied & ~black : black; }
};

namespace square_set_detail {

// The high bit of each of the eight bytes, gathered into one byte.
inline std::uint32_t PackHighBits(std::uint64_t high_bits) {
  return static_cast<std::uint32_t>(((high_bits >> 7) * 0x0102040810204080ULL) >> 56);
}

constexpr SquareSet MaskWhere(bool (*test)(int square, int direction), int direction) {
  SquareSet mask = 0;
  for (int s = 1; s <= kSquareCount; ++s)
    if (test(s, direction)) mask |= SquareBit(s);
  return mask;
}

constexpr bool JumpFitsAt(int s, int d) { return JumpFits[s][d] != 0; }

// A short jump lands 7 or 9 squares away in the numbering whatever the row
// (up-left +7, up-right +9, down-right -7, down-left -9); the square jumped
// over lies 3, 4 or 5 away depending on the row's parity.
inline constexpr int kLandOffset[5] = {0, 7, 9, -7, -9};
inline constexpr int kOverOffsetOddRow[5] = {0, 3, 4, -4, -5};
inline constexpr int kOverOffsetEvenRow[5] = {0, 4, 5, -3, -4};
inline constexpr SquareSet kOddRows = 0x0F0F0F0Fu;  // rows 1, 3, 5, 7
inline constexpr SquareSet kEvenRows = 0xF0F0F0F0u;
inline constexpr SquareSet kJumpFits[5] = {0, MaskWhere(JumpFitsAt, 1), MaskWhere(JumpFitsAt, 2),
                                           MaskWhere(JumpFitsAt, 3), MaskWhere(JumpFitsAt, 4)};

// The set moved so that the bit of square s + offset lands on square s.
constexpr SquareSet ShiftDown(SquareSet set, int offset) { return offset >= 0 ? set >> offset : set << -offset; }

}  // namespace square_set_detail

// Reads squares 1..32. A byte is non-empty when any bit is set, Black's
// when its sign bit is set, a king's when its lowest bit is clear.
inline BoardSets ReadBoardSets(const Position& position) {
  static_assert(std::endian::native == std::endian::little, "square i must be byte i of the word");
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  std::uint64_t words[4];
  std::memcpy(words, &position.bytes[1], sizeof words);
  BoardSets sets;
  for (int w = 0; w < 4; ++w) {
    const std::uint64_t x = words[w];
    const std::uint64_t occupied = (((x & kLow7) + kLow7) | x) & kHigh;
    const std::uint64_t lowest_bit_set = (x << 7) & kHigh;
    sets.occupied |= square_set_detail::PackHighBits(occupied) << (8 * w);
    sets.black |= square_set_detail::PackHighBits(x & kHigh) << (8 * w);
    sets.kings |= square_set_detail::PackHighBits(occupied & ~lowest_bit_set) << (8 * w);
  }
  return sets;
}

// The pieces among `pieces` that can make a short jump over one of
// `targets` onto an empty square.
inline SquareSet PiecesWithShortJump(SquareSet pieces, SquareSet targets, SquareSet empty) {
  using namespace square_set_detail;
  SquareSet jumpers = 0;
  for (int d = 1; d <= 4; ++d) {
    const SquareSet can_land = pieces & kJumpFits[d] & ShiftDown(empty, kLandOffset[d]);
    if (can_land == 0) continue;
    jumpers |= can_land & kOddRows & ShiftDown(targets, kOverOffsetOddRow[d]);
    jumpers |= can_land & kEvenRows & ShiftDown(targets, kOverOffsetEvenRow[d]);
  }
  return jumpers;
}

}  // namespace velmora
