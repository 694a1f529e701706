// games: the games database of the given files, headless.
#include "cli/commands.h"

namespace velmora::cli {

int RunGames(Arguments& arguments) {
  const std::optional<std::string> sub = arguments.TakeLeadingWord();
  if (!sub) throw UsageError{"expected export"};
  if (*sub == "export") return RunGamesExport(arguments);
  throw UsageError{"unknown games command " + *sub};
}

}  // namespace velmora::cli
