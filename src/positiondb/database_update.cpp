// update_db: the exchange file's records offered one by one to put_db.
#include "positiondb/database_update.h"

#include "positiondb/learning.h"
#include "positiondb/position_key.h"
#include "positiondb/root_board.h"

namespace velmora {
namespace {

// Feeds the records of an exchange file through the learning rules into the working table.
// update_db opens the source read-only, turns each key back into a board, drops what IsImportable
// rejects and hands the rest to put_db, which decides what is stored. One transaction spans the
// loop and is committed only when reading and writing both went through. Each error return goes
// through Failed, which clears the progress display and logs the reason.
constexpr long long kProgressEvery = 100;

// Versions from 7.00 on are of a future format this program cannot judge.
constexpr int kFirstUnknownVersion = 700;
// Learned entries of versions up to 6.20 searched too little to import.
constexpr int kOldestImportedVersion = 620;  // exclusive

UpdateResult Failed(PositionDatabase& db, std::string error) {
  db.window().ShowProgress("", 0, 0);
  db.protocol().WriteLine(" ERROR update_db " + error);
  return UpdateResult{.ok = false, .error = std::move(error)};
}

bool ValidSquare(int square) { return square >= 1 && square <= kSquareCount; }

}  // namespace

bool IsImportable(const PositionRecord& r) {
  const bool opening = r.deep == kOpeningDepth || r.deep == kOpeningDepth + kGiveawayDepthOffset;
  // Both version limits are exclusive: a learned entry of version 620 is dropped, 621 passes and
  // 700 is dropped. An opening entry skips only the lower limit, so one of version 500 passes.
  const bool normal_game = (r.ver > kOldestImportedVersion || opening) && r.ver < kFirstUnknownVersion &&
                           ValidSquare(r.fr) && ValidSquare(r.to) && r.deep > 0 && r.deep <= kOpeningDepth;
  // Give-away records: put_db checks their other fields itself.
  const bool giveaway_game = r.deep > kGiveawayDepthOffset && r.deep <= kGiveawayDepthOffset + kOpeningDepth;
  return normal_game || giveaway_game;
}

UpdateResult update_db(PositionDatabase& db, WorkerTables& tables) {
  db.window().ShowProgress("Database import. Waiting, please...", 0, 0);
  if (!db.usable()) return Failed(db, "position database not usable: " + db.refusal());
  if (db.read_only()) return Failed(db, "position database opened read-only: " + db.read_only_reason());
  RecordTable source;
  const RecordTable::OpenResult opened =
      source.Open(db.FileInFolder(kUpdateSourceFile), RecordTableName::Exchange, OpenMode::ReadOnly);
  if (opened.state != RecordTable::OpenState::Ready)
    return Failed(db, std::string(kUpdateSourceFile) + ": " + opened.reason);
  const long long total = source.Count(RecordFilter{}).value_or(0);

  UpdateResult result;
  const long long writes_before = db.counters.writes;
  const long long deletions_before = db.counters.deletions;
  RootBoardLoan loan(tables, tables.position(1), tables.side_to_move(1));
  WriteTransaction transaction(db.table().connection());
  bool store_failed = !transaction.started();
  const bool read = !store_failed && source.ForEach(RecordFilter{}, [&](const PositionRecord& record) {
    if (++result.read % kProgressEvery == 0)
      db.window().ShowProgress("Database import   " + std::to_string(result.read) + " (" + std::to_string(total) + ")",
                               result.read, total);
    const std::optional<DecodedKey> board = decode_key(record.key);
    if (!board || !IsImportable(record)) return true;
    ++result.offered;
    loan.Lend(board->position, board->side);
    const PutResult put = put_db(db, key_of(board->position, board->side),
                                 key_of(MirroredPosition(board->position), -board->side), record.deep, record.ver,
                                 record.fr, record.to, record.ocen, record.note, tables);
    store_failed = put.failed;
    return !put.failed;
  });
  if (!store_failed && read) store_failed = !transaction.Commit();
  if (store_failed || !read) {
    db.counters.writes = writes_before;
    db.counters.deletions = deletions_before;
    if (!read && !store_failed) return Failed(db, std::string(kUpdateSourceFile) + ": " + source.connection().last_error());
    return Failed(db, "the working table refused the import; nothing was changed");
  }
  result.written = db.counters.writes - writes_before;
  result.deleted = db.counters.deletions - deletions_before;
  db.update_available = false;
  db.window().ShowProgress("", 0, 0);
  db.protocol().WriteLine(" Database import read=" + std::to_string(result.read) + " written=" +
                          std::to_string(result.written) + " deleted=" + std::to_string(result.deleted));
  db.window().Inform(db.caption, "Database import report. Added records: " + std::to_string(result.written) + "(" +
                                     std::to_string(result.deleted) +
                                     ")\nPlease, don't forget click on Dafabase Export and send me Velmora_EXP.VDB file !!!");
  result.ok = true;
  return result;
}

}  // namespace velmora
