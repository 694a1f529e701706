// What the search commands of velmora-cli share: the program folder, the
// variant option and how moves and lines are printed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "search/extension_points.h"
#include "search/score.h"

namespace velmora::cli {

// "--home DIR", else $VELMORA_HOME, else the folder of the executable.
std::filesystem::path TakeProgramFolder(Arguments& arguments);

// "--variant normal|giveaway".
Variant TakeVariant(Arguments& arguments);

// "22-18" or "22x15" in numeric notation.
std::string MoveText(const PvMove& move);
std::string LineText(const std::vector<PvMove>& line);

}  // namespace velmora::cli
