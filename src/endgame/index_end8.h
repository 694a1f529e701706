// From a position to its place in an 8-piece file: the class, the
// position number inside the class, and the logical block, byte and digit
// that hold its value. The "16" file and the generator build on the same
// placement index.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "endgame/material_class.h"
#include "rules/position.h"

namespace velmora {

// Logical blocks of the 8-piece files: 4096 bytes, of which bytes 1..4095
// hold five values each; byte 4096 is never used.
inline constexpr int kLogicalBlockBytes = 4096;
inline constexpr int kValueBytesPerBlock = 4095;
inline constexpr int kPositionsPerValueByte = 5;
inline constexpr std::int64_t kPositionsPerBlock = kValueBytesPerBlock * kPositionsPerValueByte;  // 20,475

// First logical block of every class key, -1 for a class not in the file.
using ClassTable = std::array<std::int32_t, kClassKeys8>;

// Log texts call these num_block2, num_byte2 and num_bit2.
struct BlockAddress {
  std::int64_t block = 0;
  int byte = 0;   // 1..4095
  int digit = 0;  // 1..5
  bool operator==(const BlockAddress&) const = default;
};

// Position number G (0-based) of a class starting at `first_block`.
constexpr BlockAddress AddressInClass8(std::int64_t first_block, std::int64_t g) {
  return BlockAddress{first_block + g / kPositionsPerBlock,
                      static_cast<int>((g / kPositionsPerValueByte) % kValueBytesPerBlock) + 1,
                      static_cast<int>(g % kPositionsPerValueByte) + 1};
}

// The men index M and the king index Q of a normalised position: its rank
// among all placements of the men of its class, and of the kings on the
// squares the men leave free. Not valid for a man on its promotion row,
// which no legal position holds.
struct PlacementIndex {
  bool valid = false;
  std::int64_t men = 0;    // M
  std::int64_t kings = 0;  // Q
};

PlacementIndex PlacementIndexOf(const Position& normalised, const PieceCounts& counts);

// Position number N (1-based) inside an 8-piece class after the side and
// symmetry step; 0 for a position the index does not cover.
std::int64_t PositionNumber8(const NormalisedPosition& normalised);

struct Index8 {
  bool indexed = false;  // a stored class with an entry in the table
  PieceCounts counts;    // as on the board, before normalisation
  int flip = 1;          // -1 when the colours were exchanged
  int class_key = -1;    // normalised key; -1 when no 8-piece class holds the position
  std::int64_t g = -1;   // 0-based position number in the class
  BlockAddress address;
};

// The inverse of PositionNumber8: the stored position with number n
// (1-based) in the class of `counts` (stored form) and its side to move;
// nullopt for a number outside the class. Counts that are no stored class
// throw std::invalid_argument, as ClassPositionCount8 does. The generator
// walks a class by number with it.
struct NumberedPosition {
  Position position;
  int side = kWhite;
};
std::optional<NumberedPosition> PositionOfNumber8(const PieceCounts& counts, std::int64_t n);

// A position with one colour missing, more than eight pieces or a man on
// its promotion row has no class; a class whose entry is negative is
// absent from the file.
Index8 index_end8(const Position& position, int side, const ClassTable& classes);

}  // namespace velmora
