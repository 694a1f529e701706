// The protocol line a long analysis writes after every finished iteration:
// depth, best move, score, time, node count, speed and the database
// counters, so that an analysis of hours can be followed in the log.
#pragma once

#include <cstdint>
#include <string>

#include "shell/interface_texts.h"

namespace velmora {

class Engine;

// Moves whose budget exceeds an hour are long analyses.
inline constexpr std::int64_t kLongAnalysisBudgetMs = 3'600'000;

struct IterationLineFigures {
  int depth = 0;
  std::string move_text;
  int value = 0;      // absolute
  int root_side = 1;  // for the score text
  std::int64_t elapsed_ms = 0;
  int seldepth = 0;
  std::uint64_t nodes = 0;
  std::uint64_t nodes_per_second = 0;
  bool giveaway = false;  // the give-away game has no pruning margin to show
  int margin = 0;
  std::string endgame_statistics;
  Language language = Language::English;
};

// " deep_inc= 14 c3-d4 ocen=     35 time=     1.250 min  (14- 22)       1,234,567 v=       987654 (150;...)"
std::string IterationProtocolLine(const IterationLineFigures& figures);

// Writes the line for the iteration just finished when the move's budget
// makes it a long analysis.
void WriteIterationLine(Engine& engine, int depth, int best_index, int value);

}  // namespace velmora
