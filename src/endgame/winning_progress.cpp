// The progress search: iterative deepening over the winner's moves, an
// AND-OR walk in which the winner needs one good move and the defender's
// every reply must fail, with the depths at which positions failed kept.
#include "endgame/winning_progress.h"

#include <unordered_map>
#include <vector>

#include "endgame/endgame_move_choice.h"
#include "endgame/poisk_end8.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

bool IsProgress(const Move& move) { return IsMan(move.code()) || move.captured_count() > 0; }

std::uint64_t PositionKey(const Position& p, int side) {
  std::uint64_t key = side > 0 ? 0x51AFD7ED558CCD1DULL : 0x2545F4914F6CDD1DULL;
  for (int sq = 1; sq <= kSquareCount; ++sq) key = (key ^ static_cast<std::uint64_t>(p[sq] + 3)) * 0x100000001B3ULL;
  return key;
}

class ProgressSearch {
 public:
  ProgressSearch(EndgameFiles& files, WorkerTables& tables, int side, const RepetitionScope& scope,
                 const ProgressLimits& limits)
      : files_(files), t_(tables), s_(side), scope_(scope), limits_(limits) {}

  // The winner to move at `ply`: can progress be forced within `depth` of
  // its moves? Only move `only` is tried when it is not 0.
  bool Winner(int ply, int depth, int only = 0);
  bool exhausted() const { return exhausted_; }

 private:
  bool Defender(int ply, int depth);
  // The position at `ply`, the defender to move, its moves listed: won
  // for the winner?
  bool WonForWinner(int ply);
  bool OutOfNodes();

  EndgameFiles& files_;
  WorkerTables& t_;
  const int s_;
  const RepetitionScope& scope_;
  const ProgressLimits& limits_;
  // The largest depth at which the winner failed from a position.
  std::unordered_map<std::uint64_t, int> failed_;
  long long nodes_ = 0;
  bool exhausted_ = false;
};

bool ProgressSearch::OutOfNodes() {
  if (exhausted_) return true;
  if (++nodes_ > limits_.max_nodes || (nodes_ % 1024 == 0 && limits_.stop && limits_.stop())) exhausted_ = true;
  return exhausted_;
}

bool ProgressSearch::WonForWinner(int ply) {
  const Probe8Result probe = poisk_end8(files_, t_, ply, -s_);
  return probe.answered && probe.score * s_ > 0;
}

bool ProgressSearch::Winner(int ply, int depth, int only) {
  if (depth <= 0 || ply + 3 >= kListPlies || OutOfNodes()) return false;
  const std::uint64_t key = PositionKey(t_.position(ply), s_);
  if (only == 0) {
    const auto failed = failed_.find(key);
    if (failed != failed_.end() && failed->second >= depth) return false;
  }
  t_.position(ply)[0] = kBorder;
  GenerateMoveRecords(t_, ply, s_);
  const int moves = t_.kvs(ply);
  for (int m = only == 0 ? 1 : only; m <= (only == 0 ? moves : only); ++m) {
    t_.position(ply + 1)[0] = kBorder;
    MakeMoveRecord(t_, ply, m);
    if (IsEarlierPosition(t_, ply + 1, -s_, scope_)) continue;
    t_.position(ply + 1)[0] = kBorder;
    GenerateMoveRecords(t_, ply + 1, -s_);
    if (!WonForWinner(ply + 1)) continue;
    // The walk below uses the plies above this one only: the list of
    // this ply stays as it is.
    if (IsProgress(t_.record(ply, m)) || t_.kvs(ply + 1) == 0 || Defender(ply + 1, depth)) return true;
  }
  if (only == 0 && !exhausted_) failed_[key] = depth;
  return false;
}

bool ProgressSearch::Defender(int ply, int depth) {
  for (int r = 1; r <= t_.kvs(ply); ++r) {
    if (IsProgress(t_.record(ply, r))) continue;
    t_.position(ply + 1)[0] = kBorder;
    MakeMoveRecord(t_, ply, r);
    if (!Winner(ply + 1, depth - 1)) return false;
  }
  return true;
}

// Ranks the moves that force progress equally soon.
struct Preference {
  int captured = 0;
  bool crowns = false;
  int replies = 0;
  bool Beats(const Preference& other) const {
    if (captured != other.captured) return captured > other.captured;
    if (crowns != other.crowns) return crowns;
    return replies < other.replies;
  }
};

Preference PreferenceOf(WorkerTables& t, int ply, int m, int side) {
  const Move& move = t.record(ply, m);
  t.position(ply + 1)[0] = kBorder;
  MakeMoveRecord(t, ply, m);
  Preference p;
  p.captured = move.captured_count();
  p.crowns = IsMan(move.code()) && IsKing(t.position(ply + 1)[move.to()]);
  GenerateMoveRecords(t, ply + 1, -side);
  p.replies = t.kvs(ply + 1);
  return p;
}

}  // namespace

std::optional<int> FindProgressMove(EndgameFiles& files, WorkerTables& t, int ply, int side,
                                    const RepetitionScope& scope, const ProgressLimits& limits) {
  ProgressSearch search(files, t, side, scope, limits);
  t.position(ply)[0] = kBorder;
  GenerateMoveRecords(t, ply, side);
  const int moves = t.kvs(ply);
  for (int depth = 1; depth <= limits.max_depth && !search.exhausted(); ++depth) {
    std::optional<int> chosen;
    Preference best;
    for (int m = 1; m <= moves; ++m) {
      if (!search.Winner(ply, depth, m)) continue;
      const Preference p = PreferenceOf(t, ply, m, side);
      if (!chosen || p.Beats(best)) chosen = m, best = p;
    }
    if (chosen) return chosen;
  }
  return std::nullopt;
}

}  // namespace velmora
