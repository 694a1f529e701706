// Compaction and repair of the working database file: the "/c" and "/r"
// switches of the start-up and `velmora-cli posdb compact|repair`.
#pragma once

#include <filesystem>
#include <string>

#include "positiondb/position_database.h"

namespace velmora {

struct CompactionResult {
  bool ok = false;
  std::string log;  // what the store reports, also written to the protocol
};

// Rebuilds "Velmora_n.vdb" without its free space (VACUUM). The table is
// closed for the time and opened again afterwards. A file that is not a
// database is left untouched.
CompactionResult compact_db(PositionDatabase& db);

struct RepairResult {
  bool ok = false;            // the working table is usable afterwards
  bool checked = false;       // the integrity check came to a verdict
  bool damaged = false;       // its verdict: the file is damaged
  std::string err_log;        // what the check found, or why it could not run; empty when nothing
  std::string not_repaired;   // why the index rebuild or the rebuilt file could not be made (a full disk)
  bool rebuilt = false;       // the records were copied into a fresh file
  long long copied = 0;       // records copied into the fresh file
  std::filesystem::path kept_damaged;  // where the damaged file now lies
  bool in_use = false;        // another program holds the file: nothing was checked or changed
};

// Checks the file's integrity and rebuilds the index. A damaged file (or a
// file that is not a database at all) is replaced by a fresh file holding
// every record that could still be read; the damaged file is kept beside
// it under a new name, never deleted. A file that another program holds
// open is left alone (`in_use`), as is one the check could not read for
// any reason other than damage. When the file cannot be opened for
// writing (a full disk, a read-only folder) it is checked read-only and
// only the verdict is given.
RepairResult repair_db(PositionDatabase& db);

}  // namespace velmora
