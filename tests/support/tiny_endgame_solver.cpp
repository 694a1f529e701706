/*
 * Solves small endgame classes by sweeping over all their positions until no more wins or losses
 * can be proved; what remains is a draw. Solve first numbers the positions of each class, then
 * links each one to its successors through ChildOf, and finally runs the sweeps, reading
 * successors through ValueOf. Values are always from the view of the side to move, so a successor
 * worth -1 is a win for the side that moved there. Find looks up a finished solution by the same
 * normalising and numbering that Solve used to fill it.
 */
#include "support/tiny_endgame_solver.h"

#include <optional>
#include <stdexcept>

#include "endgame/index_end8.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"
#include "endgame/placements.h"

namespace velmora::testing {
namespace {

// Lies outside the real values -1, 0 and 1, so it cannot be mistaken for a draw while sweeps are
// still running.
constexpr int kUndecided = 2;

}  // namespace

// Matches only counts in stored form, so callers pass the counts that Normalise returns, not those
// of the raw position.
int TinySolution::ClassIndexOf(const PieceCounts& stored) const {
  for (std::size_t i = 0; i < values_.size(); ++i)
    if (values_[i].counts == stored) return static_cast<int>(i);
  return -1;
}

// Returns null for a position outside the solved classes or with one side empty. The pointer leads
// into this solution's own storage and must not outlive it.
const SolvedValue* TinySolution::Find(const Position& position, int side) const {
  const PieceCounts counts = CountPieces(position);
  if (counts.white() == 0 || counts.black() == 0) return nullptr;
  const NormalisedPosition normalised = Normalise(position, side, counts);
  const int c = ClassIndexOf(normalised.counts);
  if (c < 0) return nullptr;
  const std::int64_t n = PositionNumber8(normalised);
  if (n <= 0) return nullptr;
  // Position numbers start at 1 and the vectors at 0, hence n - 1.
  return &values_[static_cast<std::size_t>(c)].values[static_cast<std::size_t>(n - 1)];
}

TinySolution::Child TinySolution::ChildOf(const Position& child, int side) const {
  const PieceCounts counts = CountPieces(child);
  const int own = side == kWhite ? counts.white() : counts.black();
  // A side to move without pieces has lost, or won in giveaway. Such a position belongs to no
  // class, so class index -1 marks it and the value travels in the Child itself.
  if (own == 0) return Child{-1, 0, giveaway_ ? 1 : -1};
  const NormalisedPosition normalised = Normalise(child, side, counts);
  const int c = ClassIndexOf(normalised.counts);
  // The class list must be closed under captures and promotions; a missing class stops the solver
  // here instead of yielding wrong values.
  if (c < 0) throw std::logic_error("solver: a move leaves the solved classes");
  return Child{c, PositionNumber8(normalised) - 1, 0};
}

// Gives nullopt while the child is undecided, which keeps Solve from counting it as either a win
// or a loss.
std::optional<int> TinySolution::ValueOf(const Child& child) const {
  if (child.class_index < 0) return child.terminal_value;
  const int value = values_[static_cast<std::size_t>(child.class_index)].values[static_cast<std::size_t>(child.number)].value;
  if (value == kUndecided) return std::nullopt;
  return value;
}

void TinySolution::ForEach(const std::function<void(const Position&, int, const SolvedValue&)>& visit) const {
  for (const ClassValues& c : values_)
    for (std::size_t g = 0; g < c.positions.size(); ++g) visit(c.positions[g], c.sides[g], c.values[g]);
}

TinySolution TinySolution::Solve(const std::vector<PieceCounts>& classes, bool giveaway) {
  TinySolution solution;
  solution.giveaway_ = giveaway;
  solution.classes_ = classes;
  for (const PieceCounts& counts : classes) {
    ClassValues c;
    c.counts = counts;
    const std::int64_t size = ClassPositionCount8(counts);
    c.positions.resize(static_cast<std::size_t>(size));
    c.sides.resize(static_cast<std::size_t>(size));
    c.values.assign(static_cast<std::size_t>(size), SolvedValue{kUndecided, 0});
    const bool symmetric = IsSymmetric(counts);
    ForEachPlacement(counts, [&](const Position& p) {
      for (int side : {kWhite, kBlack}) {
        // In a symmetric class only White-to-move positions are entered; lookups for either side
        // still go through Normalise.
        if (symmetric && side == kBlack) continue;
        const std::int64_t n = PositionNumber8(Normalise(p, side, counts));
        c.positions[static_cast<std::size_t>(n - 1)] = p;
        c.sides[static_cast<std::size_t>(n - 1)] = static_cast<std::int8_t>(side);
      }
    });
    solution.values_.push_back(std::move(c));
  }

  // The children of every position, found once.
  auto tables = WorkerTables::Create();
  // Built only after the loop above has added every class, because a capture or promotion can lead
  // from one class into any other and ChildOf must find it.
  std::vector<std::vector<std::vector<Child>>> children(solution.values_.size());
  for (std::size_t ci = 0; ci < solution.values_.size(); ++ci) {
    const ClassValues& c = solution.values_[ci];
    children[ci].resize(c.positions.size());
    for (std::size_t g = 0; g < c.positions.size(); ++g) {
      tables->position(1) = c.positions[g];
      GenerateSuccessors(*tables, 1, c.sides[g]);
      for (int i = 1; i <= tables->kvs(1); ++i)
        children[ci][g].push_back(solution.ChildOf(ResultOfSuccessor(*tables, 1, i), -c.sides[g]));
    }
  }

  // Results are written in place, so positions later in the same pass already see them. Each pass
  // but the last decides at least one position, which guarantees an end.
  for (int pass = 1;; ++pass) {
    bool changed = false;
    for (std::size_t ci = 0; ci < solution.values_.size(); ++ci) {
      ClassValues& c = solution.values_[ci];
      for (std::size_t g = 0; g < c.positions.size(); ++g) {
        if (c.values[g].value != kUndecided) continue;
        int result = kUndecided;
        if (children[ci][g].empty()) {
          // No legal move ends the game: a loss for the side to move, or a win in giveaway. These
          // positions are decided in pass 1 and start the chain.
          result = giveaway ? 1 : -1;
        } else {
          bool all_lost = true;
          for (const Child& child : children[ci][g]) {
            const std::optional<int> value = solution.ValueOf(child);
            if (value && *value == -1) {
              result = 1;
              break;
            }
            if (!value || *value != 1) all_lost = false;
          }
          // The first test protects a win: if the very first child is worth -1, the loop breaks
          // with all_lost still true. A loss needs every child known and worth 1 to the opponent.
          if (result == kUndecided && all_lost) result = -1;
        }
        if (result != kUndecided) {
          c.values[g] = SolvedValue{result, pass};
          changed = true;
        }
      }
    }
    if (!changed) break;
  }
  // Neither side can force a result from what is still undecided, so it becomes a draw with 0 in
  // place of a pass number.
  for (ClassValues& c : solution.values_)
    for (SolvedValue& v : c.values)
      if (v.value == kUndecided) v = SolvedValue{0, 0};
  return solution;
}

// Each variant is solved on its first request and then kept for the rest of the program, so the
// returned reference stays valid.
const TinySolution& TinySolution::TwoPieces(bool giveaway) {
  if (giveaway) {
    static const TinySolution reversed = Solve(StoredClassesUpTo(2), true);
    return reversed;
  }
  static const TinySolution normal = Solve(StoredClassesUpTo(2), false);
  return normal;
}

const TinySolution& TinySolution::TwoPiecesAndThreeKings(bool giveaway) {
  auto classes = [] {
    std::vector<PieceCounts> list = StoredClassesUpTo(2);
    // This class has three pieces, so a capture leads into the classes of up to two, which must
    // therefore be in the same list.
    list.push_back(PieceCounts{0, 2, 1, 0});
    return list;
  };
  if (giveaway) {
    static const TinySolution reversed = Solve(classes(), true);
    return reversed;
  }
  static const TinySolution normal = Solve(classes(), false);
  return normal;
}

}  // namespace velmora::testing
