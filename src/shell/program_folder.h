// Where the program keeps its settings, protocol and databases: the
// folder of its executable, or the folder named by VELMORA_HOME.
#pragma once

#include <filesystem>

namespace velmora {

inline constexpr const char* kProgramFolderVariable = "VELMORA_HOME";

// VELMORA_HOME when it is set and not empty, else the executable's
// folder; an empty path (the current folder) when neither is known.
std::filesystem::path program_folder_from(const char* velmora_home, const std::filesystem::path& executable);

// The same for this process.
std::filesystem::path program_folder();

}  // namespace velmora
