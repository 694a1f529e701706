// The retrograde solution of a class.
//
// Every position starts with what the moves leaving the class tell
// (captures into smaller classes, promotions into classes with fewer men,
// the end of the game) and a count of its moves inside the class. Then
// the queue of positions decided after d plies is worked off for
// d = 0, 1, 2, ...: a lost position makes each of its predecessors a win
// one ply later; a won one takes one from each predecessor's count, and a
// predecessor whose every move reaches a won position is lost one ply
// after the longest of them. Positions never decided are draws.
//
// The queues are no lists: a queued position carries a mark and its ply
// in its own bytes, and the queue of d plies is found by a scan for them.
// That keeps the solver at three bytes per position besides the distance
// bytes, so the largest 7-piece classes fit one machine; the scans cost
// little next to the move generation, and a count per ply skips the
// plies that hold nothing. The outcome of a position does not depend on
// the order in which the positions of one ply are worked off.
#include "endgame/retrograde_class.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "endgame/distance_bytes.h"
#include "rules/geometry.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

constexpr int kPly = 1;
// Plies are counted exactly up to here; longer games share the last queue.
constexpr int kLastQueue = 255;

// Per-position state bits.
constexpr std::uint8_t kWon = 1;
constexpr std::uint8_t kLost = 2;
constexpr std::uint8_t kCannotLose = 4;  // some move keeps at least a draw
constexpr std::uint8_t kWinQueued = 8;   // `plies` holds the soonest win queued
constexpr std::uint8_t kLossQueued = 16; // `plies` holds the ply of its loss

constexpr std::uint8_t Later(int plies) { return static_cast<std::uint8_t>(std::min(plies, kLastQueue)); }

class ClassSolver {
 public:
  ClassSolver(GenerationArea& area, const PieceCounts& counts, WorkerTables& tables)
      : area_(area), counts_(counts), tables_(tables), first_block_(area.layout.table[ClassKey8(counts)]) {
    const std::int64_t size = ClassPositionCount8(counts);
    state_.assign(static_cast<std::size_t>(size), 0);
    moves_inside_.assign(static_cast<std::size_t>(size), 0);
    plies_.assign(static_cast<std::size_t>(size), 0);
  }

  std::int64_t Solve() {
    for (std::int64_t g = 0; g < static_cast<std::int64_t>(state_.size()); ++g) Start(g);
    for (int d = 0; d <= kLastQueue; ++d) WorkOff(d);
    return decided_;
  }

 private:
  struct Outcome {
    int value = 0;  // for the side to move in the child
    int plies = 0;
  };

  NumberedPosition PositionOf(std::int64_t g) const {
    const std::optional<NumberedPosition> p = PositionOfNumber8(counts_, g + 1);
    if (!p) throw std::logic_error("retrograde: a class position without a placement");
    return *p;
  }

  std::int64_t NumberOf(const Position& p, int side) const {
    return PositionNumber8(Normalise(p, side, counts_)) - 1;
  }

  // A child outside the class: already solved, or the end of the game.
  Outcome SolvedChild(const Position& child, int side) const {
    const PieceCounts c = CountPieces(child);
    if ((side == kWhite ? c.white() : c.black()) == 0) return Outcome{area_.giveaway ? 1 : -1, 0};
    const Index8 index = index_end8(child, side, area_.layout.table);
    if (!index.indexed || !area_.Holds(index.address)) throw std::logic_error("retrograde: a move leads outside the generated classes");
    const std::int8_t byte = area_.at(index.address);
    return Outcome{OutcomeOfDistanceByte(byte), PliesOfDistanceByte(byte, area_.giveaway)};
  }

  void Start(std::int64_t g);
  void WorkOff(int d);
  void Decide(std::int64_t g, int outcome, int plies);
  void QueueWin(std::int64_t g, int plies);
  void QueueLoss(std::int64_t g, int plies);
  template <typename Act>
  void ForEachQueued(std::uint8_t mark, int d, std::int64_t& count, Act act);
  template <typename Visit>
  void ForEachPredecessor(std::int64_t g, Visit visit);

  GenerationArea& area_;
  const PieceCounts counts_;
  WorkerTables& tables_;
  const std::int64_t first_block_;
  std::vector<std::uint8_t> state_;
  std::vector<std::uint8_t> moves_inside_;
  // The soonest win queued, or else the longest solved child won by the
  // opponent outside the class.
  std::vector<std::uint8_t> plies_;
  // Positions queued and not yet decided, per ply.
  std::array<std::int64_t, kLastQueue + 1> wins_{};
  std::array<std::int64_t, kLastQueue + 1> losses_{};
  std::int64_t decided_ = 0;
};

// What the moves leaving the class tell, and the moves staying inside.
void ClassSolver::Start(std::int64_t g) {
  const NumberedPosition p = PositionOf(g);
  tables_.position(kPly) = p.position;
  GenerateSuccessors(tables_, kPly, p.side);
  const MoveCounts& counts = tables_.count(kPly);
  const auto i = static_cast<std::size_t>(g);
  if (counts.kvs == 0) {
    if (area_.giveaway) {
      QueueWin(g, 0);
    } else {
      QueueLoss(g, 0);
    }
    return;
  }
  bool can_win = false;
  bool can_draw = false;
  int soonest_win = kLastQueue;
  int longest_child_win = 0;  // of the opponent, in the child
  int inside = 0;
  for (int m = 1; m <= counts.kvs; ++m) {
    const Position& entry = tables_.successor(kPly, m);
    Position child;
    if (counts.capture_count >= 1) {
      child = entry;
    } else {
      const int from = entry[kCaptureEndByte];
      const int to = entry[kCapturedBytes];
      const int code = entry[kCapturedBytes + 1];
      if (!(IsKing(code) && IsMan(p.position[from]))) {
        ++inside;
        continue;
      }
      child = p.position;
      child[from] = kEmpty;
      child[to] = static_cast<std::int8_t>(code);
    }
    const Outcome outcome = SolvedChild(child, -p.side);
    if (outcome.value < 0) {
      can_win = true;
      soonest_win = std::min(soonest_win, outcome.plies + 1);
    }
    if (outcome.value == 0) can_draw = true;
    if (outcome.value > 0) longest_child_win = std::max(longest_child_win, outcome.plies);
  }
  moves_inside_[i] = static_cast<std::uint8_t>(inside);
  if (can_win) {
    QueueWin(g, soonest_win);
  } else if (can_draw) {
    state_[i] = kCannotLose;
  } else {
    plies_[i] = Later(longest_child_win);
    if (inside == 0) QueueLoss(g, longest_child_win + 1);
  }
}

void ClassSolver::QueueWin(std::int64_t g, int plies) {
  const auto i = static_cast<std::size_t>(g);
  const std::uint8_t at = Later(plies);
  if ((state_[i] & kLossQueued) != 0) throw std::logic_error("retrograde: a position queued as lost is won");
  if ((state_[i] & kWinQueued) != 0) {
    if (plies_[i] <= at) return;
    --wins_[plies_[i]];
  }
  state_[i] |= kCannotLose | kWinQueued;
  plies_[i] = at;
  ++wins_[at];
}

// A position is queued as lost once: when its last move inside the class
// turns out to reach a won position.
void ClassSolver::QueueLoss(std::int64_t g, int plies) {
  const auto i = static_cast<std::size_t>(g);
  const std::uint8_t at = Later(plies);
  state_[i] |= kLossQueued;
  plies_[i] = at;
  ++losses_[at];
}

// The undecided positions carrying `mark` for ply d, while `count` says
// some are left.
template <typename Act>
void ClassSolver::ForEachQueued(std::uint8_t mark, int d, std::int64_t& count, Act act) {
  const std::size_t size = state_.size();
  for (std::size_t i = 0; i < size && count > 0; ++i) {
    if ((state_[i] & (mark | kWon | kLost)) != mark || plies_[i] != d) continue;
    --count;
    act(static_cast<std::int64_t>(i));
  }
}

void ClassSolver::Decide(std::int64_t g, int outcome, int plies) {
  state_[static_cast<std::size_t>(g)] |= outcome > 0 ? kWon : kLost;
  area_.at(AddressInClass8(first_block_, g)) = DistanceByte(outcome, plies);
  ++decided_;
}

// The queues of d plies. Deciding a position queues others only for later
// plies, but for the last queue, which takes what its own positions decide
// and so is worked off until empty.
void ClassSolver::WorkOff(int d) {
  const int next = d + 1;
  auto& losses = losses_[static_cast<std::size_t>(d)];
  auto& wins = wins_[static_cast<std::size_t>(d)];
  while (losses > 0 || wins > 0) {
    ForEachQueued(kLossQueued, d, losses, [&](std::int64_t g) {
      Decide(g, -1, d);
      ForEachPredecessor(g, [&](std::int64_t q) {
        if ((state_[static_cast<std::size_t>(q)] & (kWon | kLost)) == 0) QueueWin(q, next);
      });
    });
    ForEachQueued(kWinQueued, d, wins, [&](std::int64_t g) {
      Decide(g, 1, d);
      ForEachPredecessor(g, [&](std::int64_t q) {
        const auto i = static_cast<std::size_t>(q);
        if ((state_[i] & (kWon | kLost | kCannotLose)) != 0) return;
        if (moves_inside_[i] == 0) throw std::logic_error("retrograde: more predecessors than moves");
        if (--moves_inside_[i] == 0) QueueLoss(q, std::max<int>(d, plies_[i]) + 1);
      });
    });
  }
}

// The positions of the class from which the side that just moved reached
// position g by a move inside the class: a quiet move of a king or a man
// that did not crown, made where that side had no capture.
template <typename Visit>
void ClassSolver::ForEachPredecessor(std::int64_t g, Visit visit) {
  const NumberedPosition p = PositionOf(g);
  const int mover = -p.side;
  Position before = p.position;
  for (int to = 1; to <= kSquareCount; ++to) {
    const int code = p.position[to];
    if (!BelongsTo(code, mover)) continue;
    const bool king = IsKing(code);
    for (int d = 1; d <= 4; ++d) {
      // A man came from behind: White's men move up (directions 1 and 2).
      if (!king && (mover == kWhite) != (d == kDownRight || d == kDownLeft)) continue;
      for (int from = Neighbour[to][d]; from != 0 && p.position[from] == kEmpty; from = Neighbour[from][d]) {
        before[to] = kEmpty;
        before[from] = static_cast<std::int8_t>(code);
        if (!HasCapture(before, mover)) visit(NumberOf(before, mover));
        before[from] = kEmpty;
        before[to] = static_cast<std::int8_t>(code);
        if (!king) break;
      }
    }
  }
}

}  // namespace

std::int64_t SolveClass(GenerationArea& area, const PieceCounts& counts, WorkerTables& tables) {
  if (ClassPositionCount8(counts) > std::int64_t{UINT32_MAX}) throw std::logic_error("retrograde: class too large");
  ClassSolver solver(area, counts, tables);
  return solver.Solve();
}

}  // namespace velmora
