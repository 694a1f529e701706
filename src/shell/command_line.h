// The switches of the program's command line: "/s" clean, "/r" repair and
// "/c" compact the position database, "/deb" the developer controls, "/fly"
// the reader that skips games without a set-up position. Compared without
// regard to case, any number in any order; every other argument is ignored.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct CommandLineSwitches {
  bool clean = false;    // "/s": after start-up
  bool repair = false;   // "/r": before the position database is opened
  bool compact = false;  // "/c": during start-up
  bool debug = false;    // "/deb"
  bool fly = false;      // "/fly"
};

// `arguments` without the program's own name.
CommandLineSwitches ReadCommandLine(const std::vector<std::string>& arguments);

// The first argument that names an existing game file (".pdn", ".pgn",
// ".txt" or ".vgm", in any case): what the desktop passes when the user
// opens such a file with the program. It is loaded once start-up is done.
std::optional<std::filesystem::path> GameFileArgument(const std::vector<std::string>& arguments);

}  // namespace velmora
