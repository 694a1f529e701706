// Asking the position database which stored move to play in a position:
// `lookup_db` for exactly the position, `poisk_db` also under its colour
// mirror, with the scores made relative to the ply.
#pragma once

#include <string>

#include "positiondb/position_database.h"
#include "rules/worker_tables.h"

namespace velmora {

// Both lookups list the moves they check against in this ply of the
// caller's tables, so that the caller's own move lists stay as they are.
inline constexpr int kDatabaseScratchPly = 262;

struct LookupResult {
  int fr = 0;  // 0 and 0: no move
  int to = 0;
  int ocen = 0;  // from White's side
  int ver = 0;
  int deep = 0;  // the depth the answer is worth; 0 when there is none
  std::string note;
  bool has_move() const { return fr != 0 || to != 0; }
};

// What the caller is doing, for the few rules that depend on it.
struct LookupOptions {
  bool stopping = false;           // the program is shutting down
  bool loading_game = false;       // a game file is being read
  bool exact_book_values = false;  // analysis: opening values without their random offset
  bool easy_level = false;         // the "easy" playing level
  int game_move_number = 0;        // the game's move counter
};

// The best stored move of the position at (tables, ply) with `side` to
// move, among records worth at least `minimum_depth`. No mirroring.
LookupResult lookup_db(PositionDatabase& db, WorkerTables& tables, int ply, int side, int minimum_depth,
                       const LookupOptions& options = {});

// The answer of the book for the position at (tables, ply): the exact
// position, or its mirror when that is known deeper; forced-win scores are
// made relative to `ply`. Never answers a position with fewer than two
// legal moves.
LookupResult poisk_db(PositionDatabase& db, WorkerTables& tables, int ply, int side, int minimum_depth,
                      const LookupOptions& options = {});

}  // namespace velmora
