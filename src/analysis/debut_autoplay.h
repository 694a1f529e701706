// Debut autoplay: every line of a text file of opening moves is typed into
// a new game, and the engine plays the position reached out against
// itself; the games are written one after another to a PDN file.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>

#include "records/notation.h"
#include <string>
#include <vector>

#include "control/game_session.h"

namespace velmora {

// Moves typed from one line: the first two as squares run together
// ("c3d4" or "2218"), the rest as written ("b2-c3"), ten at most.
inline constexpr int kFreeTypedMoves = 2;
inline constexpr int kMostWrittenMoves = 10;
// Turns of one game before it is cut off.
inline constexpr int kMostAutoplayTurns = 200;

struct AutoplayContext {
  GameSession& session;
  const std::atomic<bool>& stop;
  // The label under the board: " debuts number: n; line" while a line is
  // played, empty (hidden) at the end.
  std::function<void(const std::string&)> show_line;
  // The notation the user chose for the lines; when none is chosen each
  // line's own is recognised from its first move ("c3d4" or "2218").
  std::optional<Notation> lines_notation;
};

struct AutoplayOutcome {
  bool ran = false;  // false: the lines file could not be read (nothing done)
  bool stopped = false;
  int games = 0;
  std::string error;  // the PDN file could not be written
};

// The text the move edit receives for the n-th move (from 0) of a line;
// empty when the word cannot be typed.
std::string TypedDebutMove(const std::string& word, int n);

// The lines played: those before the first empty line.
std::vector<std::string> ReadDebutLines(const std::filesystem::path& file, bool& opened);

// The PDN file beside the lines file: its name with the extension ".pdn".
std::filesystem::path AutoplayPdnFile(const std::filesystem::path& lines_file);

// Plays every line and writes the games to `pdn_file` (created afresh).
// Ends with a new game on the board.
AutoplayOutcome autoplay_debuts(AutoplayContext& context, const std::filesystem::path& lines_file,
                                const std::filesystem::path& pdn_file);

}  // namespace velmora
