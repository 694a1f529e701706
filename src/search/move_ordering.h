// The order in which the search tries the moves of a ply, and the guard
// against an order that does not point into the move list.
#pragma once

#include <string_view>

namespace velmora {

class Engine;

// Fills `nsort` of `ply`: the move hint first and the rest in list order.
// Without a hint, among quiet moves, the move whose piece gains most by the
// stage weights is tried first and becomes the hint.
void OrderMoves(Engine& engine, int ply);

// The natural order 1..kvs.
void ResetMoveOrder(Engine& engine, int ply);

// An inner node whose order starts below move 1: writes the XN004_31 lines
// and the position to the protocol, raises the stop flag, lets the window
// breathe for half a second and marks the engine's internal error (the
// program then shuts down). Returns true when the order was broken.
bool CheckInnerMoveOrder(Engine& engine, int ply);

// The root's order pointing beyond its move list. `tag` is "01", "02" or
// "03"; the last resets the order to the natural one instead of stopping.
// Returns true when the order was broken.
bool CheckRootMoveOrder(Engine& engine, std::string_view tag);

}  // namespace velmora
