// Scope tests of the 8-piece and "16" databases.
#include "endgame/scope.h"

namespace velmora {

bool in_db8(const EndgameFiles& db, const Position& position) {
  if (!db.endgames_db || !db.base8_present()) return false;
  const PieceCounts counts = CountPieces(position);
  const int pieces = counts.total();
  if (pieces < 1 || pieces > kMaxPieces8) return false;
  if (counts.white() == 0 || counts.black() == 0) return true;
  // A partial file holds only some classes; the others are outside it.
  const PieceCounts stored = NeedsColourFlip(counts, kWhite) ? FlipCounts(counts) : counts;
  return HasClass(db.classes(), stored);
}

bool in_db8(const EndgameFiles& db, const WorkerTables& tables, int ply) {
  return in_db8(db, tables.position(ply));
}

bool in_db16(const EndgameFiles& db, const Position& position) {
  if (!db.endgames_db || !db.use16()) return false;
  const int pieces = CountPieces(position).total();
  return pieces > kMaxPieces8 && pieces <= db.database16->max_pieces();
}

bool in_db16(const EndgameFiles& db, const WorkerTables& tables, int ply) {
  return in_db16(db, tables.position(ply));
}

}  // namespace velmora
