#include "cli/common_options.h"

#include <string>

namespace velmora::cli {

StartPosition TakeStartPosition(Arguments& arguments) {
  StartPosition start;
  const std::optional<std::string> fen = arguments.TakeOption("--fen");
  // Without --fen the defaults of StartPosition stand: the initial position with White to move.
  if (!fen) return start;
  const FenResult parsed = fen_to_position(*fen);
  if (!parsed.ok) throw UsageError{"invalid --fen \"" + *fen + "\": " + parsed.error};
  start.position = parsed.position;
  start.side = parsed.side;
  return start;
}

// The default belongs to the caller, as commands may differ in the notation they print.
Notation TakeNotation(Arguments& arguments, Notation fallback) {
  const std::optional<std::string> value = arguments.TakeOption("--notation");
  if (!value) return fallback;
  if (*value == "numeric") return Notation::Numeric;
  if (*value == "chess") return Notation::Chess;
  throw UsageError{"--notation must be numeric or chess, not " + *value};
}

Language TakeLanguage(Arguments& arguments) {
  const std::string code = arguments.TakeOption("--lang").value_or("en");
  const std::optional<Language> language = LanguageFromCode(code);
  if (!language) throw UsageError{"--lang must be en, ru, fr, lt or pt, not " + code};
  return *language;
}

int TakeDepth(Arguments& arguments, int maximum) {
  const std::vector<std::string> rest = arguments.Positionals();
  if (rest.size() != 1) throw UsageError{"expected one DEPTH argument"};
  const long long depth = ParseInteger(rest[0], "DEPTH");
  // The range is tested before the cast, so with a maximum of 20 the text "21" is refused rather
  // than clipped.
  if (depth < 1 || depth > maximum) throw UsageError{"DEPTH must be 1.." + std::to_string(maximum)};
  return static_cast<int>(depth);
}

Level TakeLevel(Arguments& arguments) {
  const std::string name = arguments.TakeOption("--level").value_or("hard");
  if (name == "easy") return Level::Easy;
  if (name == "medium") return Level::Medium;
  if (name == "hard") return Level::Hard;
  throw UsageError{"--level must be easy, medium or hard, not " + name};
}

}  // namespace velmora::cli
