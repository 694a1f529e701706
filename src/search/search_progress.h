// The search's contact with the outside while it runs: the progress
// display that lets the window process its events and enforces the time
// budget, the short score text, and the position dump for error reports.
#pragma once

#include <string>

namespace velmora {

class Engine;

// The short score text near the board.
struct ScoreLabel {
  std::string text;
  // Texts shorter than five characters stand a little to the right, so
  // that short numbers do not cling to the label's left edge.
  bool shifted_right = false;
};

// The search stops this long before the budget runs out, to return its
// move in time.
inline constexpr int kTimeReserveMs = 150;

// Called by the search whenever enough nodes have passed since the last
// call (a few dozen times a second): lets the window process events, shows
// the busy cursor, stops the search once the budget is spent, and every
// fourth call measures the speed, refreshes the information panel and
// shows the root move under search.
void ShowProgress(Engine& engine, int ply);

// The short score text shown during the search: the value, or "!!!!" when
// the side to move at the root wins by force and "xxx" when it loses;
// empty for a finished game.
std::string ScoreText(int value, int root_side);

// Called by the search with the value of ply 1 or 2: rewrites the score
// label when the text changed, unless ply 2 has seen a finished game
// (beyond +-29990) or the 16-piece endgame calculation runs, whose values
// would only flicker past.
void ShowScore(Engine& engine, int value);

// Writes the position of `ply` to the protocol, row 8 first.
void DumpPosition(Engine& engine, int ply);

// Lets the window process its events for `milliseconds`.
void WaitPumpingEvents(Engine& engine, int milliseconds);

}  // namespace velmora
