// Retrograde solution of one material class of the 8-piece database: the
// outcome and length of every position, from the classes its captures and
// promotions lead into (already solved) and from its own positions by
// un-making moves, a queue per number of plies.
#pragma once

#include <cstdint>
#include <vector>

#include "endgame/class_table.h"
#include "endgame/distance_file.h"
#include "endgame/material_class.h"
#include "rules/worker_tables.h"

namespace velmora {

// The bytes of the distance file being generated, shared by the workers:
// each writes only its own class and reads only classes already solved.
struct GenerationArea {
  bool giveaway = false;
  ClassLayout layout;
  std::vector<std::int8_t> distance;  // the whole distance file, version word included

  std::int8_t& at(const BlockAddress& a) { return distance[static_cast<std::size_t>(DistanceOffset(a, kFirstDistanceVersionWithBlocks))]; }
  std::int8_t at(const BlockAddress& a) const {
    return distance[static_cast<std::size_t>(DistanceOffset(a, kFirstDistanceVersionWithBlocks))];
  }
};

// Solves the class `counts` (stored form) into `area`; every class a
// capture or a promotion leads into must be solved before. Returns the
// number of positions won or lost.
std::int64_t SolveClass(GenerationArea& area, const PieceCounts& counts, WorkerTables& tables);

}  // namespace velmora
