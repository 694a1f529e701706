// Starting play: New game, the set-up of a position and Go, which starts
// play from whatever stands on the board.
#pragma once

#include "control/game_session.h"

namespace velmora {

// New game (F2): stops the engine and the clocks at once and asks the next
// tick for the new game. Ignored while the set-up panel is shown.
void NewGameCommand(GameSession& session);
// The tick's part: an empty record, the standard start, then Go.
void RunNewGame(GameSession& session);

// Go ("&Go" of the set-up panel): checks the position (at most 12 and at
// least one piece a side, else "Incorrect position!" and a new game) and
// starts play from it with the side the check box names.
void Go(GameSession& session);

// Setup position (F3): stops play and asks the next tick for the set-up.
void SetupCommand(GameSession& session);
// The tick's part (also run once at start-up): shows the panel and locks
// the board's drag input.
void RunSetup(GameSession& session);

// The set-up panel's buttons: "clean" empties the board, "standard" puts
// the start position; the check box "whites is beginnig" names the side
// that moves first.
void ClearSetupBoard(GameSession& session);
void StandardSetupBoard(GameSession& session);
void SetWhitesBegin(GameSession& session, bool whites_begin);

// A game read from a file, the clipboard or the games database stands on
// the board: it is looked at, not played on the clock. What the engine
// said about the game before (its forecast, best line and score) goes
// with it; the clock counters stay as the reader left them.
void StartViewingReadGame(GameSession& session);

// White men on 1..12, 13..20 empty, Black men on 21..32.
bool is_standard_start(const Position& position);

}  // namespace velmora
