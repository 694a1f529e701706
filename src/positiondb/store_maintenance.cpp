// VACUUM, integrity check, index rebuild and the rescue of the readable
// records of a damaged file.
#include "positiondb/store_maintenance.h"

#include <algorithm>
#include <limits>
#include <system_error>
#include <vector>

namespace velmora {
namespace {

// SQLite calls the progress handler every this many virtual-machine
// instructions; about the work of one page of a long statement.
constexpr int kProgressInstructions = 20000;
// Records rescued from a damaged file are read in slices of this many.
constexpr int kRescueSlice = 256;

bool FileExists(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::exists(file, error);
}

long long FileSize(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  return error ? -1 : static_cast<long long>(size);
}

// Shows the progress of a long statement and lets the window process its
// events. SQLite cannot tell how far it is, so the page count of the file
// stands in for the total.
class StatementProgress {
 public:
  StatementProgress(SqliteConnection& connection, WindowPort& window, std::string what, long long estimated_ticks)
      : connection_(connection) {
    connection_.SetProgressHandler(kProgressInstructions, [this, &window, what = std::move(what), estimated_ticks] {
      ++ticks_;
      window.ShowProgress(what, std::min(ticks_, estimated_ticks - 1), estimated_ticks);
      window.PumpEvents();
      return false;
    });
  }
  ~StatementProgress() { connection_.SetProgressHandler(0, nullptr); }
  StatementProgress(const StatementProgress&) = delete;
  StatementProgress& operator=(const StatementProgress&) = delete;

 private:
  SqliteConnection& connection_;
  long long ticks_ = 0;
};

std::optional<long long> PageCount(SqliteConnection& connection) {
  SqliteStatement pages;
  if (!pages.Prepare(connection, "PRAGMA page_count") || pages.Next() != SqliteStatement::Step::Row)
    return std::nullopt;
  return pages.Integer(0);
}

// "Velmora_n.vdb.damaged", or with a number when that name is taken: a
// damaged file is never overwritten.
std::filesystem::path FreeDamagedName(const std::filesystem::path& file) {
  std::filesystem::path candidate = file;
  candidate += ".damaged";
  for (int n = 2; FileExists(candidate); ++n) {
    candidate = file;
    candidate += ".damaged" + std::to_string(n);
  }
  return candidate;
}

bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  std::filesystem::rename(from, to, error);
  return !error;
}

// Moves the damaged file and its journal files aside together.
bool MoveAside(const std::filesystem::path& file, const std::filesystem::path& aside) {
  if (!MoveFile(file, aside)) return false;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path companion = file;
    companion += suffix;
    if (!FileExists(companion)) continue;
    std::filesystem::path moved = aside;
    moved += suffix;
    MoveFile(companion, moved);
  }
  return true;
}

// Reads records with pk above `after`; nullopt when this part of the file
// cannot be read.
std::optional<std::vector<PositionRecord>> ReadSlice(SqliteStatement& slice, std::int64_t after) {
  slice.Bind(1, after);
  slice.Bind(2, kRescueSlice);
  std::vector<PositionRecord> records;
  SqliteStatement::Step step;
  while ((step = slice.Next()) == SqliteStatement::Step::Row) records.push_back(RecordTable::RecordFromRow(slice));
  slice.Reset();
  if (step == SqliteStatement::Step::Error) return std::nullopt;
  return records;
}

// Finds the next pk after `failed_after` from which reading works again:
// doubling steps find a readable place, halving steps bring it back to
// just behind the damaged part. nullopt when nothing further is readable.
std::optional<std::int64_t> NextReadableStart(SqliteStatement& slice, std::int64_t failed_after) {
  constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max() / 4;
  std::int64_t bad = failed_after;
  std::int64_t step = 1;
  std::int64_t good = 0;
  while (true) {
    if (bad > kLast - step) return std::nullopt;
    const std::int64_t probe = bad + step;
    if (ReadSlice(slice, probe)) {
      good = probe;
      break;
    }
    bad = probe;
    step *= 2;
  }
  while (good - bad > 1) {
    const std::int64_t middle = bad + (good - bad) / 2;
    if (ReadSlice(slice, middle))
      good = middle;
    else
      bad = middle;
  }
  return good;
}

// Copies every record of the damaged file that can still be read into the
// fresh table, in pk order, skipping the parts that cannot.
long long RescueRecords(SqliteConnection& damaged, RecordTable& fresh) {
  SqliteStatement slice;
  if (!slice.Prepare(damaged, std::string("SELECT ") + RecordTable::kRecordColumns +
                                  " FROM \"maindb15\" WHERE pk > ? ORDER BY pk LIMIT ?"))
    return 0;
  long long copied = 0;
  std::int64_t after = 0;
  while (true) {
    std::optional<std::vector<PositionRecord>> records = ReadSlice(slice, after);
    if (!records) {
      const std::optional<std::int64_t> resume = NextReadableStart(slice, after);
      if (!resume) break;
      after = *resume;
      continue;
    }
    for (const PositionRecord& record : *records)
      if (fresh.Append(record)) ++copied;
    if (static_cast<int>(records->size()) < kRescueSlice) break;
    after = records->back().pk;
  }
  return copied;
}

struct IntegrityCheck {
  std::vector<std::string> problems;  // what the check reported, or why it could not run
  bool finished = false;  // the check ran to its end
  bool damaged = false;   // the file is damaged: the check said so, or SQLite found it corrupt or no database
  bool in_use = false;    // another connection holds the file: nothing is known about it
  FailureCause cause = FailureCause::None;  // why the check could not run
  bool verdict() const { return finished || damaged; }
};

// Runs the integrity check. Only what it reports and SQLite's own verdict
// of corruption count as damage; a file held by another program is not.
IntegrityCheck CheckIntegrity(SqliteConnection& connection, WindowPort& window) {
  IntegrityCheck check;
  const long long pages = PageCount(connection).value_or(1);
  StatementProgress progress(connection, window, "Repairing database...", pages + 1);
  SqliteStatement statement;
  SqliteStatement::Step step = SqliteStatement::Step::Error;
  if (statement.Prepare(connection, "PRAGMA integrity_check")) {
    while ((step = statement.Next()) == SqliteStatement::Step::Row) {
      std::string line = statement.Text(0);
      if (line != "ok") {
        check.problems.push_back(std::move(line));
        check.damaged = true;
      }
    }
  }
  check.finished = step == SqliteStatement::Step::Done;
  if (step == SqliteStatement::Step::Error) {
    check.problems.push_back(connection.last_error());
    check.in_use = connection.in_use();
    check.damaged = check.damaged || connection.damaged();
    check.cause = connection.cause();
  }
  return check;
}

// A full disk or a read-only folder keeps SQLite from making the files it
// writes beside a database, even to read it; the file can still be read
// as it stands.
bool KeepsFromWriting(FailureCause cause) { return cause == FailureCause::DiskFull || cause == FailureCause::ReadOnly; }

// Checks the file through a read-only connection, read as it stands when
// SQLite cannot make its files beside it.
IntegrityCheck CheckReadOnly(const std::filesystem::path& file, WindowPort& window) {
  IntegrityCheck check;
  for (const OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadOnlyImmutable}) {
    SqliteConnection connection;
    if (!connection.Open(file, mode)) {
      check.problems = {connection.last_error()};
      check.cause = connection.cause();
      continue;
    }
    check = CheckIntegrity(connection, window);
    if (check.verdict() || check.in_use || !KeepsFromWriting(check.cause)) break;
  }
  return check;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "; ") + line;
  return text;
}

// Builds a fresh file from what can be read, then swaps it in and keeps the
// damaged one beside it.
void RebuildFromReadable(PositionDatabase& db, SqliteConnection& damaged, RepairResult& result) {
  const std::filesystem::path file = db.FileInFolder(kWorkingDbFile);
  std::filesystem::path fresh_file = file;
  fresh_file += ".rebuilding";
  std::error_code ignored;
  std::filesystem::remove(fresh_file, ignored);  // a leftover of an interrupted repair of ours

  RecordTable fresh;
  if (fresh.Open(fresh_file, RecordTableName::Working, OpenMode::CreateReadWrite).state == RecordTable::OpenState::Refused)
    return;
  {
    WriteTransaction transaction(fresh.connection());
    if (!fresh.Create()) return;
    result.copied = RescueRecords(damaged, fresh);
    if (!transaction.Commit()) return;
  }
  fresh.Close();
  damaged.Close();

  const std::filesystem::path aside = FreeDamagedName(file);
  if (!MoveAside(file, aside)) {
    db.protocol().WriteLine(" ERROR repair main db: cannot move the damaged file aside");
    std::filesystem::remove(fresh_file, ignored);
    return;
  }
  if (!MoveFile(fresh_file, file)) {
    MoveFile(aside, file);  // put it back: nothing may be lost
    db.protocol().WriteLine(" ERROR repair main db: cannot put the rebuilt file in place");
    return;
  }
  result.rebuilt = true;
  result.kept_damaged = aside;
}

}  // namespace

CompactionResult compact_db(PositionDatabase& db) {
  CompactionResult result;
  if (!db.folder_writable(db.folder())) {
    result.log = "not compacted: the folder " + db.folder().string() + " is read-only";
    db.protocol().WriteLine(" log=" + result.log);
    db.Open();
    return result;
  }
  db.window().SetCaption(db.caption + " compacting main DB...");
  db.Close();
  const std::filesystem::path file = db.FileInFolder(kWorkingDbFile);
  if (!FileExists(file)) {
    result.log = "no file " + std::string(kWorkingDbFile);
  } else {
    SqliteConnection connection;
    const long long before = FileSize(file);
    std::optional<long long> pages;
    if (connection.Open(file, OpenMode::ExistingReadWrite)) pages = PageCount(connection);
    if (!pages) {
      result.log = "not compacted: " + connection.last_error();
    } else {
      bool vacuumed;
      {
        StatementProgress progress(connection, db.window(), "compacting main DB...", *pages + 1);
        vacuumed = connection.Execute("VACUUM");
      }
      const std::string error = connection.last_error();
      connection.Close();  // the last connection folds the write-ahead log into the file
      result.ok = vacuumed;
      result.log = vacuumed ? "VACUUM size_before=" + std::to_string(before) + " size_after=" + std::to_string(FileSize(file))
                            : "VACUUM failed: " + error;
    }
  }
  db.window().SetCaption(db.caption + "  " + "Memory initialization...");
  db.protocol().WriteLine(" log=" + result.log);
  db.Open();
  return result;
}

RepairResult repair_db(PositionDatabase& db) {
  RepairResult result;
  if (!db.folder_writable(db.folder())) {
    // Neither a rebuilt file nor the index can be written there.
    result.not_repaired = result.err_log = "the folder " + db.folder().string() + " is read-only";
    db.protocol().WriteLine(" repair main db: not repaired: " + result.not_repaired);
    result.ok = db.Open();
    return result;
  }
  db.window().SetCaption("                !!!!!!!!!!    Repairing database... Waiting, please...     !!!!!!!!");
  db.Close();
  const std::filesystem::path file = db.FileInFolder(kWorkingDbFile);
  if (FileExists(file)) {
    SqliteConnection connection;
    IntegrityCheck check;
    if (connection.Open(file, OpenMode::ExistingReadWrite)) {
      check = CheckIntegrity(connection, db.window());
    } else {
      check.problems = {connection.last_error()};
      check.cause = connection.cause();
    }
    // What keeps the file from being written does not keep it from being
    // checked: the verdict is given, the repair is not made.
    if (!check.verdict() && !check.in_use && KeepsFromWriting(check.cause)) {
      connection.Close();
      result.not_repaired = Joined(check.problems);
      check = CheckReadOnly(file, db.window());
    }
    result.checked = check.verdict();
    result.damaged = check.damaged;
    if (check.in_use) {
      // Another program works with the file: it is not ours to touch.
      result.in_use = true;
      db.protocol().WriteLine(" repair main db: " + std::string(kWorkingDbFile) +
                              " is in use by another program, nothing was changed: " + Joined(check.problems));
    } else if (!result.checked) {
      // Out of memory, a read error: the file is left as it is.
      result.err_log = Joined(check.problems);
      db.protocol().WriteLine(" repair main db: integrity not checked, nothing was changed: " + result.err_log);
    } else if (!result.not_repaired.empty()) {
      result.err_log = Joined(check.problems);
    } else if (check.problems.empty()) {
      // Sound file: rebuild the index (a table that is not there yet is
      // created by the opening below).
      if (!connection.Execute("REINDEX POS1") && KeepsFromWriting(connection.cause()))
        result.not_repaired = connection.last_error();
    } else {
      result.err_log = Joined(check.problems);
      // Rebuilt only when damage is certain.
      if (check.damaged) {
        RebuildFromReadable(db, connection, result);
        if (!result.rebuilt) result.not_repaired = "the rebuilt file could not be made";
      }
    }
    if (!result.not_repaired.empty())
      db.protocol().WriteLine(" repair main db: not repaired: " + result.not_repaired);
  } else {
    result.checked = true;  // nothing to check: the opening below creates the file
  }
  if (result.checked && !result.err_log.empty())
    db.protocol().WriteLine(" before!! repair main db err_Log=" + result.err_log);
  if (result.rebuilt)
    db.protocol().WriteLine(" repair main db: records copied=" + std::to_string(result.copied) +
                            " damaged file kept as " + result.kept_damaged.filename().string());
  db.window().SetCaption(db.caption);
  result.ok = db.Open();
  return result;
}

}  // namespace velmora
