// Opening a folder of test databases and probing positions the way the
// search does, for the endgame tests.
#pragma once

#include <filesystem>
#include <memory>

#include "endgame/open_end_db.h"
#include "endgame/poisk_end8.h"
#include "rules/move_generation.h"
#include "rules/worker_tables.h"
#include "shell/protocol_sink.h"

namespace velmora::testing {

inline EndgameOpening OpenTestDatabases(const std::filesystem::path& folder, ProtocolSink& protocol,
                                        bool giveaway = false) {
  EndgameOpenOptions options;
  options.folder = folder;
  options.giveaway = giveaway;
  options.physical_memory_mib = 4096;
  return open_end_db(options, protocol);
}

// Puts the position at ply 1 with its moves generated.
inline void SetUp(WorkerTables& tables, const Position& position, int side, int ply = 1) {
  tables.position(ply) = position;
  tables.position(ply)[0] = kBorder;
  tables.SetSideToMove(ply, side);
  GenerateSuccessors(tables, ply, side);
}

inline Probe8Result Probe(EndgameFiles& db, WorkerTables& tables, const Position& position, int side,
                          Probe8Request request = {}) {
  SetUp(tables, position, side);
  return poisk_end8(db, tables, 1, side, request);
}

}  // namespace velmora::testing
