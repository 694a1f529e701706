// The positions of a material class: every placement of its pieces in a
// fixed order, a random placement, and the stored 8-piece classes up to a
// number of pieces.
#pragma once

#include <functional>
#include <random>
#include <vector>

#include "endgame/material_class.h"
#include "rules/position.h"

namespace velmora {

// Every placement of the pieces of `counts` on legal squares: white men on
// 1..28, black men on 5..32, kings anywhere.
void ForEachPlacement(const PieceCounts& counts, const std::function<void(const Position&)>& visit);

// One placement chosen at random.
Position RandomPlacement(const PieceCounts& counts, std::mt19937& random);

// The stored 8-piece classes with at most `max_pieces` pieces.
std::vector<PieceCounts> StoredClassesUpTo(int max_pieces);

}  // namespace velmora
