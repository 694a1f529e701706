// Assembling the flat value file, the distance file and their checksum
// file from the class files of a finished plan: the classes are laid one
// after another in the plan's order, as a run in one piece lays them.
#pragma once

#include <filesystem>
#include <string>

#include "endgame/generation_plan.h"

namespace velmora {

struct AssemblyResult {
  bool ok = false;
  std::string error;
  std::filesystem::path flat_file;
  std::filesystem::path distance_file;
};

// The flat file's version byte and the distance file's version word
// (version 4 covers up to six pieces, 7 up to seven).
inline constexpr int kGeneratedFlatVersion = 7;
int GeneratedDistanceVersion(int max_pieces);

// Writes the files of `plan` into `folder`, replacing earlier ones only
// once the new ones are whole. Every class file must be whole.
AssemblyResult AssembleDatabase(const GenerationPlan& plan, bool giveaway, const std::filesystem::path& class_folder,
                                const std::filesystem::path& folder);

}  // namespace velmora
