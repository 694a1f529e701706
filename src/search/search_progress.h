// The search's contact with the outside while it runs: the progress
// display that lets the window process its events and enforces the time
// budget, the short score text, and the position dump for error reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/position.h"
#include "search/search_state.h"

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
// move in time. A budget too short to spare it keeps a quarter of itself
// instead: a whole reserve would stop the search before its first
// iteration and leave the move to the order of the list.
inline constexpr int kTimeReserveMs = 150;
std::int64_t TimeReserveMs(std::int64_t budget_ms);

// With a fixed time a move nothing is lost by thinking to the end of the
// budget: only the move's return is spared, a few milliseconds (the clock
// is read every few dozen nodes, so the search stops within one of them).
inline constexpr std::int64_t kFixedTimeReserveMs = 8;

// The elapsed time at which the running iteration is stopped: the budget
// less its reserve; with a game clock an iteration that has put another
// root move first gets a quarter of the budget more, never beyond a third
// of the clock's remaining time.
std::int64_t IterationCutMs(const DecisionClock& clock);

// Called by the search whenever enough nodes have passed since the last
// call (a few dozen times a second): lets the window process events, shows
// the busy cursor, stops the search once the budget is spent, and every
// fourth call measures the speed, refreshes the information panel and
// shows the root move under search.
void ShowProgress(Engine& engine, int ply);

// Whether the progress display is due: enough nodes since the last one,
// or (the clock read every few dozen calls) enough time. The search asks
// at every node it finishes.
bool ProgressDue(Engine& engine);
inline constexpr std::int64_t kLongestDisplayGapMs = 20;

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
// The rows of such a dump: four piece codes a row, row 8 first, the even
// rows indented as the board shows them.
std::vector<std::string> BoardRows(const Position& position);

// Lets the window process its events for `milliseconds`.
void WaitPumpingEvents(Engine& engine, int milliseconds);

}  // namespace velmora
