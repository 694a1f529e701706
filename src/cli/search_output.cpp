/*
 * Takes the program folder and the variant out of the argument list, throwing UsageError on a bad
 * value, and turns moves into text, where LineText joins the results of MoveText with single
 * blanks.
 */
#include "cli/search_output.h"

#include "records/notation.h"
#include "shell/program_folder.h"

namespace velmora::cli {

std::filesystem::path TakeProgramFolder(Arguments& arguments) {
  // Only a folder given with --home is checked for existence; the result of program_folder() is
  // returned as it is.
  if (const std::optional<std::string> home = arguments.TakeOption("--home")) {
    if (!std::filesystem::is_directory(*home)) throw UsageError{"--home: no such folder: " + *home};
    return *home;
  }
  return program_folder();
}

Variant TakeVariant(Arguments& arguments) {
  const std::string name = arguments.TakeOption("--variant").value_or("normal");
  if (name == "normal") return Variant::Normal;
  if (name == "giveaway") return Variant::GiveAway;
  throw UsageError{"--variant must be normal or giveaway, not " + name};
}

std::string MoveText(const PvMove& move, Notation notation) {
  const char separator = move.capture ? CaptureSeparator(notation) : kQuietSeparator;
  return square_text(move.from, notation) + separator + square_text(move.to, notation);
}

std::string LineText(const std::vector<PvMove>& line, Notation notation) {
  std::string text;
  for (const PvMove& move : line) {
    // The blank goes before each move but the first, so the line has none at its end and an empty
    // line gives empty text.
    if (!text.empty()) text += ' ';
    text += MoveText(move, notation);
  }
  return text;
}

}  // namespace velmora::cli
