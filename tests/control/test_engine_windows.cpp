// The engine's windows beside the board: which points the forecast chart
// draws, when it is shown, where a click on a point leads, and what the
// best-lines window shows.
#include <gtest/gtest.h>

#include "control/best_lines.h"
#include "control/controller_tick.h"
#include "control/forecast_chart.h"
#include "control/game_start.h"
#include "control/human_move.h"
#include "control/playing_model.h"
#include "support/game_session_setup.h"

namespace velmora {
namespace {

using testing::SessionHarness;
using testing::Sq;

// Checks what the forecast chart and the best-lines window take from a session or a bare
// GameRecord. Evaluations sit in the record by entry number, each with a value and a valid mark;
// forecast_chart_of turns the valid ones into points, and step_of_chart_entry turns an entry back
// into a move number and side to move. The chart tests either fill the record by hand through
// SetEvaluation or let PlayEngineMoves tick the controller. What an entry number counts depends on
// the playing mode.
void SetEvaluation(GameRecord& record, int entry, int value) {
  record.evaluations[static_cast<std::size_t>(entry)] = EvaluationEntry{value, 1};
}

// Engine moves one a tick until `count` evaluations are in the history.
void PlayEngineMoves(SessionHarness& h, int count) {
  // The limit of four ticks per wanted evaluation ends the loop even if the engine stops moving,
  // and the check after it then fails.
  for (int tick = 0; tick < 4 * count && forecast_chart_of(*h).points.size() < static_cast<std::size_t>(count); ++tick)
    ControllerTick(*h);
  ASSERT_EQ(forecast_chart_of(*h).points.size(), static_cast<std::size_t>(count));
}

TEST(ForecastChart, DrawsTheValidEntriesWithinTheCeiling) {
  GameRecord record;
  SetEvaluation(record, 1, 40);
  SetEvaluation(record, 2, -130);
  // An entry with valid 0 gets no point, so points and entries drift apart: points[2] belongs to
  // entry 4.
  record.evaluations[3] = EvaluationEntry{500, 0};  // not an engine evaluation
  SetEvaluation(record, 4, 29500);
  record.noxoda = 2;
  const ForecastChart chart = forecast_chart_of(record, true, true);
  ASSERT_EQ(chart.points.size(), 3u);
  EXPECT_EQ(chart.points[0].entry, 1);
  EXPECT_EQ(chart.points[1].value, -130);
  EXPECT_EQ(chart.points[2].entry, 4);
  EXPECT_EQ(chart.points[2].value, 29500);
  // Only the drawn height is cut to the ceiling; the true value stays in the point.
  EXPECT_EQ(chart.points[2].shown_value, kChartCeiling);
  EXPECT_EQ(chart.points[0].label, "1: +40");
  EXPECT_EQ(chart.points[1].label, "2: -130");
  // current is an index into the points, not an entry number: noxoda 2 marks entry 2, which is
  // points[1].
  EXPECT_EQ(chart.current, 1);
  EXPECT_EQ(chart.range, kChartCeiling);

  // Small values keep the smallest axis; the range otherwise rounds up to a step.
  GameRecord quiet;
  SetEvaluation(quiet, 1, 12);
  EXPECT_EQ(forecast_chart_of(quiet, true, true).range, kChartSmallestRange);
  EXPECT_EQ(forecast_chart_of(quiet, true, true).current, -1);  // noxoda 0: no move marked
  // The axis follows the largest magnitude whatever its sign, so -161 calls for 200.
  SetEvaluation(quiet, 2, -161);
  EXPECT_EQ(forecast_chart_of(quiet, true, true).range, 200);
}

TEST(ForecastChart, ShownOnlyWithTheItemCheckedTheGameShowingItAndPointsToDraw) {
  GameRecord with_points;
  SetEvaluation(with_points, 1, 10);
  const GameRecord empty;
  struct Case {
    const GameRecord* record;
    bool setting;
    bool shown_by_game;
    bool shown;
  };
  // The first case meets all three conditions, and each of the others takes away exactly one.
  for (const Case& c : {Case{&with_points, true, true, true}, Case{&with_points, false, true, false},
                        Case{&with_points, true, false, false}, Case{&empty, true, true, false}}) {
    EXPECT_EQ(forecast_chart_of(*c.record, c.setting, c.shown_by_game).shown, c.shown)
        << c.setting << c.shown_by_game << c.record->evaluations[1].valid;
  }
}

TEST(ForecastChart, NewGameHidesAndEmptiesItTheEngineMoveShowsItAgain) {
  SessionHarness h(PlayingMode::ComputerComputer);
  EXPECT_FALSE(forecast_chart_of(*h).shown);
  PlayEngineMoves(h, 2);
  EXPECT_TRUE(forecast_chart_of(*h).shown);
  EXPECT_EQ(forecast_chart_of(*h).current, 1);  // the last move

  // The item unchecked hides it; the points stay for when it is checked again.
  h->settings.chart_of_forecast = false;
  EXPECT_FALSE(forecast_chart_of(*h).shown);
  h->settings.chart_of_forecast = true;

  // A new game works in two steps: the command hides the chart at once, and RunNewGame then
  // empties the points.
  NewGameCommand(*h);
  EXPECT_FALSE(forecast_chart_of(*h).shown);
  RunNewGame(*h);
  EXPECT_TRUE(forecast_chart_of(*h).points.empty());
  // Set by hand so that the ticks play an engine move in the new game.
  h->flags.engine_to_move = true;
  PlayEngineMoves(h, 1);
  EXPECT_TRUE(forecast_chart_of(*h).shown);
}

TEST(ForecastChart, AClickGoesToThePositionAfterThatMove) {
  // Engine against engine: the entries count the half-moves.
  SessionHarness both(PlayingMode::ComputerComputer);
  PlayEngineMoves(both, 4);
  // Keeps the engine from being due, so that GoToChartEntry can be seen to leave the flag down.
  both->flags.engine_to_move = false;
  const GameRecord& record = both->record();
  // With both sides played by the engine, entries 1 to 4 are White 1, Black 1, White 2 and Black
  // 2. After entry 1 Black is to move in move 1; after entry 4 White is to move in move 3.
  EXPECT_EQ(step_of_chart_entry(record, PlayingMode::ComputerComputer, 1), (GameStep{1, kBlack}));
  EXPECT_EQ(step_of_chart_entry(record, PlayingMode::ComputerComputer, 4), (GameStep{3, kWhite}));
  EXPECT_FALSE(step_of_chart_entry(record, PlayingMode::ComputerComputer, 5));
  EXPECT_FALSE(step_of_chart_entry(record, PlayingMode::ComputerComputer, 0));

  ASSERT_TRUE(GoToChartEntry(*both, 1));
  EXPECT_EQ(both->record().npxoda, 1);
  EXPECT_EQ(both->side_to_move(), kBlack);
  // The board must match the position stored in the record for that step, not merely show the
  // right move number.
  EXPECT_TRUE(both->board().SameSquares(Position::FromSquares(*stored_position(both->record(), 1, kBlack))));
  EXPECT_EQ(forecast_chart_of(*both).current, 0);
  EXPECT_FALSE(both->flags.engine_to_move);
  // The moves after the chosen point stay in the record, so they can be repeated.
  EXPECT_TRUE(both->menus.repeat_enabled);
  // Entry 5 has no evaluation; the refused jump must leave the game where it stood.
  EXPECT_FALSE(GoToChartEntry(*both, 5));
  EXPECT_EQ(both->record().npxoda, 1);

  // Against the human the entries count the engine's moves of its colour.
  SessionHarness h(PlayingMode::PlayerComputer);
  // Autocapture could play a forced capture for the human and carry the game past the position
  // saved below.
  h->play.autocapture = false;
  Drop(*h, Sq("c3"), Sq("d4"));
  PlayEngineMoves(h, 1);
  const Position after_first_answer = h->board();
  // Entry 1 is the engine's first move. If it plays Black, White is next in move 2; if it plays
  // White, Black is next in move 1.
  EXPECT_EQ(step_of_chart_entry(h->record(), PlayingMode::PlayerComputer, 1), (GameStep{2, kWhite}));
  EXPECT_EQ(step_of_chart_entry(h->record(), PlayingMode::ComputerPlayer, 1), (GameStep{1, kBlack}));

  // Refused while a network peer plays.
  h->flags.ip_connected = true;
  EXPECT_FALSE(GoToChartEntry(*h, 1));
  h->flags.ip_connected = false;
  ASSERT_TRUE(GoToChartEntry(*h, 1));
  EXPECT_TRUE(h->board().SameSquares(after_first_answer));
  EXPECT_EQ(h->side_to_move(), kWhite);
}

TEST(BestLines, ShowsTheLastForecastAndItsFinalPositionUntilANewGame) {
  SessionHarness h(PlayingMode::ComputerComputer);
  EXPECT_TRUE(best_lines_view(*h).text.empty());
  EXPECT_FALSE(best_lines_view(*h).final_position);
  PlayEngineMoves(h, 1);
  const BestLinesView view = best_lines_view(*h);
  // Guards the reads through last_report further down; without a report they would have nothing to
  // refer to.
  ASSERT_TRUE(h->last_report);
  EXPECT_EQ(view.text, h->display.best_line);
  EXPECT_EQ(view.text.substr(0, 2), "1.");
  ASSERT_TRUE(view.final_position);
  EXPECT_TRUE(view.final_position->SameSquares(h->last_report->forecast.final_position));
  EXPECT_EQ(view.final_side, h->last_report->forecast.final_side);

  h->settings.bestlines = true;
  EXPECT_TRUE(best_lines_shown_at_start(*h));
  // The tournament model overrides the user's setting: the window stays closed at the start and
  // gives no final position, although a search has already left a report.
  ModelCommand(*h, GameModel::Tournament);
  EXPECT_FALSE(best_lines_shown_at_start(*h));
  EXPECT_FALSE(best_lines_view(*h).final_position);

  // Starting a new game must also drop the text, which comes from display.best_line.
  NewGameCommand(*h);
  RunNewGame(*h);
  EXPECT_TRUE(best_lines_view(*h).text.empty());
  EXPECT_FALSE(best_lines_view(*h).final_position);
}

}  // namespace
}  // namespace velmora
