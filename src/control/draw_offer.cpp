// The engine's answer to a draw offer, and its own offers.
#include "control/draw_offer.h"

#include <cstdlib>

namespace velmora {

namespace {

// A score this large is a won or lost game at the root, not an assessment.
constexpr int kTerminalScore = 29998;
constexpr int kProvenScore = 29000;
constexpr int kClearlyWorse = -100;
constexpr int kManyPieces = 10;
constexpr int kFewPieces = 4;

}  // namespace

bool engine_accepts_draw(const DrawOfferInput& in) {
  // 1. The score of the last search, unless that one ended the game.
  const int score = std::abs(in.last_score) > kTerminalScore ? in.score_before : in.last_score;

  // 2. The endgame databases know the answer.
  if (in.endgame_covered) {
    if (in.endgame_found && std::abs(in.endgame_value) >= kProvenScore) return false;
    return in.legal_moves > 1;
  }

  // 3. The material and the score.
  const int pieces = in.white_pieces + in.black_pieces;
  if (in.last_score == 0 && in.score_before == 0 && in.white_pieces != in.black_pieces) return false;
  const int d = score * in.engine_side;
  if (d < kClearlyWorse) return true;
  if (d > kProvenScore) return false;
  if (pieces >= kManyPieces) return false;
  if (pieces > kFewPieces && d > 0) return false;
  return true;
}

bool engine_offers_draw(int& countdown, bool endgame_covered, bool giveaway, int score) {
  if (!endgame_covered || giveaway || std::abs(score) >= kProvenScore) return false;
  if (--countdown > 0) return false;
  countdown = kDrawOfferInterval;
  return true;
}

}  // namespace velmora
