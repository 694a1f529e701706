// The two game clocks: one remaining-time counter per side, the display
// copies shown as hours, minutes and seconds, and the history of what was
// shown at every full move (Repeat move restores it).
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "shell/window_port.h"

namespace velmora {

class ProtocolSink;

// Full moves the clock history holds (0..499).
inline constexpr int kClockHistoryMoves = 500;

struct ClockShown {
  std::int32_t white = 0;
  std::int32_t black = 0;
};

// What one clock update found.
struct ClockUpdate {
  ClockFace white;
  ClockFace black;
  bool white_ran_out = false;
  bool black_ran_out = false;
};

struct ClockUpdateInput {
  std::int64_t now_ms = 0;
  bool clock_running = false;
  bool white_on_move = true;
  bool game_clock_mode = true;  // false: the counters count up
  int full_move = 1;            // `npxoda`, the history's index
};

class GameClocks {
 public:
  std::int64_t white_remaining = 60000;
  std::int64_t black_remaining = 60000;
  ClockShown shown;
  std::int64_t reference_ms = 0;
  std::array<ClockShown, kClockHistoryMoves> history{};

  void SetBoth(std::int64_t milliseconds) { white_remaining = black_remaining = milliseconds; }
  std::int64_t& RemainingOf(int side) { return side > 0 ? white_remaining : black_remaining; }
  std::int64_t RemainingOf(int side) const { return side > 0 ? white_remaining : black_remaining; }
  void NoteReference(std::int64_t now_ms) { reference_ms = now_ms; }
  // Go shows both clocks from zero until the first update.
  void ResetShown() { shown = ClockShown{}; }

  // The 500 ms clock update: charges the time since the last update to
  // the side with the move (while the clocks run), copies the counters to
  // the display and the history, and says who has run out. Black runs out
  // below 0; White only at -900 or below, because the display rounds up
  // to the next second before White is looked at.
  ClockUpdate Update(const ClockUpdateInput& input, ProtocolSink& protocol);

  // Repeat move shows the clocks as they stood at that move.
  bool RestoreFromHistory(int full_move);
};

// A counter as the window shows it: hours without a leading zero, minutes
// and seconds with two digits; a negative value shows its size in red.
ClockFace clock_face(std::int64_t shown_ms, bool overrun);

}  // namespace velmora
