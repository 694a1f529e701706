// export_db: the filtered records of the working table copied into a fresh
// export file.
#include "positiondb/database_export.h"

#include <system_error>

namespace velmora {
namespace {

constexpr long long kProgressEvery = 100;
constexpr const char* kExportText = "Database export. Waiting, please...";

// The export file is sent to other users as it is: removing it and its
// journals first makes sure nothing of an earlier export remains.
void RemoveExportFile(const std::filesystem::path& file) {
  // Errors are dropped on purpose: a file that does not exist is the normal case for the
  // companions.
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path companion = file;
    companion += suffix;
    std::filesystem::remove(companion, ignored);
  }
}

// Common exit for failures: it clears the progress text that export_db shows at its start, and
// reports zero records even if some had been appended.
ExportResult Failed(PositionDatabase& db, std::string error) {
  db.window().ShowProgress("", 0, 0);
  db.protocol().WriteLine(" ERROR export_db " + error);
  return ExportResult{.ok = false, .exported = 0, .error = std::move(error)};
}

}  // namespace

// Each filter holds the condition with placeholders, the values in the order of those
// placeholders, and a readable text for the protocol. A change to one part has to be made in all
// three.
RecordFilter ExportFilter(bool giveaway, ExportKind kind) {
  if (kind == ExportKind::Standard) {
    // Both bounds are exclusive: depths 18 to 100 in the normal game, 1018 to 1100 in give-away.
    // In the normal game depth 18 also needs a score beyond 29000 either way, while 19 and above
    // passes with any score.
    const std::int64_t above = giveaway ? 1017 : 17;
    const std::int64_t below = giveaway ? 1101 : 101;
    return {"VER > ? AND DEEP > ? AND DEEP < ? AND FR > ? AND (DEEP >= ? OR OCEN > ? OR OCEN < ?)",
            {653, above, below, 0, 19, 29000, -29000},
            "(ver>'653' ) and (deep>'" + std::to_string(above) + "') and (deep<'" + std::to_string(below) +
                (giveaway ? "')" : "') ") + " and (fr>'0') and ((deep>='19')  or  ((ocen>'29000') or (ocen<'-29000')))"};
  }
  // Depth 1100 passes with any score; other depths above 1000 need a score beyond 29000 for either
  // side.
  if (giveaway)
    return {"VER > ? AND (DEEP = ? OR (DEEP > ? AND (OCEN > ? OR OCEN < ?))) AND FR > ?",
            {601, 1100, 1000, 29000, -29000, 0},
            "(ver>'601' ) and ((deep='1100') or ((deep>'1000') and ((ocen>'29000') or (ocen<'-29000'))))  and (fr>'0')"};
  // The same rule without the offset: depth 100 with any score, lower depths only when decisive,
  // so depth 40 with score 29000 exactly stays out.
  return {"VER > ? AND (DEEP = ? OR (DEEP < ? AND (OCEN > ? OR OCEN < ?))) AND FR > ?",
          {601, 100, 100, 29000, -29000, 0},
          "(ver>'601' ) and ((deep='100') or ((deep<'100') and ((ocen>'29000') or (ocen<'-29000'))))  and (fr>'0')"};
}

ExportResult export_db(PositionDatabase& db, ExportKind kind) {
  db.window().ShowProgress(kExportText, 0, 0);
  if (!db.usable()) return Failed(db, "position database not usable: " + db.refusal());
  const RecordFilter filter = ExportFilter(db.giveaway(), kind);
  // Tries the filter before anything is written and gives the total for the progress display. No
  // value means failure; a count of zero is valid and yields an export file without records.
  const std::optional<long long> total = db.table().Count(filter);
  if (!total) {
    db.protocol().WriteLine("ERROR F2021  maindb15.filter:=" + filter.text);
    db.window().Inform(db.caption, "ERROR F2021");
    db.ReportStoreFailure("export_db");
    return Failed(db, "F2021");
  }

  const std::filesystem::path file = db.FileInFolder(kExportDbFile);
  // Done only after the count has succeeded, so an unusable database or a failing filter leaves an
  // earlier export in place.
  RemoveExportFile(file);
  RecordTable exported;
  const RecordTable::OpenResult opened = exported.Open(file, RecordTableName::Exchange, OpenMode::CreateReadWrite);
  if (opened.state == RecordTable::OpenState::Refused) return Failed(db, opened.reason);
  if (opened.state == RecordTable::OpenState::TableMissing && !exported.Create())
    return Failed(db, exported.connection().last_error());

  ExportResult result;
  WriteTransaction transaction(exported.connection());
  // The walk reads from the working table while the transaction belongs to the export file; it is
  // skipped when that transaction did not start.
  bool ok = transaction.started() && db.table().ForEach(filter, [&](const PositionRecord& record) {
    // Returning true skips the record and goes on, so the number exported can end up below the
    // total.
    if (record.fr <= 0 || record.fr > kSquareCount) return true;
    if (!exported.Append(record)) return false;
    if (++result.exported % kProgressEvery == 0)
      db.window().ShowProgress(std::string(kExportText) + " (" + std::to_string(result.exported) + ")",
                               result.exported, *total);
    return true;
  });
  if (ok) ok = transaction.Commit();
  if (!ok) {
    // Either side can have failed, so the export file's message is preferred and the working
    // table's is the fallback. It is copied before the export connection is closed.
    const std::string error = exported.connection().last_error().empty() ? db.table().connection().last_error()
                                                                          : exported.connection().last_error();
    // Closed first, so that the files are not removed under an open connection.
    exported.Close();
    RemoveExportFile(file);
    // A failure of the export file alone says nothing about the working table, so the store is
    // reported only when its own connection is damaged.
    if (db.table().connection().damaged()) db.ReportStoreFailure("export_db");
    return Failed(db, error);
  }
  // Closed before the user is told, so the program no longer holds the file when they go to pass
  // it on.
  exported.Close();
  db.window().ShowProgress("", 0, 0);
  db.protocol().WriteLine(" Database export records=" + std::to_string(result.exported));
  db.window().Inform(db.caption, "Database export report. Added records: " + std::to_string(result.exported));
  result.ok = true;
  return result;
}

}  // namespace velmora
