// The fallback search of the endgame move choice.
#include "endgame/endgame_fallback_search.h"

#include <chrono>
#include <cstdlib>

#include "endgame/poisk_end8.h"
#include "endgame/scope.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"
#include "search/engine.h"

namespace velmora {
namespace {

constexpr int kFirstDepth = 5;
constexpr int kLastDepth = 60;
// The depth limit while an analysis or the generator needs the answer
// quickly, and while no clock limits the search.
constexpr int kQuickLastDepth = 8;
// A walk this deep is a fault of the search itself.
constexpr int kDeepestPly = 251;
constexpr int kTimeCheckNodes = 200;
// A long allowance (an hour) gets a progress line per iteration.
constexpr std::int64_t kLongAllowanceMs = 3'600'000;

class FallbackSearch {
 public:
  FallbackSearch(Engine& engine, EndgameFiles& files, int root)
      : engine_(engine), files_(files), t_(engine.tables()), root_(root) {
    const DecisionClock& clock = engine.state().clock;
    half_budget_ms_ = clock.limited() ? clock.budget_ms / 2 : -1;
  }

  // Negamax value for `side` of the position at `ply`.
  int Search(int ply, int side, int depth, int alpha, int beta);
  bool stopped() const { return stopped_; }
  std::uint64_t nodes() const { return nodes_; }
  int best_move = 0;  // record index at the root

 private:
  bool OutOfTime();

  Engine& engine_;
  EndgameFiles& files_;
  WorkerTables& t_;
  const int root_;
  std::int64_t half_budget_ms_ = -1;
  std::uint64_t nodes_ = 0;
  bool stopped_ = false;
};

bool FallbackSearch::OutOfTime() {
  if (++nodes_ % kTimeCheckNodes != 0) return stopped_;
  if (engine_.StopRequested()) stopped_ = true;
  if (half_budget_ms_ >= 0 && engine_.state().clock.ElapsedMs() > half_budget_ms_) stopped_ = true;
  return stopped_;
}

int FallbackSearch::Search(int ply, int side, int depth, int alpha, int beta) {
  if (ply > kDeepestPly) {
    engine_.protocol().WriteLine("!!!!!!!!! ERROR 1120 colxod=" + std::to_string(side));
    engine_.state().internal_error = true;
    engine_.RequestStop();
    stopped_ = true;
    return 0;
  }
  if (OutOfTime()) return 0;
  t_.position(ply)[0] = kBorder;
  GenerateMoveRecords(t_, ply, side);
  const int moves = t_.kvs(ply);
  if (moves == 0) return side * NoMoveScore(ply, side, engine_.variant());
  if (ply > root_ && in_db8(files_, t_, ply)) {
    GenerateSuccessors(t_, ply, side);
    const Probe8Result probe = poisk_end8(files_, t_, ply, side);
    if (probe.answered) return side * probe.score;
    GenerateMoveRecords(t_, ply, side);
  }
  if (depth <= 0) return 0;
  // A forced move is no step of depth.
  const int next_depth = moves == 1 ? depth : depth - 1;
  int best = -kInfinity - 1;
  for (int m = 1; m <= moves; ++m) {
    t_.position(ply + 1)[0] = kBorder;
    MakeMoveRecord(t_, ply, m);
    const int value = -Search(ply + 1, -side, next_depth, -beta, -alpha);
    if (stopped_) return best > -kInfinity - 1 ? best : 0;
    if (value > best) {
      best = value;
      if (ply == root_) best_move = m;
    }
    if (best > alpha) alpha = best;
    if (alpha >= beta) break;
  }
  return best;
}

int ReportedScore(int score) {
  const int magnitude = std::abs(score);
  if (magnitude >= 29002 && magnitude <= 29399) return score > 0 ? kDatabaseWin : -kDatabaseWin;
  return score;
}

}  // namespace

EndgameMoveChoice::Choice FallbackChoice(Engine& engine, EndgameFiles& files, int ply, int side, int value) {
  WorkerTables& t = engine.tables();
  const Position root = t.position(ply);
  const DecisionClock& clock = engine.state().clock;
  const int last_depth = clock.limited() ? kLastDepth : kQuickLastDepth;
  FallbackSearch search(engine, files, ply);
  EndgameMoveChoice::Choice choice;
  int found = 0, score = 0;
  for (int depth = kFirstDepth; depth <= last_depth; ++depth) {
    t.position(ply) = root;
    const int relative = search.Search(ply, side, depth, -kInfinity - 1, kInfinity + 1);
    if (search.stopped() && found != 0) break;
    found = search.best_move;
    score = side * relative;
    if (clock.budget_ms > kLongAllowanceMs && depth >= 8) {
      const std::int64_t elapsed = clock.ElapsedMs();
      const std::string time = elapsed >= 60'000 ? std::to_string(elapsed / 60'000) + "m" : std::to_string(elapsed / 1000) + "s";
      engine.protocol().WriteLine(" deep_inc=" + std::to_string(depth) + " ocen=" + std::to_string(score) +
                                  " time=" + time + " v=" + std::to_string(search.nodes()));
    }
    if (search.stopped() || std::abs(score) > kDatabaseWin) break;
  }
  t.position(ply) = root;
  GenerateMoveRecords(t, ply, side);
  // The rules chose nothing, so the search's move is played whatever it found.
  (void)value;
  if (found == 0 || found > t.kvs(ply)) return choice;
  choice.from = t.record(ply, found).from();
  choice.to = t.record(ply, found).to();
  choice.score = ReportedScore(score);
  return choice;
}

}  // namespace velmora
