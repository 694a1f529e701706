// The distance file's byte of a position: the outcome for the side to
// move and how many plies the game lasts with best play, the winner
// hurrying and the loser holding out. 127 - plies, kept within 1..126,
// negative for a loss, 0 for a draw; 127 itself is left to positions the
// opponent has no piece in (the probe answers those without the file).
#pragma once

#include <cstdint>

namespace velmora {

inline constexpr int kLongestDistinctPlies = 126;

constexpr std::int8_t DistanceByte(int outcome, int plies) {
  int magnitude = 127 - plies;
  if (magnitude > kLongestDistinctPlies) magnitude = kLongestDistinctPlies;
  if (magnitude < 1) magnitude = 1;
  return static_cast<std::int8_t>(outcome * magnitude);
}

// The plies a byte stands for (126 and more read as 126). Byte 126 is
// shared by 0 and 1 plies, but only one of them can occur: in the normal
// game a position is lost at once (no move) and won in one ply at the
// soonest; in the give-away game it is won at once and lost after one ply.
constexpr int PliesOfDistanceByte(std::int8_t byte, bool giveaway) {
  const int magnitude = byte < 0 ? -byte : byte;
  if (magnitude == kLongestDistinctPlies) return (byte > 0) == giveaway ? 0 : 1;
  return 127 - magnitude;
}

constexpr int OutcomeOfDistanceByte(std::int8_t byte) { return byte > 0 ? 1 : byte < 0 ? -1 : 0; }

}  // namespace velmora
