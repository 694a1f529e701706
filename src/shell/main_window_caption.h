// The main window's caption: program version, playing level, playing model
// and time control, rebuilt whenever one of them changes.
#pragma once

#include <cstdint>
#include <string>

#include "shell/interface_texts.h"

namespace velmora {

struct MainWindowCaptionState {
  enum class Level { Easy, Medium, Hard };
  enum class Model { Analytic, Usual, Tournament };

  Level level = Level::Hard;
  Model model = Model::Usual;
  bool game_clock_mode = true;               // time for the game, else time per move
  std::int64_t first_period_time_ms = 60000;  // shown in game-clock mode
  std::int64_t time_for_move_ms = 1500;       // shown in per-move mode
};

// For example "Velmora (6.55.0.14)  Hard.  Time for game 01:00" or
// "Velmora (6.55.0.14)  Medium!  Analitic   Time per move 1.500".
std::string MainWindowCaption(const MainWindowCaptionState& state, const InterfaceTexts& texts);

// A duration as h:mm:ss, mm:ss or ss: only the parts that are needed, two
// digits per part once more than one part is shown. Negative counts as 0.
std::string ClockTimeText(std::int64_t milliseconds);
// The same followed by "." and the three digits of the milliseconds.
std::string MoveTimeText(std::int64_t milliseconds);

}  // namespace velmora
