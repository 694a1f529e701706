// The program folder velmora-cli works in: "--home DIR", else the folder
// named by VELMORA_HOME, else the folder of the executable.
#pragma once

#include <filesystem>

#include "cli/arguments.h"

namespace velmora::cli {

std::filesystem::path TakeHome(Arguments& arguments);

}  // namespace velmora::cli
