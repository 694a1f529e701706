// The rules of the "Set time" dialog: the ranges of its controls, what it
// shows when it opens and what OK does to the time control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "control/time_settings.h"
#include "shell/protocol_lines.h"

namespace velmora {

enum class TimePanel { Game, PerMove };

struct SetTimeFields {
  TimePanel selected = TimePanel::Game;
  int first_moves = 40;   // `t_f_move`: 0 or 10..200
  int first_minutes = 1;  // `t_f_min`: 1..12000
  int fischer_seconds = 0;  // `SpinEdit1`: 0..59
  int next_moves = 40;    // `t_n_move`: 10..200
  int next_minutes = 1;   // `t_n_min`: 1..12000
  int move_minutes = 0;   // `T_p_m_m`: 0..990000
  int move_seconds = 1;   // `T_p_m_s`: 0..59
  bool touched = false;   // a control was clicked into or changed
};

// Control ranges.
inline constexpr int kMaxPeriodMoves = 200;
inline constexpr int kMinPeriodMoves = 10;
inline constexpr int kMaxPeriodMinutes = 12000;
inline constexpr int kMaxFischerSeconds = 59;
inline constexpr int kMaxMoveMinutes = 990000;

// First-period moves: 0 or 10..200; stepping down from 10 gives 0 and up
// from 0 gives 10; a typed value out of range becomes the maximum.
int first_moves_value(int typed);
int step_first_moves(int value, int direction);
// The other controls: a value out of range becomes the maximum, as the
// spin edits do.
int clamp_control(int value, int minimum, int maximum);
// The per-move minutes step by 1 below 180 and by 10 from 180.
int move_minutes_step(int value);

// What the dialog shows when it opens: periods in whole minutes, the
// per-move time split, and the panel of the current mode.
SetTimeFields open_set_time_dialog(const TimeSettings& time);

struct SetTimeLayout {
  bool game_panel_shown = true;
  bool next_period_shown = true;  // hidden with first-period moves 0
  bool one_game_wording = false;  // "One" ... "game" instead of "First " ... "moves"
};
SetTimeLayout set_time_layout(const SetTimeFields& fields, bool analytic_model);

struct SetTimeResult {
  std::vector<std::string> protocol_lines;  // written unless a batch job runs
  // Both counters are to be set to this (the active first-period time, 0 in
  // per-move mode); -1 leaves them.
  std::int64_t reset_counters_to = -1;
};

// OK: applies the selected panel to the time control.
SetTimeResult confirm_set_time_dialog(const SetTimeFields& fields, TimeSettings& time, bool clocks_running,
                                      const ProtocolTextOf& text_of = english_protocol_text);

// "Fishers time  5sec.": the increment line after a game-clock line.
std::string fischer_line(int seconds, const ProtocolTextOf& text_of = english_protocol_text);

}  // namespace velmora
