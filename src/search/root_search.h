// One iteration of the engine's thinking: prepares the per-ply tables,
// sets the pruning margin, lists the root moves, lets the position
// database answer or suggest a first move, orders the root moves and
// searches them to the requested depth.
#pragma once

namespace velmora {

class Engine;

// The depth reported for a result taken from a solved database entry.
inline constexpr int kSolvedDepth = 99;
// The depth reported for a move from the opening book.
inline constexpr int kBookDepth = 100;

struct RootResult {
  int value = 0;       // absolute; near-database values normalised to +-29200
  int best_index = 0;  // successor index at ply 1, 0 when there is no move
  int from = 0;
  int to = 0;
  int depth = 0;       // the iteration's depth, 99 for a solved database entry
  int window_flag = 0; // -1 at or below alpha, +1 at or above beta
  bool stopped = false;
};

// Searches the position at ply 1 of the engine's tables, `side` to move.
RootResult RootSearch(Engine& engine, int side, int depth, int alpha, int beta);

// Tie-break values of the root moves when the first move's value is a
// database win or loss: forcing moves, man moves, the evaluation after the
// move, the replies that leave a capture; repetitions count against.
// Larger is better for the side to move at the root when it wins.
void RootAuxValues(Engine& engine, int value);

// Values near a database win become exactly +-29200 (29001..29399).
int NormaliseRootValue(int value);

// The from- and to-square of successor `index` at ply 1.
struct MoveSquares {
  int from = 0;
  int to = 0;
  bool capture = false;
};
MoveSquares SuccessorSquares(Engine& engine, int ply, int index);

// The successor at ply 1 moving from `from` to `to`; 0 when none.
int FindRootMove(Engine& engine, int from, int to);

}  // namespace velmora
