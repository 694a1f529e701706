// The engine's score scale. Scores are absolute: positive is good for
// White whoever is to move. A man is worth about 200 and a king about
// 280; finished games score near +-30000, far outside the evaluation.
#pragma once

#include <cstdlib>

#include "rules/position.h"

namespace velmora {

// The search window never leaves these bounds.
inline constexpr int kInfinity = 30000;
// A win or loss proven by the endgame database.
inline constexpr int kDatabaseWin = 29200;
// Beyond this a value is a proven result, whatever the depth it came from.
inline constexpr int kProvenResult = 29000;
// The last-move values the move decision gives when the opponent is left
// without a move.
inline constexpr int kWinNow = 29999;

enum class Variant { Normal, GiveAway };

// Side `side` to move at `ply` has no legal move: a loss for it, more
// extreme nearer the root. In the give-away game running out of moves wins.
inline int NoMoveScore(int ply, int side, Variant variant) {
  const int score = (ply - (kInfinity + 1)) * side;
  return variant == Variant::GiveAway ? -score : score;
}

// Side `side` to move at a leaf has no piece left.
inline int NoPieceScore(int ply, int side, Variant variant) {
  const int score = (ply - kInfinity) * side;
  return variant == Variant::GiveAway ? -score : score;
}

// Written out rather than std::clamp: a window is never inverted, but a
// broken one must not be undefined behaviour.
inline int ClampToWindow(int value, int alpha, int beta) {
  if (value < alpha) return alpha;
  return value > beta ? beta : value;
}

inline bool IsProven(int value) { return std::abs(value) > kProvenResult; }

}  // namespace velmora
