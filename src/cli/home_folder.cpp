// Finding the program folder of velmora-cli.
#include "cli/home_folder.h"

#include "shell/program_folder.h"

#include <system_error>

namespace velmora::cli {

// Lets --home override program_folder(), falls back to the current directory when the resulting
// path is empty, and throws UsageError unless the folder exists.
std::filesystem::path TakeHome(Arguments& arguments) {
  std::filesystem::path home = program_folder();
  if (const auto option = arguments.TakeOption("--home")) home = *option;
  if (home.empty()) home = std::filesystem::current_path();
  std::error_code error;
  if (!std::filesystem::is_directory(home, error)) throw UsageError{"--home: no such folder: " + home.string()};
  return home;
}

}  // namespace velmora::cli
