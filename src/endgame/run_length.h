// Run-length coding of the packed 8-piece file: bytes 122..134 stand for
// runs of value bytes 0 (five draws each), every other byte for itself.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace velmora {

inline constexpr int kFirstRunCode = 122;
inline constexpr int kLastRunCode = 134;

// Run lengths for codes 121..134 (entry 0, code 121, is never a run).
using RunLengthTable = std::array<int, 14>;

// Version 1 files end the table with 258, later versions with 255.
RunLengthTable RunLengthTableFor(int version);

constexpr bool IsRunCode(std::uint8_t byte) { return byte >= kFirstRunCode && byte <= kLastRunCode; }

// Walks a stream of run-length bytes from `start`, counting value bytes,
// until the count reaches `wanted` (1-based). `counted` carries the count
// over from an earlier piece of the stream.
struct RunLengthWalk {
  bool reached = false;
  std::int8_t value = 0;  // the literal reached, 0 when a run covers it
  int counted = 0;        // value bytes counted when the stream ended first
};

RunLengthWalk WalkRunLength(std::span<const std::uint8_t> stream, int start, int wanted, int counted,
                            const RunLengthTable& runs);

}  // namespace velmora
