// The names a saved game gives its two sides: the engine's own name for
// the side it played, the player's name for the side the human played.
#pragma once

#include <string>

#include "records/game_header.h"
#include "shell/playing_mode.h"
#include "shell/settings.h"

namespace velmora {

// The settings' player name; else the name of the user logged in; else
// "Player".
std::string player_name(const Settings& settings);

// A side the human plays that still carries the engine's name (every new
// game names both sides so) gets `player`; names a game was read with stay.
void name_human_sides(GameHeader& header, PlayingMode mode, const std::string& player);

}  // namespace velmora
