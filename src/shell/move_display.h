// The move display: how a move just played is shown on the board, step by
// step. The piece leaves its square, visits every square it lands on
// between captures, arrives (crowned when it reaches the far row), then
// the captured pieces disappear one by one; each step waits 0.2 s and
// clicks with the move sound, so the eye can follow a long capture.
#pragma once

#include <vector>

#include "rules/position.h"

namespace velmora {

inline constexpr int kMoveDisplayPauseMs = 200;
// A capture route longer than this is shown by its first squares only.
inline constexpr int kMostShownLandings = 50;

// One step: the squares to show, then a wait, then the move sound.
struct MoveDisplayFrame {
  BoardSquares squares{};
  int pause_ms = 0;
  bool sound = false;
};

// A move just played, as the window is told about it.
struct PlayedMove {
  BoardSquares before{};
  int from = 0;
  int to = 0;
  // The captured squares in the order taken.
  std::vector<int> captured;
  // Two humans play each other: no pauses, one click at the end.
  bool two_humans = false;
};

// The squares a capturing piece lands on, in order, from its first landing
// to `to` (which ends the list). Empty for a quiet move, and for a capture
// that cannot be retraced on `before` (the display then shows only the
// start and the end).
std::vector<int> capture_landings(const BoardSquares& before, int from, int to, const std::vector<int>& captured);

// The steps of the move display; the last one shows the position after
// the move.
std::vector<MoveDisplayFrame> move_display_frames(const PlayedMove& move);

}  // namespace velmora
