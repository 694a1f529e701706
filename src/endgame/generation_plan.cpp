// Levels, sizes and the text of a generation plan.
#include "endgame/generation_plan.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "endgame/class_files.h"
#include "endgame/generation_area.h"
#include "endgame/generation_schedule.h"
#include "endgame/material_class.h"
#include "endgame/placements.h"
#include "rules/worker_tables.h"

namespace velmora {
namespace {

// The solver's state, move count and plies bytes per position (its queues
// live in them).
constexpr std::uint64_t kSolverBytesPerPosition = 3;

std::uint64_t Mib(std::uint64_t bytes) { return (bytes + (1u << 20) - 1) >> 20; }

}  // namespace

const PlannedClass* GenerationPlan::find(const PieceCounts& counts) const {
  for (const PlannedClass& c : classes)
    if (c.counts == counts) return &c;
  return nullptr;
}

std::uint64_t GenerationPlan::largest_memory_bytes() const {
  std::uint64_t largest = 0;
  for (const PlannedClass& c : classes) largest = std::max(largest, c.memory_bytes);
  return largest;
}

std::uint64_t GenerationPlan::distance_bytes() const {
  return static_cast<std::uint64_t>(layout.blocks) * static_cast<std::uint64_t>(kDistanceBlockBytes);
}

std::uint64_t ClassMemoryBytes(const PieceCounts& counts, std::int64_t layout_blocks) {
  return static_cast<std::uint64_t>(ClassDistanceBytes(counts)) +
         static_cast<std::uint64_t>(ClassPositionCount8(counts)) * kSolverBytesPerPosition +
         static_cast<std::uint64_t>(layout_blocks) * sizeof(std::int8_t*) + sizeof(WorkerTables);
}

GenerationPlan PlanGeneration(int max_pieces) { return PlanGeneration(StoredClassesUpTo(max_pieces)); }

GenerationPlan PlanGeneration(const std::vector<PieceCounts>& wanted) {
  GenerationPlan plan;
  const std::vector<PieceCounts> order = ClassesWithTheirSources(wanted);
  plan.layout = LayOutClasses(order);
  for (const PieceCounts& counts : order) {
    PlannedClass c;
    c.counts = counts;
    c.positions = ClassPositionCount8(counts);
    c.memory_bytes = ClassMemoryBytes(counts, plan.layout.blocks);
    c.needs = ClassesReachedByOneMove(counts);
    // The order puts every need first, so its level is known already.
    for (const PieceCounts& need : c.needs) {
      const PlannedClass* before = plan.find(need);
      if (before == nullptr) throw std::logic_error("generation plan: a class before what it needs");
      c.level = std::max(c.level, before->level + 1);
      c.mapped_bytes += static_cast<std::uint64_t>(ClassDistanceBytes(need));
    }
    plan.levels = std::max(plan.levels, c.level + 1);
    plan.positions += c.positions;
    plan.classes.push_back(std::move(c));
  }
  return plan;
}

std::string PlanText(const GenerationPlan& plan, int max_pieces, bool giveaway) {
  char line[256];
  std::snprintf(line, sizeof line, "plan max-pieces %d variant %s classes %zu levels %d positions %lld largest-memory-mb %llu distance-mb %llu\n",
                max_pieces, giveaway ? "giveaway" : "normal", plan.classes.size(), plan.levels,
                static_cast<long long>(plan.positions), static_cast<unsigned long long>(Mib(plan.largest_memory_bytes())),
                static_cast<unsigned long long>(Mib(plan.distance_bytes())));
  std::string text = line;
  for (int level = 0; level < plan.levels; ++level)
    for (const PlannedClass& c : plan.classes) {
      if (c.level != level) continue;
      std::string needs;
      for (const PieceCounts& need : c.needs) needs += (needs.empty() ? "" : ",") + ClassName(need);
      std::snprintf(line, sizeof line, "class %s level %d positions %lld memory-mb %llu mapped-mb %llu needs ",
                    ClassName(c.counts).c_str(), c.level, static_cast<long long>(c.positions),
                    static_cast<unsigned long long>(Mib(c.memory_bytes)),
                    static_cast<unsigned long long>(Mib(c.mapped_bytes)));
      text += line + (needs.empty() ? std::string("-") : needs) + "\n";
    }
  return text;
}

}  // namespace velmora
