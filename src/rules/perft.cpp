/*
 * Counts move-tree leaves by recursion, either with one generator or with both compared at each
 * node. Each level generates its list at its own ply and writes children to ply + 1, so a parent's
 * list survives while its subtree is walked. A node without moves above the last level adds
 * nothing.
 */
#include "rules/perft.h"

#include <algorithm>
#include <array>

#include "rules/move_execution.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

// A capture taken in another order can produce the same position twice;
// quiet entries never repeat.
bool RepeatsEarlierEntry(const WorkerTables& tables, int ply, int index) {
  if (tables.count(ply).capture_count == 0) return false;
  const Position& entry = tables.successor(ply, index);
  // Only squares are compared, since the bytes behind them list captures and may differ. If
  // entries 2 and 5 match, 2 is counted and 5 skipped.
  for (int j = 1; j < index; ++j)
    if (tables.successor(ply, j).SameSquares(entry)) return true;
  return false;
}

std::uint64_t PerftSuccessors(WorkerTables& tables, int ply, int side, int depth) {
  GenerateSuccessors(tables, ply, side);
  const int n = tables.kvs(ply);
  std::uint64_t leaves = 0;
  for (int i = 1; i <= n; ++i) {
    if (RepeatsEarlierEntry(tables, ply, i)) continue;
    if (depth == 1) {
      ++leaves;
      continue;
    }
    MakeSuccessor(tables, ply, i);
    leaves += PerftSuccessors(tables, ply + 1, -side, depth - 1);
  }
  return leaves;
}

std::uint64_t PerftRecords(WorkerTables& tables, int ply, int side, int depth) {
  GenerateMoveRecords(tables, ply, side);
  const int n = tables.kvs(ply);
  // The record generator has already merged equal moves, so the list length is the leaf count and
  // no move need be made.
  if (depth == 1) return static_cast<std::uint64_t>(n);
  std::uint64_t leaves = 0;
  for (int i = 1; i <= n; ++i) {
    MakeMoveRecord(tables, ply, i);
    leaves += PerftRecords(tables, ply + 1, -side, depth - 1);
  }
  return leaves;
}

using SquareSet = std::array<BoardSquares, kMaxSuccessors>;

// Walks the tree in successor form after comparing both forms at each node. The two square arrays
// are shared by all levels, which works because FormsAgree is done with them before Count goes
// deeper.
class CheckedPerft {
 public:
  CheckedPerft(WorkerTables& tables, PerftMismatch* mismatch) : tables_(tables), mismatch_(mismatch) {}

  std::uint64_t Count(int ply, int side, int depth) {
    if (!FormsAgree(ply, side)) return 0;
    const int n = tables_.kvs(ply);
    std::uint64_t leaves = 0;
    // A mismatch deeper down sets failed_, which ends the loops of all callers too, so the
    // returned count is then partial.
    for (int i = 1; i <= n && !failed_; ++i) {
      if (RepeatsEarlierEntry(tables_, ply, i)) continue;
      if (depth == 1) {
        ++leaves;
        continue;
      }
      MakeSuccessor(tables_, ply, i);
      leaves += Count(ply + 1, -side, depth - 1);
    }
    return leaves;
  }

 private:
  // Generates both forms of the ply (successors last, so that the list is
  // left in successor form for the walk) and compares their positions.
  bool FormsAgree(int ply, int side) {
    GenerateMoveRecords(tables_, ply, side);
    int record_moves = tables_.kvs(ply);
    for (int i = 1; i <= record_moves; ++i) {
      // Uses ply + 1 as scratch space, and must run before GenerateSuccessors replaces the list
      // and counts it reads.
      MakeMoveRecord(tables_, ply, i);
      from_records_[i - 1] = tables_.position(ply + 1).Squares();
    }
    GenerateSuccessors(tables_, ply, side);
    int successor_moves = 0;
    for (int i = 1; i <= tables_.kvs(ply); ++i) {
      if (RepeatsEarlierEntry(tables_, ply, i)) continue;
      from_successors_[successor_moves++] = ResultOfSuccessor(tables_, ply, i).Squares();
    }
    // The generators may list moves in different orders, so both sides are sorted before comparing
    // element by element.
    std::sort(from_records_.begin(), from_records_.begin() + record_moves);
    std::sort(from_successors_.begin(), from_successors_.begin() + successor_moves);
    // The size test comes first because entries past the filled part are left over from other
    // nodes.
    const bool agree = record_moves == successor_moves &&
                       std::equal(from_records_.begin(), from_records_.begin() + record_moves, from_successors_.begin());
    if (!agree) {
      failed_ = true;
      if (mismatch_ != nullptr) {
        mismatch_->found = true;
        mismatch_->position = tables_.position(ply);
        mismatch_->side = side;
        mismatch_->successor_moves = successor_moves;
        mismatch_->record_moves = record_moves;
      }
    }
    return agree;
  }

  WorkerTables& tables_;
  PerftMismatch* mismatch_;
  bool failed_ = false;
  SquareSet from_records_{};
  SquareSet from_successors_{};
};

}  // namespace

std::uint64_t Perft(WorkerTables& tables, int ply, int side, int depth, PerftGenerator generator, PerftMismatch* mismatch) {
  // Depth 0 counts the position itself as one leaf. The walks stop only at exactly 1, so smaller
  // depths must not reach them.
  if (depth <= 0) return 1;
  tables.SetSideToMove(ply, side);
  switch (generator) {
    case PerftGenerator::Successors: return PerftSuccessors(tables, ply, side, depth);
    case PerftGenerator::Records: return PerftRecords(tables, ply, side, depth);
    case PerftGenerator::Both: return CheckedPerft(tables, mismatch).Count(ply, side, depth);
  }
  return 0;
}

}  // namespace velmora
