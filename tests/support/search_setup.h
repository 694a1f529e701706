// Engines for tests: small tables, and a position put at ply 1 (or any
// ply) the way the root search would leave it.
#pragma once

#include "search/engine.h"

namespace velmora::testing {

// A table of about 30 000 entries: enough for the shallow searches of tests.
inline EngineOptions SmallEngine() { return EngineOptions{1u << 19}; }

// Sets `position` at `ply` with `side` to move, as the search state of an
// iteration to `limit` would have it.
inline void PlaceForSearch(Engine& engine, int ply, const Position& position, int side, int limit) {
  WorkerTables& tables = engine.tables();
  tables.position(ply) = position;
  tables.position(ply)[0] = kBorder;
  tables.SetSideToMove(ply, side);
  SearchState& state = engine.state();
  state.game_side = ply % 2 == 1 ? side : -side;
  state.limit = limit;
  state.table_ply_limit = limit - 3;
  state.plies[ply - 1].compression_sum = 0;
}

}  // namespace velmora::testing
