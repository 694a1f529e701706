// The move to play in a position inside the 8-piece database: one that
// keeps the database value. In a draw the move that leaves the opponent
// the most ways to go wrong, in a loss the one that resists longest or
// sets the most traps, in a win the fastest by the distance file and
// otherwise by a fixed heuristic that drives the defending kings off the
// long diagonal and forces exchanges; a small search is the last resort.
#pragma once

#include <array>

#include "endgame/endgame_files.h"
#include "rules/move_execution.h"
#include "rules/worker_tables.h"

namespace velmora {

class Engine;

// Where a king stands well, by square (four a row from row 1); the
// evaluation's king term uses the same values.
inline constexpr std::array<int, 33> KingPlacement = {
    0,                                                       //
    6,  -2, 0,  8,  20, 0,  10, 8,  -2, 20, 10, 10, 0,  25, 10, 0,   //
    0,  10, 25, 0,  10, 10, 20, -2, 8,  10, 0,  20, 8,  0,  -2, 6};

// What a black king on `square` adds to the heuristic value when the side
// `winner` has at least two kings: the long diagonal 1-32 is the defending
// king's refuge.
int LongDiagonalWeight(int square, int winner);

// Like the repetition test, but true at the first earlier occurrence of
// the position at `ply`: in the game record, then on the path at
// ply - 2, ply - 4, ... Never true in the give-away game.
bool IsEarlierPosition(const WorkerTables& tables, int ply, int side, const RepetitionScope& scope);

// The position at `ply` of the engine's tables, `side` to move, whose
// database value is `value` (absolute: +1 White wins, -1 Black wins, 0
// draw). from = 0 when no move could be chosen.
EndgameMoveChoice::Choice ChooseEndgameMove(Engine& engine, EndgameFiles& files, int ply, int side, int value);

// The choice as the files' extension point, for the engine it serves.
class EndgameMoveChooser final : public EndgameMoveChoice {
 public:
  explicit EndgameMoveChooser(Engine& engine) : engine_(engine) {}
  Choice Choose(EndgameFiles& databases, WorkerTables& tables, int ply, int side, int value) override;

 private:
  Engine& engine_;
};

}  // namespace velmora
