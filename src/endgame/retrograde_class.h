// Retrograde solution of one material class of the 8-piece database: the
// outcome and length of every position, from the classes its captures and
// promotions lead into (already solved) and from its own positions by
// un-making moves, a queue per number of plies.
#pragma once

#include <cstdint>
#include <vector>

#include "endgame/generation_area.h"
#include "endgame/material_class.h"
#include "rules/worker_tables.h"

namespace velmora {

// Solves the class `counts` (stored form) into `area`, which holds its
// blocks; every class a capture or a promotion leads into must be solved
// and held before. Returns the number of positions won or lost.
std::int64_t SolveClass(GenerationArea& area, const PieceCounts& counts, WorkerTables& tables);

}  // namespace velmora
