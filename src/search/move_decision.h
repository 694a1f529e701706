// The move decision: asks the position and endgame databases, deepens the
// root search two plies at a time within the time budget and the level's
// limits, and hands back the move with its value and depth.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/position.h"
#include "search/extension_points.h"

namespace velmora {

class Engine;

inline constexpr int kDefaultStartDepth = 6;
inline constexpr int kDefaultMaxDepth = 85;
inline constexpr int kDepthStep = 2;  // `deep_inc`

struct DecisionRequest {
  Position position = Position::Initial();
  int side = kWhite;
  // Milliseconds for this move; -1 for no limit (the iterations then run to
  // the maximal depth).
  std::int64_t budget_ms = -1;
  // In clock modes, the side's remaining clock time: only then may the
  // game's two time extensions lengthen the budget.
  std::int64_t clock_remaining_ms = -1;
  // The deepest iteration asked for (velmora-cli's --depth); 0 for the
  // usual limits. The iterations climb by two to exactly this depth.
  int max_depth = 0;
};

struct DecisionResult {
  bool has_move = false;  // false: the side to move has no legal move
  int best_index = 0;     // successor index in the root list (ply 1)
  int from = 0;
  int to = 0;
  int value = 0;          // `ocen`, absolute
  int depth = 0;          // `deep`: 99 from a solved entry, 100 from the book
  bool final = false;     // decided without (further) search
  bool stopped = false;   // ended by a stop from outside, not by its own clock
  bool internal_error = false;  // the search found itself inconsistent
  int seldepth = 0;
  std::uint64_t nodes = 0;
  std::int64_t elapsed_ms = 0;
  std::string opening_name;  // for a book move
  std::vector<PvMove> pv;
};

// Decides the move for `request.side` in `request.position`. The stop flag
// is not cleared here (the caller clears it before starting a decision);
// a stop raised meanwhile ends the decision at once with the best move
// found so far.
DecisionResult DecideMove(Engine& engine, const DecisionRequest& request);

struct IterationResult {
  int value = 0;
  int best_index = 0;
  int from = 0;
  int to = 0;
  int depth = 0;
  bool final = false;
  bool stopped = false;
  bool searched = false;  // the value comes from a root search (not a database)
  std::string note;
};

// One iteration of the deepening at depth `depth`, with the position at
// ply 1 of the engine's tables. `root_moves` is the number of root moves
// the decision counts (two that meet again after forced replies count one).
IterationResult SearchIteration(Engine& engine, int depth, int root_moves);

// The best line from the root: the move `best_index`, then forced moves
// and the table's hints, at most `max_length` moves.
std::vector<PvMove> PrincipalVariation(Engine& engine, int best_index, int max_length);

}  // namespace velmora
