// The clocks as the game uses them.
#include "control/clock_control.h"

#include <algorithm>
#include <bit>

#include "control/game_end.h"
#include "control/game_start.h"
#include "control/playing_model.h"
#include "control/time_allotment.h"
#include "rules/square_sets.h"

namespace velmora {

namespace {

constexpr std::int64_t kShortestThinkingMs = 1;

// The tournament model: the side that ran out has lost.
void lose_on_time(GameSession& session, int loser) {
  session.Log(loser == kWhite ? " White lost on time" : " Black lost on time");
  // The second argument is true when Black ran out, that is, when White wins.
  EndGameByWin(session, loser == kBlack);
  ResetClocks(session);
  // Must follow ResetClocks, which refreshes the shown times: entry 0 then holds the full starting
  // time and not the clock that ran out.
  session.clocks.history[0] = session.clocks.shown;
  SetupCommand(session);
}

}  // namespace

void ClockTick(GameSession& session) {
  ControllerFlags& flags = session.flags;
  if (flags.stop_exit || flags.shutdown_done) return;
  ClockUpdateInput input;
  input.now_ms = session.clock.NowMs();
  input.clock_running = flags.clock_running;
  input.white_on_move = flags.white_on_move;
  input.game_clock_mode = session.time.game_clock_mode;
  input.full_move = session.record().npxoda;
  const ClockUpdate update = session.clocks.Update(input, session.protocol);
  session.window.ShowClocks(update.white, update.black);
  session.Notify(SessionChange::ClockTick);
  if (!update.black_ran_out && !update.white_ran_out) return;
  // Outside the tournament model the side plays on, its overrun shown.
  flags.count_in_stats = false;
  if (!session.tournament() || !flags.clock_running || flags.game_over) return;
  lose_on_time(session, update.black_ran_out ? kBlack : kWhite);
}

void GivePeriodBonus(GameSession& session, int side, int completed_move) {
  session.clocks.RemainingOf(side) += period_bonus_ms(session.time, completed_move);
}

void AddFischerIncrement(GameSession& session, int side) {
  session.clocks.RemainingOf(side) += fischer_increment_ms(session.time);
}

std::int64_t EngineThinkingTime(GameSession& session, int side) {
  TimeSettings& time = session.time;
  if (!time.game_clock_mode) return std::max(time.time_for_move_ms, kShortestThinkingMs);
  // Changes the counter on each call, so a second call for the same move would add the increment
  // twice. It comes before remaining_ms is read, so that the allotment includes the increment.
  AddFischerIncrement(session, side);
  const BoardSets sets = ReadBoardSets(session.board());
  AllotmentInput input;
  input.remaining_ms = session.clocks.RemainingOf(side);
  input.first_period_moves = time.first_period_moves;
  input.next_period_moves = time.next_period_moves;
  input.first_period_ms = time.first_period_ms;
  input.next_period_ms = time.next_period_ms;
  input.full_move = session.record().npxoda;
  input.pieces = std::popcount(sets.occupied);
  // Men are the pieces that are not kings: 12 occupied squares with 3 kings give 9 men.
  input.men = input.pieces - std::popcount(sets.kings);
  time.time_for_move_ms = thinking_time_allotment(input);
  // The floor applies to the returned value only: an allotment of 0 is kept as 0 in
  // time_for_move_ms while the caller gets 1.
  return std::max(time.time_for_move_ms, kShortestThinkingMs);
}

void ConfirmSetTime(GameSession& session, const SetTimeFields& fields) {
  const auto text_of = [&session](int base) { return std::string(session.texts.Text(base)); };
  const SetTimeResult result = confirm_set_time_dialog(fields, session.time, session.flags.clock_running, text_of);
  if (!session.flags.batch_job_running)
    for (const std::string& line : result.protocol_lines) session.Log(line);
  // A negative value leaves both counters as they are, while 0 is a real setting and is applied.
  if (result.reset_counters_to >= 0) session.clocks.SetBoth(result.reset_counters_to);
  RebuildCaption(session);
}

void ResetClocks(GameSession& session) {
  session.clocks.SetBoth(session.time.active_first_period_ms);
  // The shown times are 32-bit, so they match the counters only up to 2,147,483,647 ms, a little
  // under 25 days. Setting them here means a reader such as lose_on_time need not wait for the
  // next ClockTick.
  session.clocks.shown = ClockShown{static_cast<std::int32_t>(session.clocks.white_remaining),
                                    static_cast<std::int32_t>(session.clocks.black_remaining)};
}

}  // namespace velmora
