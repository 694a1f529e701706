// Taking moves back and replaying them (the Undo and Repeat move buttons,
// Left/Right or Delete/Insert). The commands only ask; the 50 ms tick does it.
#pragma once

#include "control/game_session.h"

namespace velmora {

// Undo: stops the engine (its move under way is dropped) and asks the tick
// to take back. The game is no longer counted in the statistics.
void UndoCommand(GameSession& session);
// Repeat move: asks the tick to replay the next recorded half-move.
void RepeatCommand(GameSession& session);

// The tick's undo: against the engine the human gets the move again with
// the position before his last move (the engine's answer, when it made
// one, is taken back too); in Player - Player one half-move. Refused in
// the tournament model and when nothing of the human's can be taken back.
void RunUndo(GameSession& session);
// The tick's repeat: the next half-move of the recorded line, with the
// clocks as they stood then. Refused in the tournament model.
void RunRepeat(GameSession& session);

// Whether a recorded half-move lies ahead of the current position.
bool has_move_ahead(const GameRecord& record);

}  // namespace velmora
