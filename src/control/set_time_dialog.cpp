// The "Set time" dialog's rules.
#include "control/set_time_dialog.h"

#include <algorithm>
#include <cstdio>

namespace velmora {

namespace {

constexpr int kCoarseStepFrom = 180;
constexpr int kFischerTextBase = 1589;  // "Fishers time"
constexpr std::int64_t kMinuteMs = 60000;
// A per-move time below one second is not kept.
constexpr std::int64_t kSmallestMoveTimeMs = 1000;
constexpr std::int64_t kReplacedMoveTimeMs = 5000;

// Cuts off the remainder: 90000 ms give 1 minute, and the 30 seconds left over appear only in the
// per-move fields, through the modulo in open_set_time_dialog.
int whole_minutes(std::int64_t ms) { return static_cast<int>(ms / kMinuteMs); }

}  // namespace

// 0 is kept because it means one period for the whole game. Any other value outside the range, too
// small as well as too large, becomes the maximum.
int first_moves_value(int typed) {
  if (typed == 0 || (typed >= kMinPeriodMoves && typed <= kMaxPeriodMoves)) return typed;
  return kMaxPeriodMoves;
}

// Steps straight across the gap between 0 and the minimum, whose values first_moves_value would
// turn into the maximum. Stepping up from the maximum stays there; stepping down from 0 gives -1
// and so lands on the maximum.
int step_first_moves(int value, int direction) {
  if (direction < 0 && value == kMinPeriodMoves) return 0;
  if (direction > 0 && value == 0) return kMinPeriodMoves;
  return first_moves_value(value + (direction < 0 ? -1 : 1));
}

// Unlike std::clamp, a value below the minimum also goes to the maximum: -1 in the range 0 to 59
// gives 59.
int clamp_control(int value, int minimum, int maximum) {
  return value < minimum || value > maximum ? maximum : value;
}

// The step depends on the value before the change: 179 goes up to 180, and 180 goes up to 190.
int move_minutes_step(int value) { return value < kCoarseStepFrom ? 1 : 10; }

SetTimeFields open_set_time_dialog(const TimeSettings& time) {
  SetTimeFields fields;
  fields.selected = time.game_clock_mode ? TimePanel::Game : TimePanel::PerMove;
  fields.first_moves = time.first_period_moves;
  fields.first_minutes = whole_minutes(time.first_period_ms);
  fields.fischer_seconds = time.fischer_seconds;
  fields.next_moves = time.next_period_moves;
  fields.next_minutes = whole_minutes(time.next_period_ms);
  fields.move_minutes = whole_minutes(time.time_for_move_ms);
  fields.move_seconds = static_cast<int>(time.time_for_move_ms % kMinuteMs / 1000);
  return fields;
}

SetTimeLayout set_time_layout(const SetTimeFields& fields, bool analytic_model) {
  SetTimeLayout layout;
  layout.game_panel_shown = !analytic_model;
  layout.next_period_shown = fields.first_moves != 0;
  layout.one_game_wording = fields.first_moves == 0;
  return layout;
}

// The Fischer seconds are stored for both panels, but get a protocol line only with the game
// clock. The protocol lines are built from `time`, so they must follow the assignments.
SetTimeResult confirm_set_time_dialog(const SetTimeFields& fields, TimeSettings& time, bool clocks_running,
                                      const ProtocolTextOf& text_of) {
  SetTimeResult result;
  time.fischer_seconds = std::clamp(fields.fischer_seconds, 0, kMaxFischerSeconds);
  if (fields.selected == TimePanel::Game) {
    time.game_clock_mode = true;
    time.first_period_ms = time.active_first_period_ms = static_cast<std::int64_t>(fields.first_minutes) * kMinuteMs;
    time.first_period_moves = fields.first_moves;
    time.next_period_ms = time.active_next_period_ms = static_cast<std::int64_t>(fields.next_minutes) * kMinuteMs;
    time.next_period_moves = fields.next_moves;
    result.protocol_lines.push_back(time_control_line(time_control_of(time), text_of));
    if (time.fischer_seconds > 0) result.protocol_lines.push_back(fischer_line(time.fischer_seconds, text_of));
  } else {
    // Minutes and seconds both 0 would be no time at all: one second.
    const int seconds = fields.move_minutes == 0 && fields.move_seconds == 0 ? 1 : fields.move_seconds;
    std::int64_t ms = static_cast<std::int64_t>(seconds) * 1000 + static_cast<std::int64_t>(fields.move_minutes) * kMinuteMs;
    // Two minutes and 30 seconds make 150000 ms. An entry of 0 and 0 has already become 1000 ms
    // and passes this test, so only negative fields can bring in the replacement.
    if (ms < kSmallestMoveTimeMs) ms = kReplacedMoveTimeMs;
    time.time_for_move_ms = time.per_move_setting_ms = ms;
    time.game_clock_mode = false;
    // Only the active periods are zeroed. first_period_ms and next_period_ms survive, so the
    // dialog still shows those minutes when it is opened again.
    time.active_first_period_ms = time.active_next_period_ms = 0;
    time.first_period_moves = time.next_period_moves = 0;
    result.protocol_lines.push_back(time_control_line(time_control_of(time), text_of));
  }
  // Running clocks are left alone unless a field was touched. After a per-move choice the active
  // period is 0, so the counters restart from zero.
  if (!clocks_running || fields.touched) result.reset_counters_to = time.active_first_period_ms;
  return result;
}

// The number is padded to three places, so 5 is written with two spaces before it and the label
// needs no space of its own.
std::string fischer_line(int seconds, const ProtocolTextOf& text_of) {
  char padded[16];
  std::snprintf(padded, sizeof padded, "%3d", seconds);
  std::string label = text_of(kFischerTextBase);
  if (label.empty()) label = "Fishers time";  // the English fallback table does not hold it
  return label + padded + text_of(protocol_text::kSec) + ".";
}

}  // namespace velmora
