// The forecast chart beside the board: the engine's evaluation after each
// of its moves over the game (the valid entries of the evaluation
// history), White's advantage up, the move the board stands on marked.
// What the chart shows and where a click on one of its points leads are
// decided here; the window only draws the points.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control/game_session.h"

namespace velmora {

// Proven results score near +-30000: drawn at this height they would
// flatten everything else, so the chart stops here.
inline constexpr int kChartCeiling = 1000;
// The vertical axis reaches at least this far, in steps of this size.
inline constexpr int kChartSmallestRange = 100;
inline constexpr int kChartRangeStep = 50;

struct ChartPoint {
  int entry = 0;        // index of the evaluation history (1..400)
  int value = 0;        // the engine's evaluation, positive for White
  int shown_value = 0;  // the value kept inside +-kChartCeiling
  std::string label;    // "7: +35", for the point's tool tip
};

struct ForecastChart {
  bool shown = false;
  std::vector<ChartPoint> points;
  // The point of the move the board stands on (the history's current
  // index); -1 when none of the points is it.
  int current = -1;
  // The vertical axis runs from -range to +range.
  int range = kChartSmallestRange;
};

// The chart of the game in `record`: shown when the "Chart_of_forecast"
// item is checked, the game has not hidden it (a new game does, the
// engine's next move shows it again) and there is something to draw.
ForecastChart forecast_chart_of(const GameRecord& record, bool chart_setting, bool chart_shown);
ForecastChart forecast_chart_of(const GameSession& session);

// Where the board stands after the move of a chart point: the pair the
// side to move plays next and that side.
struct GameStep {
  int full_move = 0;
  int side = kWhite;
  bool operator==(const GameStep&) const = default;
};

// The position after the engine's move of history entry `entry`. Against
// a human the entries count the engine's moves of its colour; when the
// engine plays both sides (or nobody does) they count the half-moves of
// the game. Nothing when that position is not on the recorded line.
std::optional<GameStep> step_of_chart_entry(const GameRecord& record, PlayingMode mode, int entry);

// A click on a chart point: the board goes to the position after that
// move, as the navigation buttons would take it there; the engine stops
// and waits. Refused (false) while the engine thinks, an analysis or the
// set-up runs, or a network peer plays.
bool GoToChartEntry(GameSession& session, int entry);

}  // namespace velmora
