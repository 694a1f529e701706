// `poisk_end8`: what the 8-piece database says a position is worth, with
// pending captures resolved by a small search over captures, fast wins
// preferred through the distance file, and optionally the move to play.
#pragma once

#include "endgame/endgame_files.h"
#include "rules/worker_tables.h"

namespace velmora {

// The flat probe's "no answer" score, kept for callers that print it.
inline constexpr int kNotInFlatDatabase = 28999;

struct Probe8Request {
  // Hand a win, loss or draw of a packed or plain base to the endgame move
  // choice, which picks the move and refines the score.
  bool refine = false;
  // Also find the move to play (its squares in from and to).
  bool want_move = false;
};

struct Probe8Result {
  // False when the databases know nothing of the position (a class absent
  // from the file, no base, the switch off); score means nothing then.
  bool answered = false;
  int score = 0;  // absolute: +-29200 a database win, beyond it a speed score
  int from = 0;   // 0, or 32 when a stored value of a packed or plain base was used
  int to = -1;
};

// The position at (tables, ply) with its move list generated; side is its
// side to move. Uses the plies above `ply` for the moves it tries.
Probe8Result poisk_end8(EndgameFiles& databases, WorkerTables& tables, int ply, int side,
                        Probe8Request request = {});

}  // namespace velmora
