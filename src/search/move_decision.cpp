// The move decision and its iterations.
#include "search/move_decision.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "rules/move_execution.h"
#include "rules/move_generation.h"
#include "rules/square_sets.h"
#include "search/engine.h"
#include "search/info_panel.h"
#include "search/iteration_line.h"
#include "search/root_search.h"
#include "search/search_progress.h"

namespace velmora {
namespace {

constexpr int kRootPly = 1;
constexpr int kNoLeafYet = 200;
// A proven result found after this long is not deepened further.
constexpr std::int64_t kProvenResultMs = 2000;
// With a fixed time a move, time not used is lost: an iteration is begun
// whenever time is left, since a stopped one still counts when its best
// move was searched to the end and fills the table for the next move.
// With a game clock, time saved serves later moves: an iteration is begun
// only when its first root move, the one the last iteration found best, is
// predicted to be searched within the time left, since an iteration
// stopped before that cannot change the decision. That move takes about
// this share of an iteration.
constexpr double kFirstMoveShare = 0.5;
// Each two plies deeper cost about this many times the last iteration,
// within these bounds when the last two iterations tell.
constexpr double kDefaultGrowth = 3.0;
constexpr double kLeastGrowth = 1.5;
constexpr double kMostGrowth = 6.0;
// Iterations this short say nothing of the growth.
constexpr std::int64_t kMeasurableIterationMs = 2;
// The time extensions of the ordinary game.
constexpr int kDoublingDepth = 10;
constexpr int kTriplingDepth = 7;
// Seen from the mover's side, unlike the absolute values it is compared with; ExtendBudget
// multiplies by the side first.
constexpr int kWorseScore = -25;
// Tripling spends three budgets on one move, so it is allowed only when more than six are left on
// the clock.
constexpr int kBudgetsInReserve = 6;
// A database win is not deepened beyond this depth outside the endgame databases.
constexpr int kDatabaseWinDepth = 11;
// Below this many pieces a final book entry ends the decision at once.
constexpr int kFewPieces = 6;
// Learning: the depths worth storing, and the depth a decisive result is stored with.
constexpr int kLearningDepth = 18;
constexpr int kLearnedWinDepth = 26;
// The depth reported for a move that lets the game repeat.
constexpr int kRepetitionDrawDepth = 21;
// The iteration's value is taken as a database win or loss from here on.
constexpr int kDatabaseBandLow = 25001;
constexpr int kDatabaseBandHighWin = 29202;
constexpr int kDatabaseBandHighLoss = 29205;
// The best line reported after each iteration.
constexpr int kPvExtraPlies = 4;
constexpr int kMaxPvLength = 40;

int PieceCount(const Position& position) { return std::popcount(ReadBoardSets(position).occupied); }

RepetitionScope GameScope(Engine& engine) { return {engine.giveaway(), engine.record().History(), false}; }

// Two root moves whose forced replies reach the same position are one move.
bool MovesMeetAgain(Engine& engine, int side) {
  WorkerTables& tables = engine.tables();
  Position reached[2];
  for (int i = 1; i <= 2; ++i) {
    tables.position(kRootPly + 1) = ResultOfSuccessor(tables, kRootPly, i);
    GenerateSuccessors(tables, kRootPly + 1, -side);
    // No reply at all also ends the comparison: both moves must have exactly one.
    if (tables.kvs(kRootPly + 1) != 1) return false;
    reached[i - 1] = ResultOfSuccessor(tables, kRootPly + 1, 1);
  }
  return reached[0].SameSquares(reached[1]);
}

// The depths of one decision, both ends included; the loop climbs from `start` by kDepthStep.
struct DepthPlan {
  int start = kDefaultStartDepth;
  int max = kDefaultMaxDepth;
};

DepthPlan PlanDepths(Engine& engine, const DecisionRequest& request, bool single_move) {
  DepthPlan plan;
  const int analysis = engine.settings().analysis_depth;
  if (request.max_depth > 0) {
    // Climbing by two must land on the depth asked for.
    plan.max = request.max_depth;
    // An odd limit moves the start down by one, so that start and limit have the same parity. A
    // limit at or below the default start gives a single iteration at that depth.
    plan.start = plan.max <= kDefaultStartDepth ? plan.max : kDefaultStartDepth - plan.max % 2;
  } else {
    if (analysis >= 1 && analysis <= 14) plan.start = plan.max = analysis;
    if (analysis > 15) plan.start = 2, plan.max = 12;
    // A setting of 7 starts at 6, so the next step of two would pass the maximum and only depth 6
    // is searched. A setting of 1 drops to 0, is raised to 2 and is brought back to 1 by the last
    // clamp.
    if (plan.start % 2 == 1) --plan.start;
    if (plan.start < 2) plan.start = 2;
  }
  // A forced move needs no comparison, so one iteration is enough to give it a value.
  if (single_move) plan.max = plan.start;
  if (engine.level() == Level::Easy && plan.max > kEasyMaxDepth) plan.max = kEasyMaxDepth;
  // The caps above may leave the maximum below the start. Without this the loop would not run once
  // and the decision would have no move.
  if (plan.start > plan.max) plan.start = plan.max;
  return plan;
}

void BeginDecision(Engine& engine, const DecisionRequest& request) {
  WorkerTables& tables = engine.tables();
  SearchState& state = engine.state();
  tables.kxod = 0;
  engine.table().BeginDecision();
  state.display_period = 1000;
  state.last_display_nodes = 0;
  state.last_display = std::chrono::steady_clock::now();
  state.nodes_since_clock_read = 0;
  state.progress_calls = 0;
  state.last_speed_check = std::chrono::steady_clock::now();
  state.last_speed_nodes = 0;
  state.last_panel_refresh = state.last_speed_check;
  state.shown_root_move = 0;
  state.clock = DecisionClock{std::chrono::steady_clock::now(), request.budget_ms};
  state.clock.clock_remaining_ms = request.clock_remaining_ms;
  state.analysis = request.budget_ms < 0;
  state.timed_out = false;
  state.internal_error = false;
  state.game_side = request.side;
  state.pruning_score = 0;
  tables.position(kRootPly) = request.position;
  tables.position(kRootPly)[0] = kBorder;
  tables.SetSideToMove(kRootPly, request.side);
  engine.evaluator().SetRootMaterial(engine.giveaway() ? Material{} : CountMaterial(request.position));
}

// Step 8: a move into a third occurrence, or one after which the opponent
// can repeat, is a draw.
void ApplyRepetitionRule(Engine& engine, IterationResult& iteration) {
  WorkerTables& tables = engine.tables();
  const int side = engine.state().game_side;
  const RepetitionScope scope = GameScope(engine);
  GenerateSuccessors(tables, kRootPly, side);
  tables.position(kRootPly + 1) = ResultOfSuccessor(tables, kRootPly, iteration.best_index);
  // After our move the opponent is to move, so the position is looked up with the other side; two
  // plies on it is our side again.
  bool repeats = IsRepetition(tables, kRootPly + 1, -side, scope).found;
  if (!repeats) {
    GenerateSuccessors(tables, kRootPly + 1, -side);
    // One repeating reply is enough, since the opponent may choose it. This loop overwrites ply 3
    // and keeps the root at ply 1.
    for (int r = 1; r <= tables.kvs(kRootPly + 1) && !repeats; ++r) {
      tables.position(kRootPly + 2) = ResultOfSuccessor(tables, kRootPly + 1, r);
      repeats = IsRepetition(tables, kRootPly + 2, side, scope).found;
    }
  }
  if (!repeats) return;
  iteration.value = 0;
  iteration.final = true;
  // Depth is only ever raised: an iteration at 12 is reported as 21, one at 24 stays 24.
  if (iteration.depth < kRepetitionDrawDepth) iteration.depth = kRepetitionDrawDepth;
}

// Step 9: results worth keeping go to the position database and the table.
void Learn(Engine& engine, const IterationResult& iteration, int depth, int root_moves) {
  const bool decisive = std::abs(iteration.value) >= kDatabaseWin;
  // Any one of three reasons will do: enough depth, a value at least as large as a database win,
  // or the database building mode.
  if (!(depth >= kLearningDepth || decisive || engine.settings().database_building)) return;
  // With fewer than two real choices there is nothing to learn about the move, and the setting can
  // switch learning off altogether.
  if (root_moves < 2 || !engine.settings().databases.selfteaching) return;
  WorkerTables& tables = engine.tables();
  const int side = engine.state().game_side;
  LearnedResult learned;
  learned.position = tables.position(kRootPly);
  learned.side = side;
  // A value strictly beyond a database win is stored with depth 26 at least: found at 12 it goes
  // in as 26, found at 30 as 30. A value of exactly kDatabaseWin keeps the depth it was found at.
  learned.depth = std::abs(iteration.value) > kDatabaseWin && depth < kLearnedWinDepth ? kLearnedWinDepth : depth;
  learned.from = iteration.from;
  learned.to = iteration.to;
  learned.value = iteration.value;
  engine.book().Learn(engine, learned);
  // The index and count stored below refer to the root's list, so it is built again after the book
  // was called.
  GenerateSuccessors(tables, kRootPly, side);
  engine.table().Store(tables.position(kRootPly), side, -kInfinity, kInfinity, iteration.value, depth - 1,
                       iteration.best_index, tables.kvs(kRootPly));
}

// Step 10: a move that leaves the opponent without a move wins at once.
void ApplyNoReplyRule(Engine& engine, IterationResult& iteration) {
  WorkerTables& tables = engine.tables();
  const int side = engine.state().game_side;
  GenerateSuccessors(tables, kRootPly, side);
  tables.position(kRootPly + 1) = ResultOfSuccessor(tables, kRootPly, iteration.best_index);
  GenerateSuccessors(tables, kRootPly + 1, -side);
  if (tables.kvs(kRootPly + 1) != 0) return;
  // Absolute value: a win for the side that moved, turned round in the give-away game, where
  // having no move wins. As this step comes last, it replaces a draw set by the repetition rule,
  // and the learned value is the one from before it.
  iteration.value = kWinNow * side * (engine.giveaway() ? -1 : 1);
}

IterationResult DatabaseMove(Engine& engine, const BookAnswer& answer) {
  IterationResult iteration;
  iteration.best_index = FindRootMove(engine, answer.from, answer.to);
  // The database's move is not among the root's successors. The index stays 0, which tells
  // SearchIteration to search instead.
  if (iteration.best_index == 0) return iteration;
  iteration.from = answer.from;
  iteration.to = answer.to;
  iteration.value = answer.value;
  iteration.depth = answer.depth;
  iteration.final = true;
  iteration.note = answer.note;
  return iteration;
}

// Steps 3 and 4: the position database, then the endgame databases.
BookAnswer AskDatabases(Engine& engine, int depth, int root_moves) {
  WorkerTables& tables = engine.tables();
  const int side = engine.state().game_side;
  BookAnswer answer;
  if (root_moves >= 2) {
    answer = engine.book().Lookup(engine, kRootPly, side, depth);
    GenerateSuccessors(tables, kRootPly, side);  // the book may have listed records
    // A record below kSolvedDepth is dropped while the last score is no larger than a database
    // win; a solved one is kept whatever the score.
    if (answer.found && answer.depth < kSolvedDepth && std::abs(engine.last_score) <= kDatabaseWin) answer = {};
  }
  if (engine.endgames().InScope8(tables, kRootPly)) {
    const EndgameAnswer probe = engine.endgames().ProbeWithMove(engine, kRootPly, side);
    GenerateSuccessors(tables, kRootPly, side);
    if (probe.found && probe.from != 0) {
      EndgameAnswer move = probe;
      if (!engine.giveaway()) {
        // The division reduces the probed value to its result: kDatabaseWin gives 1, its negative
        // gives -1 and anything smaller in size gives 0.
        move = engine.endgames().ChooseMove(engine, kRootPly, side, probe.value / kDatabaseWin);
        // Puts the limit back to this iteration's depth after the call, since the root search that
        // may follow works with it.
        engine.state().limit = depth;
        GenerateSuccessors(tables, kRootPly, side);
      }
      if (move.from != 0) {
        // An endgame move replaces whatever the book answered, and starts from an empty answer so
        // that no note or flag of the book's is carried over.
        answer = BookAnswer{};
        answer.found = true;
        answer.from = move.from;
        answer.to = move.to;
        answer.value = move.value;
        answer.depth = kSolvedDepth;
      }
    }
  }
  return answer;
}

// Brings values near a database result to one number, so that DecideMove can test for it by
// equality: 25001 and 29202 become kDatabaseWin, while 25000 and 29203 pass unchanged.
int NormaliseIterationValue(int value) {
  if (value >= kDatabaseBandLow && value <= kDatabaseBandHighWin) return kDatabaseWin;
  if (value >= -kDatabaseBandHighLoss && value <= -kDatabaseBandLow) return -kDatabaseWin;
  return value;
}

bool EndgameCovers(Engine& engine) {
  return engine.endgames().InScope8(engine.tables(), kRootPly) || engine.endgames().InScope16(engine.tables(), kRootPly);
}

// The interrupted iteration counts when its chosen root move was searched
// to the end (the first move always is before any other can replace it).
bool TakeInterrupted(Engine& engine, const IterationResult& interrupted, IterationResult& taken) {
  const RootMoveValues& root = engine.state().root;
  const int index = interrupted.best_index;
  // The range is checked before `complete` is read, because an iteration stopped early may have
  // index 0.
  if (!interrupted.searched || index < 1 || index > kMaxSuccessors || !root.complete[index]) return false;
  taken = interrupted;
  taken.value = NormaliseIterationValue(NormaliseRootValue(root.value[index]));
  return true;
}

void ExtendBudget(Engine& engine, const DecisionRequest& request, const IterationResult& iteration, int depth) {
  SearchState& state = engine.state();
  // A negative remaining time means that no game clock is running, so the budget stays as it was
  // given.
  const bool clock_mode = request.clock_remaining_ms >= 0 && state.clock.limited();
  if (!clock_mode || engine.giveaway()) return;
  TimeExtensions& extensions = engine.extensions;
  // With Black to move a value of +30 becomes -30, which is below -25 and counts as worse. On a
  // budget of 10 s, more than 60 s must be left.
  if (extensions.tripling_available && iteration.value * state.game_side < kWorseScore && depth > kTriplingDepth &&
      kBudgetsInReserve * state.clock.budget_ms < request.clock_remaining_ms) {
    state.clock.budget_ms *= 3;
    // The flag belongs to the engine and not to this decision, so the extension is used up for
    // later moves as well.
    extensions.tripling_available = false;
  }
  // Looks at the next depth: with steps of two it applies once depth 9 is finished. Both
  // extensions can fall in the same call and then make the budget six times as long.
  if (extensions.doubling_available && depth + kDepthStep > kDoublingDepth) {
    state.clock.budget_ms *= 2;
    extensions.doubling_available = false;
  }
}

// The durations of the finished iterations of a decision, for the
// prediction of the next one.
struct IterationTimes {
  std::int64_t previous_ms = -1;
  std::int64_t last_ms = -1;

  void Add(std::int64_t ms) {
    previous_ms = last_ms;
    last_ms = ms;
  }
  std::int64_t PredictNextMs() const {
    double growth = kDefaultGrowth;
    if (previous_ms >= kMeasurableIterationMs && last_ms >= kMeasurableIterationMs)
      growth = std::clamp(static_cast<double>(last_ms) / static_cast<double>(previous_ms), kLeastGrowth, kMostGrowth);
    return static_cast<std::int64_t>(static_cast<double>(last_ms < 1 ? 1 : last_ms) * growth);
  }
};

// Whether the next iteration is worth beginning in the time left.
bool NextIterationFits(const SearchState& state, const IterationTimes& times, std::int64_t elapsed) {
  if (!state.clock.limited() || state.analysis) return true;
  const std::int64_t cut = IterationCutMs(state.clock);
  if (!state.clock.clock_mode()) return elapsed < cut;
  const auto first_move_ms = static_cast<std::int64_t>(kFirstMoveShare * static_cast<double>(times.PredictNextMs()));
  return elapsed + first_move_ms < cut;
}

void ReportIteration(Engine& engine, const IterationResult& iteration) {
  const SearchState& state = engine.state();
  IterationReport report;
  report.depth = iteration.depth;
  report.seldepth = state.seldepth;
  report.value = iteration.value;
  report.nodes = engine.tables().kxod;
  report.elapsed_ms = state.clock.ElapsedMs();
  report.best_index = iteration.best_index;
  report.from = iteration.from;
  report.to = iteration.to;
  // Depth 12 asks for 16 moves. The cap matters for database results, whose reported depth is not
  // one that was searched.
  const int length = iteration.depth + kPvExtraPlies;
  report.pv = PrincipalVariation(engine, iteration.best_index, length < kMaxPvLength ? length : kMaxPvLength);
  engine.display().OnIteration(report);
  RefreshInfoPanel(engine);
  WriteIterationLine(engine, iteration.depth, iteration.best_index, iteration.value);
}

void Record(Engine& engine, const IterationResult& iteration, DecisionResult& result) {
  result.best_index = iteration.best_index;
  result.from = iteration.from;
  result.to = iteration.to;
  result.value = iteration.value;
  result.depth = iteration.depth;
  result.final = iteration.final;
  result.opening_name = iteration.depth == kBookDepth ? iteration.note : std::string();
  // These engine fields carry over: the next iteration's pruning and book test read the scores,
  // and a decision stopped at once falls back on the last score.
  engine.last_score = iteration.value;
  engine.state().pruning_score = iteration.value;
  engine.last_best_index = iteration.best_index;
  engine.shown_from = iteration.from;
  engine.shown_to = iteration.to;
}

}  // namespace

IterationResult SearchIteration(Engine& engine, int depth, int root_moves) {
  WorkerTables& tables = engine.tables();
  SearchState& state = engine.state();
  const int side = state.game_side;
  IterationResult iteration;
  state.limit = depth;

  // Step 2: the game position is already drawn by repetition.
  if (IsRepetition(tables, kRootPly, side, GameScope(engine)).found) {
    GenerateSuccessors(tables, kRootPly, side);
    // The value stays 0 for the draw; as any move will do, the first is played.
    iteration.best_index = 1;
    const MoveSquares squares = SuccessorSquares(engine, kRootPly, 1);
    iteration.from = squares.from;
    iteration.to = squares.to;
    iteration.depth = kSolvedDepth;
    iteration.final = true;
    return iteration;
  }

  // Steps 3 to 5: a database move deeper than this iteration is played as it is.
  const BookAnswer answer = AskDatabases(engine, depth, root_moves);
  // A database move must be deeper than this iteration, or come from a final entry with five
  // pieces or fewer on the board.
  if (answer.found && (answer.depth > depth || (answer.final && PieceCount(tables.position(kRootPly)) < kFewPieces))) {
    const IterationResult database_move = DatabaseMove(engine, answer);
    // A move that could not be matched at the root falls through to the search.
    if (database_move.best_index > 0) return database_move;
  }

  // Steps 6 and 7: the root search.
  const RootResult root = RootSearch(engine, side, depth, -kInfinity, kInfinity);
  iteration.best_index = root.best_index;
  iteration.from = root.from;
  iteration.to = root.to;
  iteration.depth = root.depth;
  iteration.value = NormaliseIterationValue(root.value);
  iteration.searched = true;
  // An unfinished iteration leaves before the rules below and teaches nothing; DecideMove applies
  // them itself if it accepts the move.
  if (root.stopped || root.best_index == 0) {
    iteration.stopped = root.stopped;
    return iteration;
  }

  // Steps 8 to 10.
  ApplyRepetitionRule(engine, iteration);
  // The order counts: learning comes after the repetition rule, so a repeated line is stored as
  // the draw it is.
  Learn(engine, iteration, depth, root_moves);
  ApplyNoReplyRule(engine, iteration);
  return iteration;
}

DecisionResult DecideMove(Engine& engine, const DecisionRequest& request) {
  WorkerTables& tables = engine.tables();
  SearchState& state = engine.state();
  const int side = request.side;
  BeginDecision(engine, request);

  DecisionResult result;
  GenerateSuccessors(tables, kRootPly, side);
  const int move_count = tables.kvs(kRootPly);
  if (move_count == 0) {
    result.value = NoMoveScore(kRootPly, side, engine.variant());
    return result;
  }
  result.has_move = true;
  const bool single_move = move_count == 1 || (move_count == 2 && MovesMeetAgain(engine, side));
  const int root_moves = single_move ? 1 : move_count;
  const DepthPlan plan = PlanDepths(engine, request, single_move);

  bool recorded = false;
  IterationResult interrupted;
  bool interrupted_by_stop = false;
  IterationTimes times;
  for (int depth = plan.start; depth <= plan.max; depth += kDepthStep) {
    state.smallest_leaf_ply = kNoLeafYet;
    state.clock.new_best_move = false;
    const std::int64_t iteration_start = state.clock.ElapsedMs();
    const IterationResult iteration = SearchIteration(engine, depth, root_moves);
    if (iteration.stopped || state.internal_error) {
      interrupted = iteration;
      interrupted_by_stop = true;
      break;
    }
    bool last = iteration.final;
    if (IsProven(iteration.value) || (EndgameCovers(engine) && std::abs(iteration.value) == kDatabaseWin)) last = true;
    Record(engine, iteration, result);
    recorded = true;
    ReportIteration(engine, iteration);
    if (last) break;
    const std::int64_t elapsed = state.clock.ElapsedMs();
    times.Add(elapsed - iteration_start);
    if (std::abs(iteration.value) > kDatabaseWin && depth > kDatabaseWinDepth && !EndgameCovers(engine)) break;
    if (std::abs(iteration.value) > kProvenResult && elapsed > kProvenResultMs) break;
    ExtendBudget(engine, request, iteration, depth);
    if (!NextIterationFits(state, times, elapsed)) break;
  }

  if (interrupted_by_stop) {
    IterationResult taken;
    if (TakeInterrupted(engine, interrupted, taken)) {
      // The move stands, but the iteration did not finish: the figures
      // shown are those of the last one that did (none: depth 0).
      taken.depth = recorded ? result.depth : 0;
      if (recorded) taken.value = result.value;
      ApplyRepetitionRule(engine, taken);
      Learn(engine, taken, taken.depth, root_moves);
      ApplyNoReplyRule(engine, taken);
      Record(engine, taken, result);
      recorded = true;
    } else if (!recorded) {
      // Stopped before any move was searched: the first move of the order.
      GenerateSuccessors(tables, kRootPly, side);
      IterationResult first;
      first.best_index = interrupted.best_index >= 1 && interrupted.best_index <= move_count ? interrupted.best_index : 1;
      const MoveSquares squares = SuccessorSquares(engine, kRootPly, first.best_index);
      first.from = squares.from;
      first.to = squares.to;
      first.value = engine.last_score;
      Record(engine, first, result);
    }
  }

  result.stopped = interrupted_by_stop && !state.timed_out;
  result.internal_error = state.internal_error;
  result.seldepth = state.seldepth;
  result.nodes = tables.kxod;
  result.elapsed_ms = state.clock.ElapsedMs();
  engine.total_nodes += tables.kxod;
  engine.record().AppendEvaluation(result.value);
  // The engine's own time-out must not stop the next decision.
  if (state.timed_out && !state.internal_error) engine.ClearStop();
  return result;
}

std::vector<PvMove> PrincipalVariation(Engine& engine, int best_index, int max_length) {
  WorkerTables& tables = engine.tables();
  int side = engine.state().game_side;
  const RepetitionScope scope = GameScope(engine);
  std::vector<PvMove> line;
  GenerateSuccessors(tables, kRootPly, side);
  int ply = kRootPly;
  int index = best_index;
  // An index of 0, meaning no hint, ends the line, as does a hint outside the current list or a
  // ply without moves.
  while (static_cast<int>(line.size()) < max_length && index >= 1 && index <= tables.kvs(ply)) {
    const MoveSquares squares = SuccessorSquares(engine, ply, index);
    line.push_back({squares.from, squares.to, squares.capture});
    tables.position(ply + 1) = ResultOfSuccessor(tables, ply, index);
    ++ply;
    side = -side;
    // Checked after the move was added, so the move that brings about the repetition is still
    // shown.
    if (IsRepetition(tables, ply, side, scope).found) break;
    GenerateSuccessors(tables, ply, side);
    const int count = tables.kvs(ply);
    index = count == 1 ? 1 : engine.table().Hint(tables.position(ply), side);
  }
  // The following steps use the best index against ply 1, so the root's list is put back before
  // returning.
  GenerateSuccessors(tables, kRootPly, engine.state().game_side);
  return line;
}

}  // namespace velmora
