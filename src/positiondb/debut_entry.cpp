// Opening entries from the user's moves.
#include "positiondb/debut_entry.h"

#include "positiondb/lookup.h"
#include "positiondb/root_board.h"
#include "rules/move_generation.h"

namespace velmora {

std::optional<PutResult> check_add_debut(PositionDatabase& db, WorkerTables& tables, const Position& position, int side,
                                         int from, int to, int est, const std::string& e_debut) {
  tables.position(kDatabaseScratchPly) = position;
  GenerateMoveRecords(tables, kDatabaseScratchPly, side);
  // A forced move is no opening choice.
  if (tables.kvs(kDatabaseScratchPly) < 2) return std::nullopt;
  bool legal = false;
  for (int i = 1; i <= tables.kvs(kDatabaseScratchPly); ++i) {
    const Move& move = tables.record(kDatabaseScratchPly, i);
    legal = legal || (move.from() == from && move.to() == to);
  }
  if (!legal) return std::nullopt;

  // An empty name is stored as one space, as the opening tools expect.
  const std::string name = e_debut.empty() ? " " : e_debut;
  db.protocol().WriteLine(" add debut from user! fr=" + std::to_string(from) + " ku=" + std::to_string(to) +
                          " oc=" + std::to_string(est) + " name=" + name);
  RootBoardLoan loan(tables, position, side);
  return put_db(db, key_of(position, side), key_of(MirroredPosition(position), -side), kOpeningDepth, kProgramVersion,
                from, to, est, name, tables);
}

}  // namespace velmora
