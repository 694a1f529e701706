/*
 * Keeps the choice of folder apart from the lookups in the environment and Linux's /proc, so that
 * it depends on its two arguments alone.
 */
#include "shell/program_folder.h"

#include <cstdlib>
#include <system_error>

namespace velmora {

std::filesystem::path program_folder_from(const char* velmora_home, const std::filesystem::path& executable) {
  if (velmora_home != nullptr && *velmora_home != '\0') return velmora_home;
  return executable.parent_path();
}

std::filesystem::path program_folder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // A failed link read passes an empty path, whose parent is empty too.
  return program_folder_from(std::getenv(kProgramFolderVariable), error ? std::filesystem::path() : executable);
}

}  // namespace velmora
