// Time settings: the settings file, the playing models and the period bonus.
#include "control/time_settings.h"

namespace velmora {

namespace {
// Periods after the first that still earn a bonus.
constexpr int kLastBonusPeriod = 20;
}  // namespace

TimeSettings time_settings_from(const Settings& settings) {
  TimeSettings time;
  time.game_clock_mode = settings.time_per_game;
  time.first_period_ms = settings.time_for_first_moves;
  time.active_first_period_ms = time.first_period_ms;
  time.first_period_moves = settings.number_of_first_moves;
  time.next_period_ms = settings.time_for_next_moves;
  time.active_next_period_ms = time.next_period_ms;
  time.next_period_moves = settings.number_of_next_moves;
  time.fischer_seconds = settings.fishers_time;
  time.time_for_move_ms = settings.time_for_move;
  time.per_move_setting_ms = settings.time_for_move;
  if (!time.game_clock_mode) {
    // A stored per-move control has no periods (the dialog zeroes them).
    time.active_first_period_ms = 0;
    time.active_next_period_ms = 0;
  }
  return time;
}

void store_time_settings(const TimeSettings& time, Settings& settings) {
  settings.time_per_game = time.game_clock_mode;
  settings.time_for_first_moves = static_cast<int>(time.first_period_ms);
  settings.time_for_next_moves = static_cast<int>(time.next_period_ms);
  settings.number_of_first_moves = time.first_period_moves;
  settings.number_of_next_moves = time.next_period_moves;
  settings.fishers_time = time.fischer_seconds;
  settings.time_for_move = static_cast<int>(time.game_clock_mode ? time.per_move_setting_ms : time.time_for_move_ms);
}

TimeControl time_control_of(const TimeSettings& time) {
  TimeControl control;
  control.game_clock = time.game_clock_mode;
  control.first_period_ms = time.active_first_period_ms;
  control.first_period_moves = time.first_period_moves;
  control.next_period_ms = time.active_next_period_ms;
  control.next_period_moves = time.next_period_moves;
  control.time_for_move_ms = time.time_for_move_ms;
  return control;
}

std::int64_t choose_analytic_time(TimeSettings& time, bool clocks_running) {
  time.game_clock_mode = false;
  time.time_for_move_ms = time.per_move_setting_ms;
  time.active_first_period_ms = 0;
  time.active_next_period_ms = 0;
  time.first_period_moves = 0;
  time.next_period_moves = 0;
  return clocks_running ? -1 : 0;
}

std::int64_t choose_game_clock_time(TimeSettings& time) {
  time.game_clock_mode = true;
  time.active_first_period_ms = time.first_period_ms;
  time.active_next_period_ms = time.next_period_ms;
  return time.active_first_period_ms;
}

std::int64_t period_bonus_ms(const TimeSettings& time, int completed_move) {
  if (!time.game_clock_mode || time.first_period_moves == 0) return 0;
  // One bonus per move at most, even if a next-period count of 0 made every
  // period end on the same move.
  for (int period = 0; period <= kLastBonusPeriod; ++period) {
    if (completed_move == time.first_period_moves + period * time.next_period_moves) return time.next_period_ms;
  }
  return 0;
}

}  // namespace velmora
