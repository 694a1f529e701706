// Import ("update") of an exchange file "VR_IMP.vdb" into the working
// table through the learning rules.
#pragma once

#include <string>

#include "positiondb/position_database.h"
#include "rules/worker_tables.h"

namespace velmora {

// Whether an imported record is offered to put_db at all.
bool IsImportable(const PositionRecord& record);

struct UpdateResult {
  bool ok = false;
  long long read = 0;     // records of the source
  long long offered = 0;  // passed to put_db
  long long written = 0;  // records put_db appended
  long long deleted = 0;  // records put_db deleted
  std::string error;
};

// Passes every importable record of "VR_IMP.vdb" (table `vr_exp`) to
// put_db, all in one transaction. Ply 1 of `tables` holds each record's
// position for the time of its write and is given back afterwards. The
// update is offered once per run: `update_available` is cleared.
UpdateResult update_db(PositionDatabase& db, WorkerTables& tables);

}  // namespace velmora
