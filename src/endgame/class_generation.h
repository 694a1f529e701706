// Computing one class of a plan: its needs mapped read-only from their
// class files, its own bytes and the solver's arrays in memory, the result
// written as its class file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "endgame/generation_plan.h"
#include "rules/worker_tables.h"

namespace velmora {

// The needs of `c` without a whole class file in the folder.
std::vector<PieceCounts> MissingNeeds(const PlannedClass& c, const std::filesystem::path& class_folder);

struct ClassGenerationResult {
  bool ok = false;
  std::string error;
  std::int64_t decided = 0;  // positions won or lost
};

// Computes the class `c` of `plan` and writes its class file; every need
// must be whole in the folder.
ClassGenerationResult GenerateClass(const GenerationPlan& plan, const PlannedClass& c, bool giveaway,
                                    const std::filesystem::path& class_folder, WorkerTables& tables);

}  // namespace velmora
