// The time control of the game as the program keeps it while it runs:
// time for the game in control periods (with the Fischer increment) or a
// time per move, and the thinking time the engine may use for its move.
#pragma once

#include <cstdint>

#include "shell/protocol_lines.h"
#include "shell/settings.h"

namespace velmora {

struct TimeSettings {
  // True: time for the game, the counters count down. False: time per
  // move, the counters count up and nobody runs out.
  bool game_clock_mode = true;
  // The configured periods, and the active copies the counters are reset
  // to. The analytic model zeroes the active copies (and the move counts).
  std::int64_t first_period_ms = 60000;
  std::int64_t active_first_period_ms = 60000;
  int first_period_moves = 40;  // 0: one period for the whole game
  std::int64_t next_period_ms = 60000;
  std::int64_t active_next_period_ms = 60000;
  int next_period_moves = 40;
  int fischer_seconds = 0;  // 0..59
  // The time the engine may think for the current move; in per-move mode
  // the configured time per move.
  std::int64_t time_for_move_ms = 1500;
  // The per-move time last set in the "Set time" dialog, taken back into
  // `time_for_move_ms` when the analytic model is chosen.
  std::int64_t per_move_setting_ms = 1500;
};

// The values the settings file holds (already range-corrected by reading).
TimeSettings time_settings_from(const Settings& settings);
void store_time_settings(const TimeSettings& time, Settings& settings);

// The time control as the protocol and the window caption show it.
TimeControl time_control_of(const TimeSettings& time);

// The playing models' effect on the clocks. The analytic model thinks a
// fixed time per move: no periods, counters count up from 0 (left as they
// are while the clocks run). Usual and tournament play use time for the
// game; the move counts stay as they are, so after the analytic model they
// stay 0, which means one period for the whole game. Both return the value
// the two counters are to be set to, or -1 to leave them.
std::int64_t choose_analytic_time(TimeSettings& time, bool clocks_running);
std::int64_t choose_game_clock_time(TimeSettings& time);

// The time the side that has just completed full move `completed_move`
// gains: the configured next-period time when that move closes a control
// period (first-period moves, then every next-period moves, at most 21
// periods), else 0. Only in game-clock mode with control periods.
std::int64_t period_bonus_ms(const TimeSettings& time, int completed_move);

inline std::int64_t fischer_increment_ms(const TimeSettings& time) {
  return static_cast<std::int64_t>(time.fischer_seconds) * 1000;
}

}  // namespace velmora
