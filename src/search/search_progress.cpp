// Progress display, time control, score text and position dump.
#include "search/search_progress.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

#include "records/notation.h"
#include "search/engine.h"
#include "search/info_panel.h"
#include "search/score.h"

namespace velmora {
namespace {

// The speed is measured every fourth display, over at least this long.
constexpr int kSpeedCallInterval = 4;
constexpr std::int64_t kSpeedIntervalMs = 400;
// The display period is kept at a tenth of a second's nodes, so the
// display (and the time control with it) runs every 20 ms: a budget is
// kept to within that and a Stop click answers at once.
constexpr std::uint64_t kDisplaysPerSecondTimesFive = 10;
// ProgressDue waits for a fifth of the period, so even a very slow search passes 200 nodes between
// displays triggered by the node count.
constexpr std::uint64_t kSmallestDisplayPeriod = 1000;
// The endgame move choice's own searches stop after this long.
constexpr std::int64_t kEndgameChoiceMs = 100;
// The score label keeps still once ply 2 sees a finished game.
constexpr int kSteadyScoreLimit = 29990;
// Texts of up to four characters count as short: "-125" does, "-1250" does not.
constexpr std::size_t kShortScoreText = 5;

void ControlTime(Engine& engine, std::int64_t elapsed) {
  SearchState& state = engine.state();
  if (state.analysis || !state.clock.limited()) return;
  if (elapsed >= IterationCutMs(state.clock)) {
    ++state.timeouts;
    state.timed_out = true;
    engine.RequestStop();
  }
}

void ControlEndgameChoiceTime(Engine& engine, std::int64_t elapsed) {
  SearchState& state = engine.state();
  if (!state.endgame_choice_mark) return;
  // Under a limited clock these side searches may use a fifth of the move's budget less the full
  // reserve, if that comes before the 100 ms. Such a stop is not recorded as a timeout.
  const bool fifth_spent = state.clock.limited() && elapsed >= state.clock.budget_ms / 5 - kTimeReserveMs;
  if (elapsed > kEndgameChoiceMs || fifth_spent) engine.RequestStop();
}

void MeasureSpeed(Engine& engine) {
  SearchState& state = engine.state();
  const auto now = std::chrono::steady_clock::now();
  const auto interval = std::chrono::duration_cast<std::chrono::milliseconds>(now - state.last_speed_check).count();
  // Returning without moving the mark lets the interval go on growing until it is long enough. It
  // also keeps the divisor below from being zero.
  if (interval <= kSpeedIntervalMs) return;
  const std::uint64_t nodes = engine.tables().kxod;
  // A node count below the last mark means the counter was restarted, so the whole count is taken
  // as new.
  const std::uint64_t done = nodes >= state.last_speed_nodes ? nodes - state.last_speed_nodes : nodes;
  state.nodes_per_second = done * 1000 / static_cast<std::uint64_t>(interval);
  // 50000 nodes in 500 ms give 100000 per second and a period of 10000; ProgressDue then fires
  // after a fifth of that, 2000 nodes or 20 ms.
  state.display_period = std::max(kSmallestDisplayPeriod, state.nodes_per_second / kDisplaysPerSecondTimesFive);
  state.last_speed_check = now;
  state.last_speed_nodes = nodes;
}

void ShowCurrentRootMove(Engine& engine) {
  SearchState& state = engine.state();
  WorkerTables& tables = engine.tables();
  const PlyState& root = state.plies[1];
  // The place is 0 until the move loop starts, as ClearIterationRecords sets it, and then there is
  // no move to show.
  if (root.current < 1 || root.current > tables.kvs(1)) return;
  const int index = root.nsort[root.current];
  // Repeated calls during one root move stop here, so the display hears of a move just when it
  // changes.
  if (index == state.shown_root_move || index < 1 || index > tables.kvs(1)) return;
  state.shown_root_move = index;
  engine.display().OnCurrentMove(move_text(tables, 1, index, engine.settings().report.notation).text);
}

// The slower parts of the display, every fourth call.
void EveryFourthCall(Engine& engine) {
  SearchState& state = engine.state();
  // With a display every 20 ms this passes about every 80 ms, so MeasureSpeed, which needs more
  // than 400 ms, takes a new reading about every 480 ms.
  if (++state.progress_calls % kSpeedCallInterval != 0) return;
  MeasureSpeed(engine);
  if (InfoPanelDue(engine)) RefreshInfoPanel(engine);
  ShowCurrentRootMove(engine);
}

}  // namespace

std::int64_t TimeReserveMs(std::int64_t budget_ms) {
  constexpr std::int64_t kBudgetsPerReserve = 4;
  // The reserve is at most a quarter of the budget, so a short budget keeps three quarters for
  // thinking: 40 ms gives up no more than 10.
  return std::min<std::int64_t>(kTimeReserveMs, budget_ms / kBudgetsPerReserve);
}

std::int64_t IterationCutMs(const DecisionClock& clock) {
  constexpr std::int64_t kBudgetsPerFixedReserve = 20;
  constexpr std::int64_t kNewBestShare = 4;
  constexpr std::int64_t kClockShare = 3;
  if (!clock.clock_mode())
    return clock.budget_ms - std::min(kFixedTimeReserveMs, clock.budget_ms / kBudgetsPerFixedReserve);
  const std::int64_t cut = clock.budget_ms - TimeReserveMs(clock.budget_ms);
  if (!clock.new_best_move) return cut;
  return std::max(cut, std::min(cut + clock.budget_ms / kNewBestShare, clock.clock_remaining_ms / kClockShare));
}

bool ProgressDue(Engine& engine) {
  // Reading the clock costs more than a node: every this many nodes.
  constexpr int kNodesPerClockRead = 64;
  SearchState& state = engine.state();
  if (engine.tables().kxod - state.last_display_nodes > state.display_period / 5) return true;
  if (++state.nodes_since_clock_read < kNodesPerClockRead) return false;
  state.nodes_since_clock_read = 0;
  const auto now = std::chrono::steady_clock::now();
  if (now - state.last_display >= std::chrono::milliseconds(kLongestDisplayGapMs)) return true;
  // The budget is kept to within a clock read, not a display period.
  return !state.analysis && state.clock.limited() &&
         now - state.clock.start >= std::chrono::milliseconds(IterationCutMs(state.clock));
}

void ShowProgress(Engine& engine, int ply) {
  (void)ply;
  SearchState& state = engine.state();
  WorkerTables& tables = engine.tables();
  // These three marks restart both tests of ProgressDue.
  state.last_display_nodes = tables.kxod;
  state.last_display = std::chrono::steady_clock::now();
  state.nodes_since_clock_read = 0;
  // Read once, so that the report and both time checks judge the same moment.
  const std::int64_t elapsed = state.clock.ElapsedMs();

  ProgressReport report;
  report.nodes = tables.kxod;
  report.elapsed_ms = elapsed;
  report.nodes_per_second = state.nodes_per_second;
  report.depth = state.iteration_depth;
  report.root_move_index = state.plies[1].nsort[state.plies[1].current];
  report.root_move_count = tables.kvs(1);
  engine.display().OnProgress(report);
  engine.display().OnBusy();

  // Time control runs from here, so the gap between displays is also how late a stop for time can
  // come.
  ControlTime(engine, elapsed);
  ControlEndgameChoiceTime(engine, elapsed);
  EveryFourthCall(engine);
}

// Scores are absolute, so the texts swap with the root side: -29200 reads "xxx" when White is at
// the root and "!!!!" when Black is. Beyond the band, 29950 is still printed as a number, while
// 29999 and above give an empty text.
std::string ScoreText(int value, int root_side) {
  const char* const wins = root_side == kWhite ? "!!!!" : "xxx";
  const char* const loses = root_side == kWhite ? "xxx" : "!!!!";
  if (value >= 29001 && value <= 29899) return wins;
  if (value >= -29899 && value <= -29001) return loses;
  if (std::abs(value) < kWinNow) return std::to_string(value);
  return "";
}

void ShowScore(Engine& engine, int value) {
  SearchState& state = engine.state();
  // With a full window PreparePlies starts ply 2 at 29998 or -29998, so the label also stays still
  // until ply 2 has a real value.
  if (std::abs(state.plies[2].best_value) > kSteadyScoreLimit || engine.endgames().CalculatingEnd16()) return;
  std::string text = ScoreText(value, state.game_side);
  if (text == state.shown_score_text) return;
  state.shown_score_text = text;
  // The length is read from the stored copy because text has already been moved into the label by
  // then.
  engine.display().OnScore(ScoreLabel{std::move(text), state.shown_score_text.size() < kShortScoreText});
}

void DumpPosition(Engine& engine, int ply) {
  const WorkerTables& tables = engine.tables();
  // The field named colxod carries the side at the root, and col_yr the side to move at this ply.
  engine.protocol().WriteLine(" -->vyv_d gl=" + std::to_string(ply) + " colxod=" +
                              std::to_string(engine.state().game_side) +
                              " col_yr=" + std::to_string(tables.colxod[ply]));
  for (const std::string& line : BoardRows(tables.position(ply))) engine.protocol().WriteLine(line);
}

std::vector<std::string> BoardRows(const Position& position) {
  std::vector<std::string> rows;
  for (int row = 8; row >= 1; --row) {
    // Squares 29 to 32 form the top line and 1 to 4 the bottom one. Even rows shift by half a
    // field to show the staggered dark squares.
    std::string line = row % 2 == 0 ? "  " : "";
    for (int s = (row - 1) * 4 + 1; s <= row * 4; ++s) {
      char field[8];
      std::snprintf(field, sizeof field, "%4d", position[s]);
      line += field;
    }
    rows.push_back(line);
  }
  return rows;
}

// Keeps the display served about every 10 ms while waiting. It neither checks the clock budget nor
// ends early on a stop request, and a duration of zero or less returns without a call to the
// display.
void WaitPumpingEvents(Engine& engine, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  ProgressReport report;
  report.nodes = engine.tables().kxod;
  while (std::chrono::steady_clock::now() < end) {
    engine.display().OnProgress(report);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace velmora
