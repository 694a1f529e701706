// How a stored byte holds several position values: five balanced-ternary
// digits in the 8-piece files, four base-4 digits (offset by -1) in the
// "16" file. Both tables are built by enumerating every digit combination.
#pragma once

#include <array>
#include <cstdint>

namespace velmora {

// Row = the byte as unsigned (0..255); entries 1..5 are digits 1..5
// (-1, 0 or +1), digit 1 the least significant. Bytes that no digit
// combination produces (signed 122..127 and -128..-122, the run codes of
// the packed file) read as five draws.
using TernaryDigitRows = std::array<std::array<std::int8_t, 6>, 256>;

constexpr TernaryDigitRows MakeTernaryDigitTable() {
  TernaryDigitRows table{};
  for (int t1 = -1; t1 <= 1; ++t1)
    for (int t2 = -1; t2 <= 1; ++t2)
      for (int t3 = -1; t3 <= 1; ++t3)
        for (int t4 = -1; t4 <= 1; ++t4)
          for (int t5 = -1; t5 <= 1; ++t5) {
            const int value = t1 + 3 * t2 + 9 * t3 + 27 * t4 + 81 * t5;
            auto& row = table[static_cast<std::uint8_t>(static_cast<std::int8_t>(value))];
            row = {0, static_cast<std::int8_t>(t1), static_cast<std::int8_t>(t2), static_cast<std::int8_t>(t3),
                   static_cast<std::int8_t>(t4), static_cast<std::int8_t>(t5)};
          }
  return table;
}

inline constexpr TernaryDigitRows TernaryDigitTable = MakeTernaryDigitTable();

// Digit 1..5 of a value byte of an 8-piece file.
constexpr int TernaryDigit(std::int8_t byte, int digit) {
  return TernaryDigitTable[static_cast<std::uint8_t>(byte)][digit];
}

// Row = the byte as unsigned; entries 1..4 are digits 1..4 (-1, 0, +1, or
// 2 for "unknown"). Every byte is some combination: 4^4 = 256.
using QuaternaryDigitRows = std::array<std::array<std::int8_t, 5>, 256>;

constexpr QuaternaryDigitRows MakeQuaternaryDigitTable() {
  QuaternaryDigitRows table{};
  for (int d1 = -1; d1 <= 2; ++d1)
    for (int d2 = -1; d2 <= 2; ++d2)
      for (int d3 = -1; d3 <= 2; ++d3)
        for (int d4 = -1; d4 <= 2; ++d4) {
          const int value = d1 + 4 * d2 + 16 * d3 + 64 * d4;
          table[static_cast<std::uint8_t>(value & 0xFF)] = {0, static_cast<std::int8_t>(d1), static_cast<std::int8_t>(d2),
                                                              static_cast<std::int8_t>(d3), static_cast<std::int8_t>(d4)};
        }
  return table;
}

inline constexpr QuaternaryDigitRows QuaternaryDigitTable = MakeQuaternaryDigitTable();

// Digit 1..4 of a byte of the "16" file.
constexpr int QuaternaryDigit(std::int8_t byte, int digit) {
  return QuaternaryDigitTable[static_cast<std::uint8_t>(byte)][digit];
}

}  // namespace velmora
