// The score of the game as every view shows it: the value of the engine's
// last decided move and, for a proven result, the moves to its end. The
// forecast label, the information panel, the short score text and the best
// lines all read it from here, so they never disagree.
#pragma once

#include <string>

#include "control/game_session.h"
#include "search/info_panel.h"
#include "search/search_progress.h"

namespace velmora {

struct GameScore {
  // False before the engine's first decided move of this game, after that
  // move was taken back and after another game was read or set up.
  bool known = false;
  int value = 0;          // absolute: positive is good for White
  int root_side = kWhite;  // the side that decided the move
  int moves_to_end = -1;   // a proven result: its moves to the end; else -1
};

GameScore game_score(const GameSession& session);

// The information panel of the board as it stands, with the game's score.
InfoPanel board_info_panel(const GameSession& session);
// The panel of a position a notation view shows on the board instead of
// the game's: its material and balance, and no score, which belongs to the
// game's own position.
InfoPanel viewed_position_panel(const GameSession& session, const BoardSquares& squares);

// The short score text of the game's score; empty while it is not known.
ScoreLabel board_score_label(const GameSession& session);

}  // namespace velmora
