// The forecast chart's points and the jump to a point's move.
#include "control/forecast_chart.h"

#include <algorithm>
#include <cstdlib>

#include "control/undo_repeat.h"

namespace velmora {

namespace {

// Zero gets no sign and a negative value brings its own, so entry 7 reads "7: +35", "7: 0" or "7:
// -35".
std::string label_of(int entry, int value) {
  return std::to_string(entry) + ": " + (value > 0 ? "+" : "") + std::to_string(value);
}

// The axis reaches the largest shown value, rounded up to a whole step.
int range_for(const std::vector<ChartPoint>& points) {
  int largest = 0;
  for (const ChartPoint& point : points) largest = std::max(largest, std::abs(point.shown_value));
  // Integer division rounds up to the step: 120 gives 169 / 50 * 50 = 150, while 100 stays 100.
  // With no points the result is 0 and the smallest range applies.
  const int rounded = (largest + kChartRangeStep - 1) / kChartRangeStep * kChartRangeStep;
  return std::max(kChartSmallestRange, rounded);
}

// The engine's colour when it plays exactly one side.
std::optional<int> engine_colour_against_human(PlayingMode mode) {
  if (mode == PlayingMode::PlayerComputer) return kBlack;
  if (mode == PlayingMode::ComputerPlayer) return kWhite;
  return std::nullopt;
}

}  // namespace

ForecastChart forecast_chart_of(const GameRecord& record, bool chart_setting, bool chart_shown) {
  ForecastChart chart;
  for (int entry = 1; entry <= kEvaluationEntries; ++entry) {
    const EvaluationEntry& evaluation = record.evaluations[static_cast<std::size_t>(entry)];
    // Skipped entries leave no gap in the points, so a point's index can differ from its entry
    // number.
    if (evaluation.valid != 1) continue;
    ChartPoint point;
    point.entry = entry;
    point.value = evaluation.value;
    point.shown_value = std::clamp(evaluation.value, -kChartCeiling, kChartCeiling);
    // The label takes the unclamped value, so a proven result drawn at the ceiling still shows its
    // real score.
    point.label = label_of(entry, evaluation.value);
    // Taken before the push, the size is the index this point is about to get.
    if (entry == record.noxoda) chart.current = static_cast<int>(chart.points.size());
    chart.points.push_back(std::move(point));
  }
  chart.range = range_for(chart.points);
  chart.shown = chart_setting && chart_shown && !chart.points.empty();
  return chart;
}

ForecastChart forecast_chart_of(const GameSession& session) {
  return forecast_chart_of(session.record(), session.settings.chart_of_forecast, session.display.chart_shown);
}

std::optional<GameStep> step_of_chart_entry(const GameRecord& record, PlayingMode mode, int entry) {
  if (entry < 1 || entry > kEvaluationEntries) return std::nullopt;
  const int black_first = began_with_black(record) ? 1 : 0;
  GameStep step;
  if (const std::optional<int> engine = engine_colour_against_human(mode)) {
    // The engine's entry-th move of its colour.
    if (*engine == kWhite) {
      // White's move leaves Black to play in the same pair. When Black began, White's first move
      // belongs to pair 2, hence the shift.
      step = GameStep{entry + black_first, kBlack};
    } else {
      // Black's move completes its pair, so White plays next in the following one, whoever began.
      step = GameStep{entry + 1, kWhite};
    }
  } else {
    // The entry-th half-move of the game.
    const int half = entry + black_first;
    // An odd half-move is White's. Entry 5 gives pair 3 with Black to move; if Black began, half
    // is 6 and gives pair 4 with White to move.
    step = half % 2 == 1 ? GameStep{(half + 1) / 2, kBlack} : GameStep{half / 2 + 1, kWhite};
  }
  if (step.full_move > record.recorded_moves || stored_position(record, step.full_move, step.side) == nullptr)
    return std::nullopt;
  return step;
}

bool GoToChartEntry(GameSession& session, int entry) {
  ControllerFlags& flags = session.flags;
  if (flags.engine_thinking || flags.tick_busy || flags.analysis_running || flags.batch_job_running ||
      flags.setup_mode || flags.ip_connected)
    return false;
  GameRecord& record = session.record();
  // Resolved before anything changes, so a click without a stored position leaves the game as it
  // was.
  const std::optional<GameStep> step = step_of_chart_entry(record, flags.mode, entry);
  if (!step) return false;
  session.AbandonRunningDecision();
  flags.engine_to_move = false;
  flags.ponder_on = false;
  flags.req_drop = false;
  flags.count_in_stats = false;
  record.npxoda = step->full_move;
  // The chart marks the point whose entry equals this index, so the clicked point becomes the
  // current one.
  record.noxoda = entry;
  session.tables().position(kGamePly) = Position::FromSquares(*stored_position(record, step->full_move, step->side));
  session.SetSideToMove(step->side);
  // The clock history has one slot per full move, shared by both sides, so the times are those
  // last stored during that pair.
  session.clocks.RestoreFromHistory(record.npxoda);
  session.GenerateGameMoves();
  session.menus.undo_enabled = true;
  session.menus.repeat_enabled = has_move_ahead(record);
  session.display.board_locked = false;
  session.window.RefreshBoard();
  return true;
}

}  // namespace velmora
