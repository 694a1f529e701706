// The opening entry made from a user's move while the "Add debut " check
// box (`Check_add_debut`) is on: how hand-entered opening lines reach the
// book.
#pragma once

#include <optional>
#include <string>

#include "positiondb/learning.h"

namespace velmora {

// Stores the user's move (from, to) in `position` with `side` to move as an
// opening entry with the evaluation typed in `est` and the opening name
// typed in `e_debut`. Nothing is stored (nullopt) when the position leaves
// no choice or the move is not one of its legal moves. Uses the scratch
// plies of the lookups and lends ply 1 for the write.
std::optional<PutResult> check_add_debut(PositionDatabase& db, WorkerTables& tables, const Position& position, int side,
                                         int from, int to, int est, const std::string& e_debut);

}  // namespace velmora
