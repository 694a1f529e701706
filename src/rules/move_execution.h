// Making moves by copy: the position after a move is written into the
// next ply; nothing is ever undone. Also the repetition test.
#pragma once

#include "rules/position.h"
#include "rules/worker_tables.h"

namespace velmora {

// Makes successor entry `index` of `ply` and writes the result into ply + 1.
void MakeSuccessor(WorkerTables& tables, int ply, int index);

// Makes move record `index` of `ply` and writes the result into ply + 1
// (squares 1..32 only; the other bytes of ply + 1 stay as they were).
void MakeMoveRecord(WorkerTables& tables, int ply, int index);

// The position a successor entry produces, without touching any ply.
Position ResultOfSuccessor(const WorkerTables& tables, int ply, int index);

// The positions of the game so far, for the repetition test. Until a game
// record is attached the test looks at the search path only.
class GameHistory {
 public:
  virtual ~GameHistory() = default;
  // Number of full moves stored.
  virtual int FullMoveCount() const = 0;
  // The stored squares of full move j (1-based) before White's half-move
  // (side = White) or before Black's (side = Black); nullptr when absent.
  virtual const BoardSquares* SquaresBefore(int full_move, int side) const = 0;
  // Called when the test found the repetition in the game's history.
  virtual void MarkRepetitionFound() {}
};

struct RepetitionScope {
  bool giveaway = false;              // the give-away game knows no repetition draw
  GameHistory* history = nullptr;
  bool skip_history = false;          // set while the endgame timing test runs
};

struct RepetitionResult {
  bool found = false;
  int code = 0;                 // 117: a draw by threefold repetition
  bool from_history = false;    // the third occurrence needed the game's history
  int earlier_occurrences = 0;  // 1 means "seen once before", not yet a repetition
};

inline constexpr int kRepetitionDrawCode = 117;

// The position at `ply` is a repetition when it occurred twice before:
// on the search path at ply - 2, ply - 4, ... and, continuing the count,
// in the game's history.
RepetitionResult IsRepetition(const WorkerTables& tables, int ply, int side, const RepetitionScope& scope);

}  // namespace velmora
