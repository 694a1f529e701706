// The node probe: scope tests, then the database that covers the position.
#include "endgame/endgame_probe.h"

#include "endgame/poisk_end8.h"
#include "endgame/scope.h"
#include "endgame/value_probes.h"

namespace velmora {

EndgameNodeAnswer ProbeEndgame(EndgameFiles& databases, WorkerTables& tables, int ply, int side) {
  if (in_db8(databases, tables, ply)) {
    const Probe8Result result = poisk_end8(databases, tables, ply, side);
    if (result.answered) return EndgameNodeAnswer{true, result.score};
    return {};
  }
  if (in_db16(databases, tables, ply)) {
    const Probe16Result result = poisk_end16(databases, tables, ply, side);
    if (result.answered && result.score != kUnknownScore16) return EndgameNodeAnswer{true, result.score};
  }
  return {};
}

}  // namespace velmora
