// Counting the move tree to a fixed depth: the check that both move
// generators agree with each other and with known counts.
#pragma once

#include <cstdint>
#include <string>

#include "rules/worker_tables.h"

namespace velmora {

enum class PerftGenerator { Successors, Records, Both };

struct PerftMismatch {
  bool found = false;
  Position position;   // the first position where the two forms disagree
  int side = kWhite;
  int successor_moves = 0;  // distinct positions in successor form
  int record_moves = 0;     // positions in record form
};

// Counts the leaves of the move tree of depth `depth` below `ply`, the side
// to move being `side`. Moves are counted as distinct moves: successor
// entries of one node that produce the same position count once.
// With PerftGenerator::Both every node is checked: the two forms must give
// the same set of positions; the first disagreement stops the count and is
// reported through `mismatch`.
std::uint64_t Perft(WorkerTables& tables, int ply, int side, int depth, PerftGenerator generator,
                    PerftMismatch* mismatch = nullptr);

}  // namespace velmora
