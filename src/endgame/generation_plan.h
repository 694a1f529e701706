// The plan of a generation by class: every class a run needs in an order
// that respects what each class needs (the classes its captures and
// promotions reach), grouped in levels whose classes can be computed side
// by side, on one machine or on many, with the memory each takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "endgame/class_table.h"
#include "rules/piece_counts.h"

namespace velmora {

struct PlannedClass {
  PieceCounts counts;
  int level = 0;  // 0 for a class that needs none; else one more than its deepest need
  std::int64_t positions = 0;
  std::uint64_t memory_bytes = 0;  // working memory while it is computed
  std::uint64_t mapped_bytes = 0;  // the class files of its needs, mapped read-only
  std::vector<PieceCounts> needs;
};

struct GenerationPlan {
  // In the order of the flat and distance files, which is also an order
  // that respects every need.
  std::vector<PlannedClass> classes;
  ClassLayout layout;
  int levels = 0;
  std::int64_t positions = 0;

  const PlannedClass* find(const PieceCounts& counts) const;
  std::uint64_t largest_memory_bytes() const;
  std::uint64_t distance_bytes() const;  // the assembled distance file
};

// Every stored class up to `max_pieces`.
GenerationPlan PlanGeneration(int max_pieces);
// `wanted` (stored forms) and every class they need.
GenerationPlan PlanGeneration(const std::vector<PieceCounts>& wanted);

// The working memory of one class: its distance bytes, the solver's
// per-position state and queues, the block map of the layout and a
// worker's tables.
std::uint64_t ClassMemoryBytes(const PieceCounts& counts, std::int64_t layout_blocks);

// The plan as text, one class a line, level by level:
//   plan max-pieces 5 variant normal classes 60 levels 9 positions 123 largest-memory-mb 20
//   class 2011 level 3 positions 123 memory-mb 1 mapped-mb 0 needs 2010,1111
std::string PlanText(const GenerationPlan& plan, int max_pieces, bool giveaway);

}  // namespace velmora
