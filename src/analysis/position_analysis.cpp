/*
 * Judges one position by letting the engine play it out against itself in rounds and watching
 * whether the first decision settles. A round searches and plays move after move until its length,
 * a database or too many strayed scores end it; only the first decision gives its result and
 * depth. The rounds are kept, and the last one shapes the tolerances and planned depth of the
 * next. Planning, playing and the end test run in that order, sharing the object's state. A start
 * position the endgame databases already answer for gets no rounds.
 */
#include "analysis/position_analysis.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>

#include "analysis/analysis_board.h"
#include "rules/move_generation.h"
#include "search/score.h"

namespace velmora {

namespace {

constexpr int kEndgamesPositionText = 1395;  // "Endgames position."
constexpr int kMiddleTitle = 1010;           // "Middle position  analysis"
constexpr int kLongTitle = 1015;             // "Long position  analysis"
constexpr int kOpeningDepth = 100;
constexpr int kSolvedDepth = 99;
constexpr int kFirstRoundDepth = 19;
constexpr int kDeepeningLimit = 39;
constexpr std::int64_t kQuickRoundMs = 7000;
constexpr int kLargeFirstScore = 500;
constexpr int kMostMisses = 14;
constexpr int kMostDrift = 48;
constexpr int kDrawDrift = 6;
constexpr int kMost16Answers = 4;
constexpr int kSettledRounds = 6;
constexpr int kFirstSettledRound = 16;
constexpr int kSettledScore = 2000;
constexpr int kKeyDepthWeight = 30000;

// The 8-piece and the large-material databases as the engine sees them.
struct DatabaseView {
  bool in_scope8 = false;
  bool answered16 = false;  // the large-material database knows the result
};

DatabaseView view_of(Engine& engine, const Position& position, int side) {
  // Overwrites ply 1 of the engine's tables. The moves are generated before the databases are
  // asked, and the large one is asked only when the 8-piece one does not apply, so the two flags
  // are never both set.
  WorkerTables& tables = engine.tables();
  tables.position(1) = position;
  tables.position(1)[0] = kBorder;
  tables.SetSideToMove(1, side);
  GenerateSuccessors(tables, 1, side);
  DatabaseView view;
  view.in_scope8 = engine.endgames().InScope8(tables, 1);
  if (!view.in_scope8 && engine.endgames().InScope16(tables, 1))
    view.answered16 = engine.endgames().ProbeValue(engine, 1, side).found;
  return view;
}

int piece_count(const Position& position) { return position.CountPieces(kWhite) + position.CountPieces(kBlack); }

struct RoundPlan {
  int number = 0;
  int depth = kFirstRoundDepth;
  int d1 = 0;
  int d2 = 0;
};

class PositionAnalysisRun {
 public:
  PositionAnalysisRun(AnalysisContext& context, const Position& position, int side,
                      const PositionAnalysisOptions& options)
      : context_(context), start_(position), side_(side), options_(options),
        random_(context.seed != 0 ? context.seed : std::random_device{}()) {}

  PositionAnalysisResult Run();

 private:
  void LogParameters();
  RoundPlan PlanRound(int number);
  PositionAnalysisRound PlayRound(const RoundPlan& plan);
  bool AnalysisEnds(const PositionAnalysisResult& result) const;
  void PlayOutRootMoves();
  int Random(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  std::int64_t MoveTime() const { return std::max(context_.limits.movetime_ms, options_.least_move_ms); }
  void Log(const std::string& line) { context_.protocol.WriteLine(line); }

  AnalysisContext& context_;
  const Position start_;
  const int side_;
  const PositionAnalysisOptions options_;
  // A seed other than 0 makes the draws repeatable as long as their number and order stay the
  // same; 0 takes a new seed from the system.
  std::mt19937 random_;
  AnalysisBoard board_;
  PositionAnalysisParameters parameters_;
  std::vector<PositionAnalysisRound> rounds_;
  std::int64_t previous_round_ms_ = 0;
};

void PositionAnalysisRun::LogParameters() {
  Log(context_.Text(options_.mode == PositionAnalysisMode::Middle ? kMiddleTitle : kLongTitle));
  Log(" d1=" + std::to_string(parameters_.d1) + " d2=" + std::to_string(parameters_.d2) +
      " nk=" + std::to_string(parameters_.nk) + " n_fin=" + std::to_string(parameters_.n_fin));
  Log(">----------------------------------" + std::to_string(parameters_.nk / 2) +
      "------------------------------------------------>");
}

RoundPlan PositionAnalysisRun::PlanRound(int number) {
  RoundPlan plan;
  plan.number = number;
  plan.d1 = parameters_.d1;
  plan.d2 = parameters_.d2;
  if (!rounds_.empty()) {
    const PositionAnalysisRound& previous = rounds_.back();
    // Doubling starts from the base parameters, so it does not build up over rounds: a d1 of 50
    // becomes 100 each time the previous result lies beyond 500 either way.
    if (!context_.engine.giveaway() && std::abs(previous.result) > kLargeFirstScore) plan.d1 *= 2, plan.d2 *= 2;
    plan.depth = previous.depth;
    // A previous round of 5 seconds at depth 21 plans depth 23; from depth 40 on, or after 7
    // seconds, the depth stays.
    if (previous_round_ms_ < kQuickRoundMs && previous.depth <= kDeepeningLimit) plan.depth += 2;
  }
  // The tolerances shift a little from round to round: a d1 of 50 ends between 35 and 64, a d2 of
  // 40 between 30 and 49.
  plan.d1 += Random(-15, 14);
  plan.d2 += Random(-10, 9);
  Log("<>------------------------------- " + std::to_string(number) + " " + std::to_string(plan.depth) + " " +
      std::to_string(plan.d1) + " " + std::to_string(plan.d2) + " --------------------------------------------<>");
  return plan;
}

PositionAnalysisRound PositionAnalysisRun::PlayRound(const RoundPlan& plan) {
  PositionAnalysisRound round{plan.number, 0, plan.d1, plan.d2, 0, 0};
  const auto began = std::chrono::steady_clock::now();
  Position position = start_;
  int side = side_;
  int x1 = 0;
  int previous = 0;
  int drift = 0;
  int misses = 0;
  int answers16 = 0;
  while (round.half_moves < parameters_.nk && !context_.stop.Requested()) {
    context_.progress.PumpEvents();
    const DecisionResult decision = DecideForAnalysis(context_, position, side, MoveTime());
    if (!decision.has_move) break;
    const std::optional<AnalysedMove> move = board_.FindMove(position, side, decision.from, decision.to, context_.notation);
    if (!move) break;
    const int x = decision.value;
    ++round.half_moves;
    position = move->after;
    side = -side;
    const DatabaseView view = view_of(context_.engine, position, side);
    if (round.half_moves == 1) {
      x1 = x;
      round.result = x;
      round.depth = decision.depth;
      // Depth 99 or a score of 0 can lead to playing out the root moves but does not end the round
      // by itself; a proven score, opening depth 100 or reaching the 8-piece database does.
      const bool settled = IsProven(x) || decision.depth == kSolvedDepth || x == 0;
      if (settled && view.in_scope8) PlayOutRootMoves();
      if (view.in_scope8 || IsProven(x) || decision.depth == kOpeningDepth) break;
    } else if (round.half_moves > parameters_.n_fin) {
      // Past n_fin half-moves the scores are only logged: the drift and miss counters keep their
      // values and can no longer end the round.
      Log("<<<<<<<<<23 " + std::to_string(round.half_moves) + " " + move->text + " " + std::to_string(x));
    } else {
      const int a = Random(0, 15), b = Random(0, 11), c = Random(0, 11);
      const bool side_has_move = !board_.LegalMoves(position, side, context_.notation).empty();
      const int from_first = std::abs(x - x1);
      // Drawn margins blur the limits: with d1 at 50 and a at 10 the score may lie up to 48 from
      // the first one, and over all draws of a that bound runs from 43 to 58.
      const bool steady = from_first <= plan.d1 - a + 8 && from_first <= plan.d2 - b + 8 &&
                          std::abs(previous - x) <= plan.d2 - c + 8 && side_has_move;
      if (!steady) {
        // Drift counts scores beyond the plain limit unless they are proven, and also an unsteady
        // step into the 8-piece range. Misses use a newly drawn margin, so one score can raise
        // either counter or both.
        if ((from_first > plan.d1 && std::abs(x) < kProvenResult) || view.in_scope8) ++drift;
        if (from_first > plan.d1 - Random(0, 15) + 8) ++misses;
      }
    }
    previous = x;
    if (misses > kMostMisses) break;
    if (drift > kMostDrift) {
      Log("<<<<22 " + std::to_string(round.half_moves) + " drift=" + std::to_string(drift));
      break;
    }
    if (view.in_scope8) {
      Log("<<<<<<<<<<<<<<<<<<END_DB_8<<<<<<" + std::to_string(round.half_moves) + " " + std::to_string(plan.number));
      break;
    }
    if (view.answered16) {
      Log("<<<<<<<<<<<<<<<<<<END_DB_AI<<<<<<" + std::to_string(round.half_moves) + " " + std::to_string(plan.number));
      // The count is not reset between answers, so the fourth one ends the round even if they were
      // not consecutive.
      if (++answers16 >= kMost16Answers) break;
    }
  }
  previous_round_ms_ =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
  return round;
}

// After a decisive first decision the root moves are played out with
// their forced replies, and the databases' answers for them are logged.
void PositionAnalysisRun::PlayOutRootMoves() {
  for (const AnalysedMove& move : board_.LegalMoves(start_, side_, context_.notation)) {
    Position reached = move.after;
    int side = -side_;
    for (;;) {
      const std::vector<AnalysedMove> replies = board_.LegalMoves(reached, side, context_.notation);
      // Forced replies are followed until a side has a choice or no move, and the databases are
      // asked only about the position reached there.
      if (replies.size() != 1) break;
      reached = replies.front().after;
      side = -side;
    }
    const DatabaseView view = view_of(context_.engine, reached, side);
    if (view.in_scope8) Log("<<<<<<<<<<<<<<<<<<DB8-<<<<<<" + move.text);
    if (view.answered16) Log("<<<<<<<<<<<<<<<<<<DB_AI-<<<<<<" + move.text);
  }
}

bool PositionAnalysisRun::AnalysisEnds(const PositionAnalysisResult& result) const {
  const int played = static_cast<int>(rounds_.size());
  // A proven score ends the analysis only from the second round on. Otherwise at least 16 rounds
  // are needed, so the look back over the last six never reaches before the first.
  if (played >= 2 && IsProven(result.result)) return true;
  if (played < kFirstSettledRound) return false;
  // Joins depth and score in one number so that both must repeat: depth 21 with score 14 gives
  // 630014, depth 22 with the same score 660014.
  const auto key = [](const PositionAnalysisRound& round) {
    return static_cast<long long>(kKeyDepthWeight) * round.depth + round.result;
  };
  const long long last_key = key(rounds_.back());
  if (std::abs(rounds_.back().result) >= kSettledScore) return false;
  for (int i = played - kSettledRounds; i < played; ++i)
    if (key(rounds_[static_cast<std::size_t>(i)]) != last_key) return false;
  return true;
}

PositionAnalysisResult PositionAnalysisRun::Run() {
  AnalysisEngineGuard guard(context_);
  PositionAnalysisResult result;
  const DatabaseView view = view_of(context_.engine, start_, side_);
  if (view.in_scope8 || view.answered16) {
    result.endgame_position = true;
    context_.progress.ShowProgress(context_.Text(kEndgamesPositionText));
    return result;
  }
  parameters_ = position_analysis_parameters(piece_count(start_), options_.mode, context_.engine.giveaway());
  LogParameters();
  context_.progress.ShowProgress(
      context_.Text(options_.mode == PositionAnalysisMode::Middle ? kMiddleTitle : kLongTitle));
  for (int number = 1; number <= options_.most_rounds; ++number) {
    if (context_.stop.Requested()) break;
    const RoundPlan plan = PlanRound(number);
    const PositionAnalysisRound round = PlayRound(plan);
    // An empty round is not stored, so the end test always finds a last round with a first
    // decision in it.
    if (round.half_moves == 0) break;  // no move to play, or stopped before the first
    rounds_.push_back(round);
    result.result = round.result;
    context_.progress.OnRound(position_analysis_round_line(round));
    if (AnalysisEnds(result)) break;
  }
  result.rounds = rounds_;
  result.stopped = context_.stop.Requested();
  return result;
}

}  // namespace

PositionAnalysisParameters position_analysis_parameters(int pieces, PositionAnalysisMode mode, bool giveaway) {
  PositionAnalysisParameters p;
  if (pieces < 12) p = {76, 60, 40, 0};
  else if (pieces <= 15) p = {86, 50, 25, 0};
  else if (pieces <= 19) p = {98, 50, 25, 0};
  else if (pieces <= 23) p = {74, 40, 25, 0};
  else p = {74, 35, 20, 0};
  p.n_fin = 75;
  if (mode == PositionAnalysisMode::Middle) {
    p.nk /= 3;
    p.d1 -= 10;
    p.d2 -= 7;
  }
  // Added after the division, so it is not cut to a third: an nk of 74 in Middle mode becomes 24
  // and then 49, and with giveaway 73.
  p.nk += 25;
  if (giveaway) {
    p.d1 *= 20;
    p.d2 *= 20;
    p.nk = p.nk * 3 / 2;
  }
  if (mode == PositionAnalysisMode::Long) {
    // Comes after the giveaway factor, so both apply: a d1 of 35 gives 52 in Long mode, since the
    // half is dropped, and 1050 with giveaway.
    p.n_fin *= 2;
    p.d1 = p.d1 * 3 / 2;
    p.d2 = p.d2 * 3 / 2;
  }
  return p;
}

PositionAnalysisResult position_analysis(AnalysisContext& context, const Position& position, int side,
                                         const PositionAnalysisOptions& options) {
  PositionAnalysisRun run(context, position, side, options);
  return run.Run();
}

std::string position_analysis_round_line(const PositionAnalysisRound& round) {
  return std::to_string(round.number) + " " + std::to_string(round.depth) + " " + std::to_string(round.d1) + " " +
         std::to_string(round.d2) + " " + std::to_string(round.result);
}

}  // namespace velmora
