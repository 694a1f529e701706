// The clock update, the display conversion and the clock history.
#include "control/game_clocks.h"

#include <limits>
#include <string>

#include "shell/protocol_sink.h"

namespace velmora {

namespace {

// The display rounds up to the next second.
constexpr std::int64_t kDisplayRoundUpMs = 900;
constexpr std::int64_t kHourMs = 3'600'000;
constexpr std::int64_t kMinuteMs = 60'000;

std::int32_t as_shown(std::int64_t value) {
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on a short literal
// added to a string in an optimised build.
std::string two_digits(std::int64_t value) {
  std::string text = value < 10 ? std::string(1, '0') : std::string();
  text += std::to_string(value);
  return text;
}

std::int64_t magnitude(std::int64_t value) { return value < 0 ? -value : value; }

}  // namespace

ClockFace clock_face(std::int64_t shown_ms, bool overrun) {
  const std::int64_t ms = magnitude(shown_ms);
  const std::int64_t hours = ms / kHourMs;
  const std::int64_t minutes = (ms - hours * kHourMs) / kMinuteMs;
  const std::int64_t seconds = (ms - hours * kHourMs - minutes * kMinuteMs) / 1000;
  return ClockFace{std::to_string(hours), two_digits(minutes), two_digits(seconds), overrun};
}

ClockUpdate GameClocks::Update(const ClockUpdateInput& input, ProtocolSink& protocol) {
  // 1. The pause is never charged: the reference moves on even while the
  //    clocks stand.
  std::int64_t elapsed = input.now_ms - reference_ms;
  reference_ms = input.now_ms;
  // 2. The side with the move pays; in per-move mode its counter counts up.
  if (input.clock_running) {
    if (!input.game_clock_mode) elapsed = -elapsed;
    RemainingOf(input.white_on_move ? 1 : -1) -= elapsed;
  }
  // 3. The display copies and the history.
  shown = ClockShown{as_shown(white_remaining), as_shown(black_remaining)};
  if (input.full_move < 0 || input.full_move >= kClockHistoryMoves) {
    protocol.WriteLine(" ERROR №2054 IN CLOCK_Show npxoda=" + std::to_string(input.full_move));
  } else {
    history[static_cast<std::size_t>(input.full_move)] = shown;
  }
  // 4. to 8. Black is looked at before the display rounds up, White after.
  ClockUpdate update;
  update.black_ran_out = shown.black < 0;
  update.black = clock_face(magnitude(shown.black) + kDisplayRoundUpMs, update.black_ran_out);
  const std::int64_t white_rounded = static_cast<std::int64_t>(shown.white) + kDisplayRoundUpMs;
  update.white_ran_out = white_rounded <= 0;
  update.white = clock_face(white_rounded, update.white_ran_out);
  return update;
}

bool GameClocks::RestoreFromHistory(int full_move) {
  if (full_move < 0 || full_move >= kClockHistoryMoves) return false;
  const ClockShown& stored = history[static_cast<std::size_t>(full_move)];
  white_remaining = stored.white;
  black_remaining = stored.black;
  shown = stored;
  return true;
}

}  // namespace velmora
