// What the position database needs to know from the endgame databases:
// whether a position lies inside the 8-piece scope, whether the 8-piece
// file itself is open, and whether the endgame move choice is running its
// inner searches. Without endgame databases nothing is in scope.
#pragma once

#include "rules/worker_tables.h"

namespace velmora {

class EndgameScope {
 public:
  virtual ~EndgameScope() = default;
  // The position at `ply` of the tables has 1..8 pieces, the endgame
  // databases are switched on and an 8-piece file (or a distance file
  // covering that many pieces) is open.
  virtual bool InScope8(const WorkerTables& tables, int ply) const {
    (void)tables;
    (void)ply;
    return false;
  }
  // The 8-piece file itself is open (not only the distance file).
  virtual bool Base8Present() const { return false; }
  // Set while the endgame move choice runs its own searches; their results
  // are not worth learning.
  virtual bool MoveChoiceRunning() const { return false; }
};

// The scope while no endgame database is present.
class NoEndgameScope final : public EndgameScope {};

}  // namespace velmora
