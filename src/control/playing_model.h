// The playing models (analytic, usual, tournament) and levels as the game
// flow applies them: their menus, their clocks and the window caption.
#pragma once

#include "control/game_session.h"

namespace velmora {

// Sets the menus of the model: analytic shows Undo and Repeat move and
// enables the analysis items and "best lines"; usual shows Undo and Repeat
// move and enables only "best lines"; tournament hides Undo and Repeat
// move and disables both. Rebuilds the caption.
void RefreshModelMenus(GameSession& session);

// The model menu items: the clocks follow the model (analytic thinks a
// time per move, usual and tournament play on time for the game).
void ModelCommand(GameSession& session, GameModel model);

// The level menu items.
void LevelCommand(GameSession& session, Level level);

// The main window's caption from the level, the model and the time control.
void RebuildCaption(GameSession& session);

}  // namespace velmora
