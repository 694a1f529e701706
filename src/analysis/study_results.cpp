// The database's verdict on study positions and the size of its complete part.
#include "analysis/study_results.h"

#include "endgame/class_table.h"
#include "endgame/placements.h"
#include "endgame/poisk_end8.h"
#include "endgame/scope.h"
#include "rules/move_generation.h"
#include "rules/piece_counts.h"

namespace velmora {

namespace {

// The probe's scratch ply: poisk_end8 uses the plies above it.
constexpr int kProbePly = 1;
constexpr int kWinThreshold = 29199;

}  // namespace

DatabaseResults::DatabaseResults(EndgameFiles& databases)
    : databases_(databases), tables_(WorkerTables::Create()) {}

// The bounds themselves are draws: 29199 and -29199 give 0, while 29200 gives a White win and
// -29200 a Black win.
int WhiteResultOfScore(int score) {
  if (score > kWinThreshold) return kWhiteWins;
  if (score < -kWinThreshold) return kBlackWins;
  return kDrawn;
}

// The finished games are settled before the database is asked: first a side without pieces, then a
// side to move without moves. Only then can the probe's answer, or the lack of one, decide.
std::optional<int> DatabaseResults::WhiteResult(const Position& position, int side) {
  if (!HasAnyPiece(position, kWhite)) return kBlackWins;
  if (!HasAnyPiece(position, kBlack)) return kWhiteWins;
  WorkerTables& tables = *tables_;
  tables.position(kProbePly) = position;
  tables.position(kProbePly)[0] = kBorder;
  tables.SetSideToMove(kProbePly, side);
  // Fills the move count that the next line reads, so it must run after the position and the side
  // are set on this ply.
  GenerateSuccessors(tables, kProbePly, side);
  if (tables.kvs(kProbePly) == 0) return side == kWhite ? kBlackWins : kWhiteWins;
  if (!in_db8(databases_, tables, kProbePly)) return std::nullopt;
  const Probe8Result probe = poisk_end8(databases_, tables, kProbePly, side);
  if (!probe.answered) return std::nullopt;
  return WhiteResultOfScore(probe.score);
}

// Sizes are checked upwards and the first missing class ends the count. With all classes of 2 to 6
// pieces present and one of 7 missing, the result is 6, even if some classes of 8 are there.
int CompletePieceCount(const EndgameFiles& databases) {
  if (!databases.base8_present() || !databases.endgames_db || databases.giveaway) return 0;
  int complete = 0;
  for (int pieces = 2; pieces <= kMaxPieces8; ++pieces) {
    for (const PieceCounts& counts : StoredClassesUpTo(pieces)) {
      // Smaller classes in the list were checked in earlier rounds, so only those of exactly this
      // size matter.
      if (counts.total() != pieces) continue;
      if (!HasClass(databases.classes(), counts)) return complete;
    }
    complete = pieces;
  }
  return complete;
}

}  // namespace velmora
