// Draw offers: how the engine answers the human's offer, and when it
// offers a draw itself.
#pragma once

namespace velmora {

struct DrawOfferInput {
  int last_score = 0;    // the engine's last search score (absolute)
  int score_before = 0;  // the score it held before that one
  int engine_side = -1;  // +1 White, -1 Black
  int white_pieces = 12;
  int black_pieces = 12;
  // The endgame databases cover the position; then their value decides.
  bool endgame_covered = false;
  bool endgame_found = false;
  int endgame_value = 0;
  int legal_moves = 0;  // of the side to move
};

// The engine accepts when it stands clearly worse, or when few pieces are
// left and it has no advantage; it declines a won position, and with 10
// or more pieces on the board. Inside the endgame databases it declines a
// proven result and accepts otherwise, unless the side to move has only
// one move (then the value may hide a forced line): that declines too.
bool engine_accepts_draw(const DrawOfferInput& input);

// The engine's own offer: inside the endgame databases, outside the
// give-away game and without a proven result, every ninth engine move
// offers a draw. `countdown` starts at 9 for every new game.
inline constexpr int kDrawOfferInterval = 9;
bool engine_offers_draw(int& countdown, bool endgame_covered, bool giveaway, int score);

}  // namespace velmora
