#include "shell/command_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

#include "positiondb/startup.h"

namespace velmora {

CommandLineSwitches ReadCommandLine(const std::vector<std::string>& arguments) {
  // The position database reads its own three switches.
  const MaintenanceSwitches database = ReadMaintenanceSwitches(arguments);
  CommandLineSwitches switches{.clean = database.clean, .repair = database.repair, .compact = database.compact};
  for (std::string argument : arguments) {
    // Each argument is a copy, so the caller's list keeps its spelling; tolower needs the unsigned
    // char because negative values are undefined for it.
    std::transform(argument.begin(), argument.end(), argument.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (argument == "/deb") switches.debug = true;
    if (argument == "/fly") switches.fly = true;
  }
  return switches;
}

std::optional<std::filesystem::path> GameFileArgument(const std::vector<std::string>& arguments) {
  constexpr std::array<std::string_view, 4> kGameFileExtensions = {".pdn", ".pgn", ".txt", ".vgm"};
  for (const std::string& argument : arguments) {
    const std::filesystem::path file(argument);
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(kGameFileExtensions.begin(), kGameFileExtensions.end(), extension) == kGameFileExtensions.end())
      continue;
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) return file;
  }
  return std::nullopt;
}

}  // namespace velmora
