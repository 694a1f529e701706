#include "shell/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#ifndef VELMORA_INSTALL_BINDIR
#error "VELMORA_INSTALL_BINDIR: the build names the install rules' bin folder"
#endif

namespace velmora {

namespace fs = std::filesystem;

namespace {

bool set(const char* variable) { return variable != nullptr && *variable != '\0'; }

bool same_folder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  if (fs::equivalent(a, b, error)) return true;
  return a.lexically_normal() == b.lexically_normal();
}

bool access_says_writable(const fs::path& folder) { return ::access(folder.c_str(), W_OK) == 0; }

}  // namespace

fs::path program_folder_from(const char* velmora_home, const fs::path& executable) {
  if (set(velmora_home)) return velmora_home;
  return executable.parent_path();
}

bool is_installed_copy(const ProgramFolderSources& sources) {
  const fs::path folder = sources.executable.parent_path();
  if (folder.empty()) return false;
  std::error_code error;
  if (fs::exists(folder / kBuildTreeMarker, error)) return false;
  if (!sources.install_bindir.empty() && same_folder(folder, sources.install_bindir)) return true;
  const auto& writable = sources.writable ? sources.writable : access_says_writable;
  return !writable(folder);
}

fs::path user_data_folder(const ProgramFolderSources& sources) {
  if (set(sources.xdg_data_home) && fs::path(sources.xdg_data_home).is_absolute())
    return fs::path(sources.xdg_data_home) / kUserDataFolderName;
  if (set(sources.home)) return fs::path(sources.home) / ".local" / "share" / kUserDataFolderName;
  return {};
}

fs::path program_folder_from(const ProgramFolderSources& sources) {
  if (set(sources.velmora_home) || !is_installed_copy(sources))
    return program_folder_from(sources.velmora_home, sources.executable);
  const fs::path folder = user_data_folder(sources);
  std::error_code error;
  if (folder.empty() || (fs::create_directories(folder, error), !fs::is_directory(folder, error)))
    return sources.executable.parent_path();
  return folder;
}

ProgramFolderSources this_process_folder_sources() {
  ProgramFolderSources sources;
  sources.velmora_home = std::getenv(kProgramFolderVariable);
  sources.xdg_data_home = std::getenv("XDG_DATA_HOME");
  sources.home = std::getenv("HOME");
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error) sources.executable = executable;
  sources.install_bindir = VELMORA_INSTALL_BINDIR;
  return sources;
}

fs::path program_folder() { return program_folder_from(this_process_folder_sources()); }

}  // namespace velmora
