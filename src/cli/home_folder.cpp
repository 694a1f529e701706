// Finding the program folder of velmora-cli.
#include "cli/home_folder.h"

#include <cstdlib>
#include <system_error>

namespace velmora::cli {

std::filesystem::path TakeHome(Arguments& arguments) {
  std::filesystem::path home;
  if (const auto option = arguments.TakeOption("--home")) {
    home = *option;
  } else if (const char* variable = std::getenv("VELMORA_HOME"); variable != nullptr && *variable != '\0') {
    home = variable;
  } else {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    home = error ? std::filesystem::current_path() : executable.parent_path();
  }
  std::error_code error;
  if (!std::filesystem::is_directory(home, error)) throw UsageError{"--home: no such folder: " + home.string()};
  return home;
}

}  // namespace velmora::cli
