// Moving pieces with the mouse: dragging over the board (which squares
// accept a drop, the hints shown when none does) and the click-click way
// of moving, in which two clicks give the start and the end square.
#pragma once

#include "control/game_session.h"

namespace velmora {

// A drag started on display square `start` is over display square `over`
// (repeated while dragging). Returns whether a drop there is accepted.
// `leave` marks the event of the drag leaving a square.
//
// The click-click memory counts the drag events that start on the same
// square: a click yields one event over the clicked square and a further
// one while the button is held, so the second event of a click tries the
// click-click move (a move from the previously clicked square to this one;
// else the only move of the clicked piece; else the only move that ends
// on the clicked square) and leaves it to the next tick as a drop request.
bool DragOver(GameSession& session, int start, int over, bool leave = false);

// A click on a display square as the board produces it: two drag events
// over the square.
void ClickSquare(GameSession& session, int display_square);

// The hints shown when a drop is refused: with one legal move its two
// squares, with several the start squares of all (nothing when the drag
// started on a piece that can move). Board squares, for the display.
std::vector<int> hint_squares(const WorkerTables& tables, int ply, int start);

// The display squares where the piece on display square `start` may end a
// legal move: framed while it is dragged. Empty while the board takes no
// move (the engine's turn, the set-up, a finished game).
std::vector<int> reachable_squares(GameSession& session, int start);

}  // namespace velmora
