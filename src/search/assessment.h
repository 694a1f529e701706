// The verbal assessment shown in the forecast label after the engine's
// move: who wins a proven result and when, the opening book's line, a
// database draw, or a verdict on the value ("white have a little
// advantage"), replaced by a statement of the material when the forecast
// ran its full length and ended with more pieces on one side.
#pragma once

#include <string>

#include "search/forecast.h"
#include "shell/interface_texts.h"
#include "shell/playing_mode.h"

namespace velmora {

struct AssessmentRequest {
  int deep = 0;          // the depth of the decision: 99 solved entry, 100 opening book
  int plies_filled = 0;  // of the forecast
  int value = 0;         // absolute, positive good for White
  PlayingMode pairing = PlayingMode::ComputerComputer;
  bool giveaway = false;        // all verdict thresholds are twenty times larger
  bool verdicts_asked = false;  // great verdicts even after a full-length forecast, no material statement
  PieceCounts after_forecast;
  std::string opening_name;  // for a book move
  bool timing_test = false;  // the endgame databases' timing test runs: no text
  Language language = Language::English;
};

// The label's text (the label adds a line break after it); empty when
// there is nothing to say.
std::string AssessmentText(const AssessmentRequest& request);

}  // namespace velmora
