// The middle and long position analysis: the engine plays the position
// out against itself again and again, each round a little differently,
// until its first move's score settles. Every decision is learned by the
// position database, so that the rounds deepen what it knows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analysis_context.h"

namespace velmora {

enum class PositionAnalysisMode { Middle = 1, Long = 2 };

// How long a round may run and how far its scores may drift, from the
// number of pieces on the board.
struct PositionAnalysisParameters {
  int nk = 0;     // the most half-moves of one round
  int d1 = 0;     // drift allowed from the round's first score
  int d2 = 0;     // drift allowed between two decisions
  int n_fin = 0;  // half-moves after which decisions are only logged
};

PositionAnalysisParameters position_analysis_parameters(int pieces, PositionAnalysisMode mode, bool giveaway);

struct PositionAnalysisRound {
  int number = 0;
  int depth = 0;   // the depth of its first decision
  int d1 = 0;      // the thresholds it played with
  int d2 = 0;
  int result = 0;  // the score of its first decision
  int half_moves = 0;
};

struct PositionAnalysisOptions {
  PositionAnalysisMode mode = PositionAnalysisMode::Middle;
  int most_rounds = 250;
  // The window gives every decision at least this long; the tools pass 0
  // and think as long as the context's limits say.
  std::int64_t least_move_ms = 10000;
};

struct PositionAnalysisResult {
  // The databases know the position: nothing else was done.
  bool endgame_position = false;
  std::vector<PositionAnalysisRound> rounds;
  int result = 0;  // the last round's
  bool stopped = false;
};

PositionAnalysisResult position_analysis(AnalysisContext& context, const Position& position, int side,
                                         const PositionAnalysisOptions& options);

// "1 19 45 20 -35": number, depth, d1, d2 and result, as velmora-cli prints a round.
std::string position_analysis_round_line(const PositionAnalysisRound& round);

}  // namespace velmora
