// The last resort of the endgame move choice: a depth-first search over
// the move records with database values at its leaves, deepened from
// depth 5 until it finds a win, its time runs out or its depth limit is
// reached.
#pragma once

#include "endgame/endgame_files.h"

namespace velmora {

class Engine;

// The move for the position at `ply` (side to move `side`) whose database
// value is `value`. Its move is returned when it found a win in the
// direction of `value`, or when nothing else was found.
EndgameMoveChoice::Choice FallbackChoice(Engine& engine, EndgameFiles& files, int ply, int side, int value);

}  // namespace velmora
