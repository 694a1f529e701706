// The clocks: running out, counting up, the display, period bonuses, the
// thinking-time allotment and the "Set time" dialog.
#include <gtest/gtest.h>

#include <cmath>

#include "control/game_clocks.h"
#include "control/set_time_dialog.h"
#include "control/time_allotment.h"
#include "control/time_settings.h"
#include "shell/protocol_sink.h"

namespace velmora {
namespace {

// Feeds fixed times to the clocks, the thinking-time formula and the "Set time" dialog, so no test
// waits for real time. RunFor places now_ms a given number of milliseconds after the clocks' own
// reference, and Update charges that difference to the side on move. In game-clock mode the
// remaining time falls and may go below zero; in per-move mode it counts up. TimeSettings is the
// state that the bonus, the playing model and the dialog share, and by default it holds 40 moves
// in 1 minute, then 40 in 1 minute.
ClockUpdate RunFor(GameClocks& clocks, std::int64_t elapsed, bool white_on_move, bool game_clock_mode = true) {
  RecordingProtocol protocol;
  ClockUpdateInput input;
  input.now_ms = clocks.reference_ms + elapsed;
  input.clock_running = true;
  input.white_on_move = white_on_move;
  input.game_clock_mode = game_clock_mode;
  return clocks.Update(input, protocol);
}

TEST(GameClocks, BlackRunsOutBelowZeroAndWhiteOnlyAtMinus900) {
  struct Case {
    bool white_on_move;
    std::int64_t elapsed;  // from 1000 ms left
    bool ran_out;
  };
  const Case cases[] = {{false, 1000, false}, {false, 1001, true},  // Black: 0 shows, -1 has run out
                        {true, 1001, false},  {true, 1899, false},  // White: the display rounds up first
                        {true, 1900, true}};
  // The clocks start afresh in each case. White at 1899 ms stands at -899 and plays on; at 1900 ms
  // it stands at -900 and has run out. Black loses at -1.
  for (const Case& c : cases) {
    GameClocks clocks;
    clocks.SetBoth(1000);
    const ClockUpdate update = RunFor(clocks, c.elapsed, c.white_on_move);
    EXPECT_EQ(c.white_on_move ? update.white_ran_out : update.black_ran_out, c.ran_out)
        << (c.white_on_move ? "White" : "Black") << " after " << c.elapsed;
    // The side that is not on move must not be reported, whatever the other clock shows.
    EXPECT_FALSE(c.white_on_move ? update.black_ran_out : update.white_ran_out);
  }
}

TEST(GameClocks, ThePauseIsNeverCharged) {
  GameClocks clocks;
  clocks.SetBoth(60000);
  RecordingProtocol protocol;
  ClockUpdateInput input;
  input.now_ms = 5000;  // the clocks stand: only the reference moves
  clocks.Update(input, protocol);
  input.clock_running = true;
  input.now_ms = 5400;
  // Only the 400 ms since the previous update are charged: 60000 - 400 = 59600. Had the first
  // update not moved the reference, the 5000 ms of the pause would be charged too.
  clocks.Update(input, protocol);
  EXPECT_EQ(clocks.white_remaining, 59600);
  EXPECT_EQ(clocks.black_remaining, 60000);
}

TEST(GameClocks, PerMoveModeCountsUpAndNobodyRunsOut) {
  GameClocks clocks;
  clocks.SetBoth(0);
  // Starting from 0, the elapsed time is added to Black's clock, so there is no limit to cross.
  const ClockUpdate update = RunFor(clocks, 2500, false, false);
  EXPECT_EQ(clocks.black_remaining, 2500);
  EXPECT_FALSE(update.black_ran_out);
  EXPECT_FALSE(update.white_ran_out);
}

TEST(GameClocks, DisplayRoundsUpAndShowsTheOverrunInRed) {
  GameClocks clocks;
  clocks.SetBoth(3'725'100);  // 1:02:05.1
  ClockUpdate update = RunFor(clocks, 0, true);
  EXPECT_EQ(update.white.hours, "1");
  EXPECT_EQ(update.white.minutes, "02");
  // 3725.1 seconds are 1 hour, 2 minutes and 5.1 seconds; the started second counts in full and
  // shows as 06.
  EXPECT_EQ(update.white.seconds, "06");
  EXPECT_FALSE(update.white.overrun);
  clocks.SetBoth(1000);
  // 1000 - 13000 leaves -12000 ms, shown as 12 without a sign and with the overrun mark set.
  update = RunFor(clocks, 13000, false);  // Black 12 s over
  EXPECT_TRUE(update.black.overrun);
  EXPECT_EQ(update.black.seconds, "12");
}

TEST(GameClocks, HistoryKeepsTheShownTimesAndLogsAMoveOutOfRange) {
  GameClocks clocks;
  clocks.SetBoth(40000);
  RecordingProtocol protocol;
  ClockUpdateInput input;
  input.full_move = 7;
  clocks.Update(input, protocol);
  // Changes the live clocks so that the 40000 read back can only come from the history of move 7.
  clocks.SetBoth(1);
  ASSERT_TRUE(clocks.RestoreFromHistory(7));
  EXPECT_EQ(clocks.white_remaining, 40000);
  // A move number beyond the history must be logged with its value.
  input.full_move = 500;
  clocks.Update(input, protocol);
  EXPECT_TRUE(protocol.Contains(" ERROR №2054 IN CLOCK_Show npxoda=500"));
}

TEST(PeriodBonus, EveryCompletedPeriodGainsTheNextPeriodTime) {
  TimeSettings time;  // 40 moves in 1 minute, then 40 in 1 minute
  struct Case {
    int completed_move;
    std::int64_t bonus;
  };
  // Bonuses fall at 40, 80 and so on, on the completing move only. Move 840 is 40 + 20 * 40 and
  // still gains; 880 would be the next step but gains nothing, so the periods are limited in
  // number.
  const Case cases[] = {{39, 0}, {40, 60000}, {41, 0}, {80, 60000}, {840, 60000}, {880, 0}};
  for (const Case& c : cases) EXPECT_EQ(period_bonus_ms(time, c.completed_move), c.bonus) << c.completed_move;
  // A first-period count of 0 means one period for the whole game, so there is no period to
  // complete.
  time.first_period_moves = 0;
  EXPECT_EQ(period_bonus_ms(time, 40), 0);
  time.first_period_moves = 40;
  time.game_clock_mode = false;
  EXPECT_EQ(period_bonus_ms(time, 40), 0);
  // A next-period count of 0 gives one bonus, not one per period.
  time.game_clock_mode = true;
  time.next_period_moves = 0;
  EXPECT_EQ(period_bonus_ms(time, 40), 60000);
}

TEST(PlayingModelTime, AnalyticCountsUpFromZeroAndUsualGoesBackToTheGameClock) {
  TimeSettings time;
  time.per_move_setting_ms = 3000;
  // The return value is what both clocks should be set to, here 0 because they count up; -1 asks
  // the caller to leave them as they are.
  EXPECT_EQ(choose_analytic_time(time, false), 0);
  EXPECT_FALSE(time.game_clock_mode);
  EXPECT_EQ(time.time_for_move_ms, 3000);
  EXPECT_EQ(time.first_period_moves, 0);
  EXPECT_EQ(choose_analytic_time(time, true), -1);  // running clocks are left alone
  // Going back returns the first period's 60000 ms, but the move count cleared by the analytic
  // model is not restored.
  EXPECT_EQ(choose_game_clock_time(time), 60000);
  EXPECT_TRUE(time.game_clock_mode);
  EXPECT_EQ(time.first_period_moves, 0);  // one period for the whole game now
}

TEST(ThinkingTime, WholeGameInOnePeriod) {
  AllotmentInput input;
  input.first_period_moves = 0;
  input.remaining_ms = 600000;
  // A full board gives (-12 / 120 * 14 + 2) = 0.6, so the share is 0.6 / 100 * 5.2 = 3.12 percent.
  // That is 18720 ms, and times 1.44 it rounds to 26957.
  const double expected = 600000.0 * ((0.0 + (12.0 - 24) / 120 * 14 + 2) / 100 * 5.2) * 1.44;
  EXPECT_EQ(thinking_time_allotment(input), std::llround(expected));
  input.pieces = 6;
  input.men = 4;
  // With 6 pieces the terms are 0.2 + 0.7 + 2 = 2.9, a share of 15.08 percent or 90480 ms. The
  // factor 1.44 no longer applies.
  const double few = 600000.0 * (((12.0 - 6) / 10 / 3 + (12.0 - 6) / 120 * 14 + 2) / 100 * 5.2);
  EXPECT_EQ(thinking_time_allotment(input), std::llround(few));
}

TEST(ThinkingTime, PeriodsShareTheRemainingTimeUnderACap) {
  AllotmentInput input;  // 40 moves in 1 minute, 40 in 1 minute
  input.remaining_ms = 40000;
  input.full_move = 1;
  // First half of the first period, full board: the share times 1.4 and 1.3.
  EXPECT_EQ(thinking_time_allotment(input), std::llround(40000 / 40 * 1.4 * 1.3));
  input.remaining_ms = 20000;
  input.full_move = 30;  // second half: the plain share of the 11 moves left
  // Moves 30 to 40 make 11, the current one included, and whole-number division gives 1818 ms.
  EXPECT_EQ(thinking_time_allotment(input), 20000 / 11);
  input.remaining_ms = 600000;  // the cap: 60000 / 40 * 17 / 10
  EXPECT_EQ(thinking_time_allotment(input), 2550);
  input.full_move = 50;  // a later period: 600000 / 31 capped at 60000 / 40 * 15 / 10
  EXPECT_EQ(thinking_time_allotment(input), 2250);
  input.full_move = 80;  // the last move of the second period keeps the default
  EXPECT_EQ(thinking_time_allotment(input), 1000);
}

TEST(SetTimeDialog, ControlRanges) {
  // The first-period count skips 1 to 9: one step down from 10 lands on 0, one step up from 0 on
  // 10. Above 10 it moves by one.
  EXPECT_EQ(step_first_moves(10, -1), 0);
  EXPECT_EQ(step_first_moves(0, +1), 10);
  EXPECT_EQ(step_first_moves(40, -1), 39);
  EXPECT_EQ(first_moves_value(5), 200);
  EXPECT_EQ(first_moves_value(0), 0);
  EXPECT_EQ(clamp_control(70, 0, 59), 59);
  // The step for minutes depends on the current value and grows from 1 to 10 at 180.
  EXPECT_EQ(move_minutes_step(179), 1);
  EXPECT_EQ(move_minutes_step(180), 10);
}

TEST(SetTimeDialog, PerMovePanelKeepsAtLeastOneSecond) {
  TimeSettings time;
  SetTimeFields fields = open_set_time_dialog(time);
  fields.selected = TimePanel::PerMove;
  fields.move_minutes = 0;
  fields.move_seconds = 0;
  const SetTimeResult result = confirm_set_time_dialog(fields, time, false);
  // Zero minutes and zero seconds are raised to 1000 ms, and the protocol line shows the corrected
  // time, not the fields.
  EXPECT_EQ(time.time_for_move_ms, 1000);
  EXPECT_FALSE(time.game_clock_mode);
  EXPECT_EQ(time.first_period_moves, 0);
  // Per-move clocks count up, so confirming while they stand sets both counters to 0.
  EXPECT_EQ(result.reset_counters_to, 0);
  ASSERT_EQ(result.protocol_lines.size(), 1u);
  EXPECT_EQ(result.protocol_lines[0], "Time per move: 0 min 1 sec.");
}

TEST(SetTimeDialog, GamePanelWritesThePeriodsAndTheIncrement) {
  TimeSettings time;
  SetTimeFields fields = open_set_time_dialog(time);
  // The dialog opens with the settings in force: 60000 ms appears as 1 minute.
  EXPECT_EQ(fields.first_minutes, 1);
  fields.first_moves = 30;
  fields.first_minutes = 5;
  fields.next_moves = 20;
  fields.next_minutes = 2;
  fields.fischer_seconds = 5;
  const SetTimeResult result = confirm_set_time_dialog(fields, time, true);
  EXPECT_EQ(time.first_period_ms, 300000);
  EXPECT_EQ(time.active_next_period_ms, 120000);
  EXPECT_EQ(result.reset_counters_to, -1);  // the clocks run and nothing was touched
  ASSERT_EQ(result.protocol_lines.size(), 2u);
  EXPECT_EQ(result.protocol_lines[0], "Time for game. First 30 moves in 5 minutes; Next 20 moves in 2 minutes.");
  // The increment gets a protocol line of its own, which is why two lines are expected.
  EXPECT_EQ(result.protocol_lines[1], "Fishers time  5sec.");
}

}  // namespace
}  // namespace velmora
