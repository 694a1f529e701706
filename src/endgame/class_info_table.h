// The per-class info table of the plain 8-piece file and the rules with
// which the plain file's stored values are adjusted by material.
#pragma once

#include <array>
#include <cstdint>

#include "endgame/material_class.h"

namespace velmora {

inline constexpr std::int64_t kClassInfoOffset = 7744999;
inline constexpr int kClassInfoBytes = 4100;
// A class whose stored values are taken as they are.
inline constexpr int kClassInfoAsStored = 9;

using ClassInfoTable = std::array<std::uint8_t, kClassInfoBytes>;

struct PlainAdjustment {
  int parameter = 0;     // f: the class table's entry for the number of pieces
  int info_code = 0;     // ClassInfoTable[key]
  bool side_can_capture = false;
};

// The adjusted absolute value of a stored plain value v (-1, 0, +1) of a
// position with `counts` as on the board.
int AdjustPlainValue(int value, const PieceCounts& counts, const PlainAdjustment& adjustment);

}  // namespace velmora
