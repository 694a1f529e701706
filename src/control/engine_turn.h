// The engine's part of the game: its turn, thinking on the human's time
// (pondering) and the Stop command.
#pragma once

#include "control/game_session.h"

namespace velmora {

// The engine's turn (tick step 10): decides the move of the side to move
// within its thinking time, plays and records it, lets the engine offer a
// draw, and arranges what comes next: pondering against a human, the next
// move in Computer - Computer.
void RunEngineTurn(GameSession& session);

// Pondering (tick step 12): the engine plays the human's most likely reply
// on its own board and searches the position after it with no time limit.
// When the human then makes that move the search becomes the engine's
// real one and its move is played as soon as it ends; any other move stops
// it and the engine starts afresh at the next tick.
void RunPondering(GameSession& session);

// Stop (Esc): stops the engine's search during play only when it may think
// long (more than 5 seconds a move, or an hour in the tournament model);
// it then plays the best move found so far.
void StopCommand(GameSession& session);

}  // namespace velmora
