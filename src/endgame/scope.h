// The two questions the search asks before probing: is the position
// inside the 8-piece database, or inside the "16" database.
#pragma once

#include "endgame/endgame_files.h"
#include "rules/worker_tables.h"

namespace velmora {

// 1..8 pieces, the switch on, an 8-piece base open, and the position's
// material class present in it (a position with one colour missing needs
// no class: the rules decide it).
bool in_db8(const EndgameFiles& databases, const WorkerTables& tables, int ply);
bool in_db8(const EndgameFiles& databases, const Position& position);

// More than 8 and at most max16 pieces, the switch on and a "16" file of a
// version the search may use.
bool in_db16(const EndgameFiles& databases, const WorkerTables& tables, int ply);
bool in_db16(const EndgameFiles& databases, const Position& position);

}  // namespace velmora
