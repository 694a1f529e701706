// Builds the main window's caption from the level, model and time control.
#include "shell/main_window_caption.h"

#include <cstdio>

#include "velmora_version.h"

namespace velmora {
namespace {

constexpr std::string_view kGap = "  ";

// English entries of the words the caption is made of.
constexpr int kTimePerMoveEntry = 635;
constexpr int kTimeForGameEntry = 640;
constexpr int kAnalyticEntry = 1080;
constexpr int kTournamentEntry = 1090;
constexpr int kEasyEntry = 1565;
constexpr int kMediumEntry = 1600;
constexpr int kHardEntry = 1605;

using Level = MainWindowCaptionState::Level;
using Model = MainWindowCaptionState::Model;

// The level word with its mark: "." after hard, "!" after the lighter levels.
std::string LevelText(Level level, const InterfaceTexts& texts) {
  // Hard leaves the switch by break, so a value outside the three enumerators also gets the hard
  // text and the function returns on every path.
  switch (level) {
    case Level::Easy: return std::string(texts.Text(BaseOf(kEasyEntry))) + "!";
    case Level::Medium: return std::string(texts.Text(BaseOf(kMediumEntry))) + "!";
    case Level::Hard: break;
  }
  return std::string(texts.Text(BaseOf(kHardEntry))) + ".";
}

// Pads with a zero but never cuts: 5 gives "05" and 120 stays "120". The buffer holds the longest
// 64-bit number, sign and terminator included.
std::string TwoDigits(std::int64_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
  return buffer;
}

}  // namespace

std::string ClockTimeText(std::int64_t milliseconds) {
  // Whole seconds, rounded down, so 59999 ms still shows as "59".
  const std::int64_t seconds_total = milliseconds > 0 ? milliseconds / 1000 : 0;
  const std::int64_t hours = seconds_total / 3600;
  // The remainder takes off the full hours: 3725000 ms is 3725 s, or 62 minutes, which leaves 2
  // beside the 1 hour and gives "1:02:05".
  const std::int64_t minutes = seconds_total / 60 % 60;
  const std::int64_t seconds = seconds_total % 60;
  if (hours > 0) return std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
  if (minutes > 0) return TwoDigits(minutes) + ":" + TwoDigits(seconds);
  return std::to_string(seconds);
}

std::string MoveTimeText(std::int64_t milliseconds) {
  // Needs the same clamp as ClockTimeText, since a negative remainder would put a minus sign after
  // the point. For 1500 ms the parts are "1" and ".500".
  const std::int64_t fraction = milliseconds > 0 ? milliseconds % 1000 : 0;
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, ".%03lld", static_cast<long long>(fraction));
  return ClockTimeText(milliseconds) + buffer;
}

std::string MainWindowCaption(const MainWindowCaptionState& state, const InterfaceTexts& texts) {
  std::string caption(kCaptionProgram);
  caption += kGap;
  caption += LevelText(state.level, texts);
  // The usual model is the default and goes without saying.
  if (state.model == Model::Analytic) caption += std::string(kGap) + std::string(texts.Text(BaseOf(kAnalyticEntry)));
  if (state.model == Model::Tournament)
    caption += std::string(kGap) + std::string(texts.Text(BaseOf(kTournamentEntry)));
  caption += kGap;
  if (state.game_clock_mode)
    caption += std::string(texts.Text(BaseOf(kTimeForGameEntry))) + " " + ClockTimeText(state.first_period_time_ms);
  else
    caption += std::string(texts.Text(BaseOf(kTimePerMoveEntry))) + " " + MoveTimeText(state.time_for_move_ms);
  return caption;
}

}  // namespace velmora
