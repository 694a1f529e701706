// The playing modes (F5..F8) and the switches of the game menu that
// change who plays or what is played: Autocapture and the give-away game.
#pragma once

#include "control/game_session.h"

namespace velmora {

// The menu handler of a mode: stops the engine and asks the next tick to
// switch. Player - Computer, Computer - Player and Computer - Computer
// take effect at once for the flags; Player - Player when the tick switches.
void ModeCommand(GameSession& session, PlayingMode mode);

// The tick's part: play goes on from the position on the board with the
// new pairing (no new game); the engine moves at once when the side to
// move is now its own.
void RunModeSwitch(GameSession& session, PlayingMode mode);

// The protocol's header line as start-up writes it: the program, its
// switches, the date and the system, without a pairing.
void WriteStartupProtocolHeader(GameSession& session);

// Autocapture: the human's only move is played for him.
void AutocaptureCommand(GameSession& session);

// The give-away toggle: the variant changes for the next start; the
// settings are saved and the program shuts down.
void GiveawayToggle(GameSession& session);

}  // namespace velmora
