// What velmora-cli says about itself: the help of all commands and of one
// command, the manual page made from the same texts (so that the two
// never disagree), and the version with the program folder.
#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string_view>

namespace velmora::cli {

// A command as the dispatch table names it: its usage lines, the second
// and later ones starting with "  velmora-cli ".
struct CommandUsage {
  std::string_view name;
  std::string_view usage;
};

// One paragraph on what the command does (empty for an unknown name).
std::string_view CommandSummary(std::string_view name);

// "velmora-cli --help": every command with its usage and summary.
void PrintHelp(std::ostream& out, std::span<const CommandUsage> commands);
// "velmora-cli COMMAND --help": the same block for one command.
void PrintCommandHelp(std::ostream& out, const CommandUsage& command);
// The manual page velmora-cli(1) in roff, from the same texts.
void PrintManual(std::ostream& out, std::span<const CommandUsage> commands);
// "velmora-cli 6.55.0.14" and the program folder in use.
void PrintVersion(std::ostream& out, const std::filesystem::path& program_folder);

}  // namespace velmora::cli
