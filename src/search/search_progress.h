// The search's contact with the outside while it runs: the progress
// display that lets the window process its events and enforces the time
// budget, the short score text, and the position dump for error reports.
#pragma once

#include <string>

namespace velmora {

class Engine;

// The search stops this long before the budget runs out, to return its
// move in time.
inline constexpr int kTimeReserveMs = 150;

// Called by the search whenever enough nodes have passed since the last
// call (a few dozen times a second): lets the window process events, stops
// the search once the budget is spent and measures the speed.
void ShowProgress(Engine& engine, int ply);

// The short score text shown during the search: the value, or "!!!!" when
// the side to move at the root wins by force and "xxx" when it loses;
// empty for a finished game.
std::string ScoreText(int value, int root_side);

// Writes the position of `ply` to the protocol, row 8 first.
void DumpPosition(Engine& engine, int ply);

// Lets the window process its events for `milliseconds`.
void WaitPumpingEvents(Engine& engine, int milliseconds);

}  // namespace velmora
