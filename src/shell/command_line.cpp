#include "shell/command_line.h"

#include <algorithm>
#include <cctype>

namespace velmora {

CommandLineSwitches ReadCommandLine(const std::vector<std::string>& arguments) {
  CommandLineSwitches switches;
  for (std::string argument : arguments) {
    std::transform(argument.begin(), argument.end(), argument.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (argument == "/s") switches.clean = true;
    if (argument == "/r") switches.repair = true;
    if (argument == "/c") switches.compact = true;
    if (argument == "/deb") switches.debug = true;
    if (argument == "/fly") switches.fly = true;
  }
  return switches;
}

}  // namespace velmora
