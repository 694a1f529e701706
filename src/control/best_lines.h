// The best-lines window (Ctrl+4, "best lines" in the View menu): the
// engine's last forecast with move numbers and the position it expects at
// the end of that forecast.
#pragma once

#include <optional>
#include <string>

#include "control/game_session.h"

namespace velmora {

struct BestLinesView {
  std::string text;  // "1.c3-d4 f6-e5 2.g3-h4 "; "---" in the tournament model; empty before a forecast
  // The position after the forecast's last move, and the side to move
  // there; nothing while there is no forecast (a new game, an undo).
  std::optional<Position> final_position;
  int final_side = kWhite;
};

BestLinesView best_lines_view(const GameSession& session);

// The window opens at start when the "Bestlines" item is checked; the
// tournament model, which shows no line, keeps it closed.
bool best_lines_shown_at_start(const GameSession& session);

}  // namespace velmora
