/*
 * Merges the database switches found by ReadMaintenanceSwitches with the two matched here, so the
 * same argument list is gone through twice.
 */
#include "shell/command_line.h"

#include <algorithm>
#include <cctype>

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

}  // namespace velmora
