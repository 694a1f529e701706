// The short analysis: every legal move of a position with the score of
// the position it leads to, the depth that score is worth and its symbol.
// The database moves window shows the same list for the stored moves.
#pragma once

#include <string>
#include <vector>

#include "analysis/analysis_context.h"

namespace velmora {

struct ShortAnalysisLine {
  int number = 0;    // 1.. in the order of the move list
  std::string move;  // in the context's notation
  int score = 0;     // White's side
  // The depth of the answer plus one; "d" for an opening entry, "e" for a
  // solved position (a pseudo-entry or the endgame databases).
  std::string depth;
  std::string symbol;           // the list form
  std::string protocol_symbol;  // the protocol form
};

struct ShortAnalysisResult {
  std::vector<ShortAnalysisLine> lines;
  bool stopped = false;  // Stop came before every move was scored
};

// Scores every legal move of `side` in `position`. Forced single replies
// are played out (at most four) before the position is asked of the
// position database, the endgame databases, or else the engine with a
// short time. Each line also goes to the protocol.
ShortAnalysisResult short_analysis(AnalysisContext& context, const Position& position, int side);

// "<n> <move> <score> <depth> <symbol>" as velmora-cli prints a line (the
// symbol without its padding).
std::string short_analysis_cli_line(const ShortAnalysisLine& line);
// The line of the window's list and the protocol's line.
std::string short_analysis_list_line(const ShortAnalysisLine& line);
std::string short_analysis_protocol_line(const ShortAnalysisLine& line);

// The time of one engine decision in the short analysis when the
// databases do not answer.
inline constexpr std::int64_t kShortAnalysisMoveMs = 1000;

}  // namespace velmora
