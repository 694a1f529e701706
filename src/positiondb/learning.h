// Storing results in the position database (`put_db`): a new entry
// replaces what it supersedes and is refused where the table already knows
// better.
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

}  // namespace velmora
