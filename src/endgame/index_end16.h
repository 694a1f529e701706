// From a position to its place in the "16" file: the class key of the
// file's version, the position number, and the data block, byte and digit.
#pragma once

#include <cstdint>
#include <span>

#include "endgame/material_class.h"
#include "rules/position.h"

namespace velmora {

// Data blocks of the "16" file: 65,536 bytes, bytes 1..65,535 used.
inline constexpr std::int64_t kBlock16Bytes = 65536;
inline constexpr int kValueBytesPerBlock16 = 65535;
inline constexpr int kHeaderWords16 = 16384;
// Header words 0..7 carry the file's own data, never a class.
inline constexpr int kFirstClassKey16 = 8;

// Versions 13 and above hold men and kings, earlier ones men only;
// versions 1 and 2 pack three values a byte, later ones four.
inline constexpr int kFirstVersionWithKings16 = 13;
inline constexpr int kFirstSymmetricFoldVersion16 = 14;
constexpr int PositionsPerByte16(int version) { return version > 2 ? 4 : 3; }

// Class key of a version; -1 when these counts cannot be told apart from
// another class by that version's key (a count too large for its digit).
int ClassKey16(const PieceCounts& counts, int version);

// Positions of a class stored in a "16" file of a version, and the largest
// 0-based position number the index gives for it (they differ for the
// folded symmetric classes of version 14).
std::int64_t LastPositionNumber16(const PieceCounts& normalised, int version);

struct Address16 {
  std::int64_t block = 0;
  int byte = 0;   // 1..65,535
  int digit = 0;  // 1..4 (1..3 for versions 1 and 2)
  bool operator==(const Address16&) const = default;
};

// Position number G (0-based) of a class starting at data block `first_block`.
Address16 AddressInClass16(std::int64_t first_block, std::int64_t g, int version);

struct Index16 {
  bool indexed = false;
  PieceCounts counts;   // as on the board
  int class_key = -1;   // the key whose per-class probe count grows
  std::int64_t g = -1;
  Address16 address;
};

// `entries` are the 16,384 header words. A position with one colour
// missing, a count the key cannot hold, a king in a men-only version or
// 8 pieces or fewer in the later versions is not indexed.
Index16 index_end16(const Position& position, int side, std::span<const std::int32_t> entries, int version);

}  // namespace velmora
