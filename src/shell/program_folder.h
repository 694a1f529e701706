// Where the program keeps its settings, protocol and databases: the
// folder named by VELMORA_HOME; else, for an installed copy, the user's
// data folder ($XDG_DATA_HOME/velmora, normally ~/.local/share/velmora);
// else the folder of its executable (a build tree or a copy unpacked into
// a folder of its own).
#pragma once

#include <filesystem>
#include <functional>

namespace velmora {

inline constexpr const char* kProgramFolderVariable = "VELMORA_HOME";
// The folder of the user's data folder that belongs to the program.
inline constexpr const char* kUserDataFolderName = "velmora";
// CMake leaves its cache at the top of every build tree, where both
// executables are built: its presence says "run from the build tree".
inline constexpr const char* kBuildTreeMarker = "CMakeCache.txt";

// VELMORA_HOME when it is set and not empty, else the executable's
// folder; an empty path (the current folder) when neither is known.
std::filesystem::path program_folder_from(const char* velmora_home, const std::filesystem::path& executable);

// What decides the folder, gathered once so that tests can set each part.
struct ProgramFolderSources {
  const char* velmora_home = nullptr;   // $VELMORA_HOME
  const char* xdg_data_home = nullptr;  // $XDG_DATA_HOME
  const char* home = nullptr;           // $HOME
  std::filesystem::path executable;     // empty when unknown
  // The bin folder the install rules put the executables in.
  std::filesystem::path install_bindir;
  // Whether the process may write into a folder (access(2) by default).
  std::function<bool(const std::filesystem::path&)> writable;
};

// An installed copy: not in a build tree, and either in the install bin
// folder or in a folder the user cannot write (root can write almost
// anywhere, so the bin folder is the test that holds for root).
bool is_installed_copy(const ProgramFolderSources& sources);

// $XDG_DATA_HOME/velmora when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/velmora; empty when neither is known.
std::filesystem::path user_data_folder(const ProgramFolderSources& sources);

// The folder of the rules above; an installed copy's folder is created
// when missing (its first start). Falls back on the executable's folder
// when the user's data folder is unknown or cannot be made.
std::filesystem::path program_folder_from(const ProgramFolderSources& sources);

// The sources of this process.
ProgramFolderSources this_process_folder_sources();

// The same for this process.
std::filesystem::path program_folder();

}  // namespace velmora
