// Every move that reaches the game from the user goes through the drop
// handler: it finds the legal move from the start to the end square, asks
// which one when several captures share both squares, and ends the human's
// move (recording, pondering hit or miss, the engine's turn).
#pragma once

#include "control/game_session.h"

namespace velmora {

// A piece dragged from display square `from` and dropped on `to`.
void Drop(GameSession& session, int display_from, int display_to);
// The same on board squares: the tick's requested drop, typed moves and
// Autocapture come this way. Returns true when a move was played.
bool DropOnBoard(GameSession& session, int from, int to);

// The end of the human's move `index` of the game's move list (generated
// for the side to move): records it, settles a running ponder search and
// hands the turn on. Also used for a move of the network peer.
void EndOfHumanMove(GameSession& session, int index);

}  // namespace velmora
