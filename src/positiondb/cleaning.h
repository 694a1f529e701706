// Cleaning the working table of weak and outdated entries: the "/s"
// switch of the start-up and `velmora-cli posdb clean`.
#pragma once

#include "positiondb/position_database.h"

namespace velmora {

// Whether cleaning keeps a record: a valid score and valid squares, deep
// enough or decisive, written by a known version, and not an old
// near-level learned result.
bool KeepsOnCleaning(const PositionRecord& record, bool giveaway);

struct CleaningResult {
  bool ok = false;
  long long read = 0;
  long long deleted = 0;
};

// Deletes every record that fails the keep rule, in one transaction.
CleaningResult clean_db(PositionDatabase& db);

}  // namespace velmora
