// The probe the search and the tools make at a node: the 8-piece database
// inside its scope, else the "16" database inside its scope.
#pragma once

#include "endgame/endgame_files.h"
#include "rules/worker_tables.h"

namespace velmora {

struct EndgameNodeAnswer {
  bool found = false;
  int score = 0;  // absolute, as poisk_end8 or poisk_end16 returned it
};

// The position at (tables, ply) with its moves generated; an "unknown"
// from the "16" file is no answer.
EndgameNodeAnswer ProbeEndgame(EndgameFiles& databases, WorkerTables& tables, int ply, int side);

}  // namespace velmora
