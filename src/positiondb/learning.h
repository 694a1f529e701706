// Storing results in the position database (`put_db`): a new entry
// replaces what it supersedes and is refused where the table already knows
// better. Also the move decision's learning step.
#pragma once

#include <string>

#include "positiondb/position_database.h"
#include "positiondb/position_key.h"
#include "rules/worker_tables.h"

namespace velmora {

// What one put_db call did.
struct PutResult {
  bool appended = false;  // a new record was written
  int updated = 0;        // stored records changed in place
  int deleted = 0;        // stored records deleted
  bool failed = false;    // the table refused the write; nothing changed
};

// Stores the move (from, to) with evaluation `ocen` (White's side) and
// depth `depth` for the position whose key and mirrored key are given: a
// search depth, or 100 for an opening entry (the give-away game passes the
// same values). `tables` supplies the root position (ply 1) and its side
// to move, which some rules consult. The whole call is one transaction.
PutResult put_db(PositionDatabase& db, const PositionKey& key, const PositionKey& mirror_key, int depth, int version,
                 int from, int to, int ocen, const std::string& note, const WorkerTables& tables);

// The label of entries the engine learns by itself.
inline constexpr const char* kLearnedNote = "learned";

// A move the move decision has just decided for the root (ply 1 of the
// tables, `side` to move).
struct DecidedMove {
  int side = kWhite;
  int depth = 0;          // the depth the search reached
  int from = 0;
  int to = 0;
  int value = 0;          // White's side
  int root_moves = 0;     // legal moves of the root
  bool repetition_draw = false;   // the decision found a draw by repetition
  bool always_learn = false;      // the database-building analysis learns every result
  int minimum_depth = 18;         // shallower results are not worth keeping
  std::string note = kLearnedNote;
};

// Learning after a decided move: stores it when learning is on, the root
// has a choice, the result is deep enough (or decisive, or a repetition
// draw) and the endgame database does not answer the root. A decisive
// result is stored at depth 26 at least; learned depths stay below 99.
// True when put_db was called.
bool learn_decided_move(PositionDatabase& db, const WorkerTables& tables, const DecidedMove& move);

}  // namespace velmora
