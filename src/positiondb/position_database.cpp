// Opening the working table, creating it from the old table, start-up
// counts and failure reports.
#include "positiondb/position_database.h"

#include <unistd.h>

#include <system_error>
#include <utility>

namespace velmora {
namespace {

const NoEndgameScope kNoEndgameScope;

// The old table is copied with its progress shown every this many records.
constexpr long long kCopyProgressEvery = 250;

// What survives the copy from the old table: a valid from-square and a
// depth above what the old versions stored as noise.
constexpr int kOldMinimumDepth = 21;

// Start-up counts of the variant, named as the protocol names them.
RecordFilter OpeningEntriesFilter(bool giveaway) {
  if (giveaway) return {"DEEP = ?", {1100}, "deep='1100'"};
  return {"DEEP = ?", {100}, "deep='100'"};
}

RecordFilter DecisiveEntriesFilter(bool giveaway) {
  if (giveaway)
    return {"DEEP >= ? AND (OCEN >= ? OR OCEN <= ?)", {1000, 29200, -29200},
            "deep>='1000' and (ocen>='29200' or ocen<='-29200')"};
  return {"DEEP < ? AND (OCEN >= ? OR OCEN <= ?)", {1000, 29200, -29200},
          "deep<'1000' and (ocen>='29200' or ocen<='-29200')"};
}

bool FileExists(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::exists(file, error);
}

// Failures of a read-write opening after which the file can still be read.
bool LeavesTheFileReadable(FailureCause cause) {
  return cause == FailureCause::DiskFull || cause == FailureCause::ReadOnly;
}

}  // namespace

bool PathWritable(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

PositionDatabase::PositionDatabase(std::filesystem::path folder, ProtocolSink& protocol, WindowPort& window, bool giveaway)
    : folder_(std::move(folder)),
      protocol_(protocol),
      window_(window),
      giveaway_(giveaway),
      scope_(&kNoEndgameScope),
      random_(std::random_device{}()) {}

void PositionDatabase::reset_endgame_scope() { scope_ = &kNoEndgameScope; }

bool PositionDatabase::Open(DatabaseAccess access) {
  if (table_.ready()) return usable();
  refused_ = false;
  refusal_.clear();
  read_only_reason_.clear();
  const std::filesystem::path file = FileInFolder(kWorkingDbFile);
  if (access == DatabaseAccess::ReadOnly) return OpenReadOnly("");
  // A read-only folder is seen before SQLite tries to make its journal
  // there; a read-only file in a writable folder is seen by access too.
  if (!folder_writable(folder_)) return OpenReadOnly("the folder " + folder_.string() + " is read-only");
  const bool exists = FileExists(file);
  if (exists && !PathWritable(file)) return OpenReadOnly(std::string(kWorkingDbFile) + " is read-only");
  const RecordTable::OpenResult opened =
      table_.Open(file, RecordTableName::Working, exists ? OpenMode::ExistingReadWrite : OpenMode::CreateReadWrite);
  if (opened.state == RecordTable::OpenState::Refused) {
    if (exists && LeavesTheFileReadable(table_.connection().cause())) return OpenReadOnly(opened.reason);
    Refuse(opened.reason);
    return false;
  }
  if (table_.read_only()) {
    table_.Close();
    return OpenReadOnly(std::string(kWorkingDbFile) + " is read-only");
  }
  if (opened.state == RecordTable::OpenState::TableMissing && !CreateWorkingTable()) {
    Refuse("cannot create maindb15: " + table_.connection().last_error());
    return false;
  }
  ConfigureConnection();
  return true;
}

bool PositionDatabase::OpenReadOnly(const std::string& why) {
  const std::filesystem::path file = FileInFolder(kWorkingDbFile);
  if (!FileExists(file)) {
    Refuse(why.empty() ? "no file " + std::string(kWorkingDbFile) : why + "; no file " + kWorkingDbFile + " to read",
           FailureCause::ReadOnly);
    return false;
  }
  const RecordTable::OpenResult opened = table_.Open(file, RecordTableName::Working, OpenMode::ReadOnly);
  if (opened.state != RecordTable::OpenState::Ready) {
    Refuse(why.empty() ? opened.reason : why + "; " + opened.reason);
    return false;
  }
  if (why.empty()) return true;
  read_only_reason_ = why;
  protocol_.WriteLine(" maindb15 file=" + std::string(kWorkingDbFile) + " opened read-only: " + why +
                      "; lookups work, learning is off");
  return true;
}

void PositionDatabase::Close() { table_.Close(); }

void PositionDatabase::ConfigureConnection() {
  SqliteConnection& connection = table_.connection();
  // One program works in a folder at a time; holding the file's lock for
  // the whole session spares every lookup the locking system calls (and
  // keeps the write-ahead log's index in memory).
  connection.Execute("PRAGMA locking_mode = EXCLUSIVE");
  // WAL keeps a learning write short and never leaves a half-written
  // record; NORMAL synchronisation is safe with it (a power cut can lose
  // the last moves learned, never the file).
  if (!connection.Execute("PRAGMA journal_mode = WAL"))
    protocol_.WriteLine(" maindb15 journal_mode=WAL refused: " + connection.last_error());
  connection.Execute("PRAGMA synchronous = NORMAL");
  // Room for a table of a few hundred thousand records and its index.
  connection.Execute("PRAGMA cache_size = -16384");
}

bool PositionDatabase::CreateWorkingTable() {
  window_.ShowProgress("Database export. Waiting, please...", 0, 0);
  WriteTransaction transaction(table_.connection());
  if (!transaction.started() || !table_.Create()) return false;
  CopyOldTable();
  const bool committed = transaction.Commit();
  window_.ShowProgress("", 0, 0);
  if (committed) protocol_.WriteLine(" maindb15 created in " + std::string(kWorkingDbFile));
  return committed;
}

void PositionDatabase::CopyOldTable() {
  const std::filesystem::path old_file = FileInFolder(kOldDbFile);
  if (!FileExists(old_file)) return;
  RecordTable old;
  const RecordTable::OpenResult opened = old.Open(old_file, RecordTableName::Old, OpenMode::ReadOnly);
  if (opened.state != RecordTable::OpenState::Ready) {
    protocol_.WriteLine(" ERROR mainDb not copied file=" + std::string(kOldDbFile) + " reason=" + opened.reason);
    return;
  }
  const long long total = old.Count(RecordFilter{}).value_or(0);
  long long read = 0;
  long long copied = 0;
  const bool walked = old.ForEach(RecordFilter{}, [&](const PositionRecord& record) {
    ++read;
    if (record.fr > 0 && record.fr <= kSquareCount && record.deep > kOldMinimumDepth) {
      if (!table_.Append(record)) return false;
      ++copied;
    }
    if (read % kCopyProgressEvery == 0)
      window_.ShowProgress("Database reformating. Waiting, please... (" + std::to_string(copied) + ")", read, total);
    return true;
  });
  if (!walked) protocol_.WriteLine(" ERROR mainDb copy stopped read=" + std::to_string(read) + " error=" + old.connection().last_error());
  protocol_.WriteLine(" mainDb copied to maindb15 records=" + std::to_string(copied));
}

long long PositionDatabase::CountOrReport(const RecordFilter& filter, const char* error_code) {
  if (!usable()) return 0;
  if (const auto n = table_.Count(filter)) return *n;
  protocol_.WriteLine(std::string(error_code) + "  maindb15.filter:=" + filter.text);
  window_.Inform(caption, error_code);
  ReportStoreFailure("count");
  return 0;
}

EntryCounts PositionDatabase::CountEntries() {
  entry_counts.openings = CountOrReport(OpeningEntriesFilter(giveaway_), "ERROR F2022");
  entry_counts.decisive = CountOrReport(DecisiveEntriesFilter(giveaway_), "ERROR F2023");
  return entry_counts;
}

void PositionDatabase::ReportStoreFailure(std::string_view operation) {
  const SqliteConnection& connection = table_.connection();
  if (connection.damaged()) {
    Refuse("damaged (" + std::string(operation) + "): " + connection.last_error());
    return;
  }
  protocol_.WriteLine(" ERROR maindb15 " + std::string(operation) + " error=" + connection.last_error());
}

void PositionDatabase::Refuse(std::string reason, std::optional<FailureCause> known_cause) {
  refused_ = true;
  refusal_ = std::move(reason);
  const FailureCause cause = known_cause.value_or(table_.connection().cause());
  table_.Close();
  // A file that another program holds is sound as far as anyone knows:
  // repairing it would take it away from that program. Nor does a full
  // disk or a read-only folder say anything against the file.
  std::string consequence = "; lookups and learning are off, the file is kept as it is and may be repaired";
  if (cause == FailureCause::InUse) consequence = "; lookups and learning are off until it is free";
  if (LeavesTheFileReadable(cause)) consequence = "; lookups and learning are off, the file is kept as it is";
  protocol_.WriteLine(" ERROR maindb15 file=" + std::string(kWorkingDbFile) + " is not usable: " + refusal_ + consequence);
}

}  // namespace velmora
