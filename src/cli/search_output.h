// What the search commands of velmora-cli share: the program folder, the
// variant option and how moves and lines are printed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "records/notation.h"
#include "search/extension_points.h"
#include "search/score.h"

namespace velmora::cli {

// "--home DIR", else $VELMORA_HOME, else the folder of the executable.
std::filesystem::path TakeProgramFolder(Arguments& arguments);

// "--variant normal|giveaway".
Variant TakeVariant(Arguments& arguments);

// "22-18" or "22x15" in numeric notation, "c3-d4" or "c3:e5" in chess notation.
std::string MoveText(const PvMove& move, Notation notation = Notation::Numeric);
std::string LineText(const std::vector<PvMove>& line, Notation notation = Notation::Numeric);

}  // namespace velmora::cli
