// The position database as one object: the working table in the program
// folder, its switches, the shared flags of lookup and learning, the
// counters shown to the user, and where it logs and shows progress.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "positiondb/endgame_scope.h"
#include "positiondb/record_table.h"
#include "shell/protocol_sink.h"
#include "shell/window_port.h"

namespace velmora {

// Files of the position database in the program folder.
inline constexpr const char* kWorkingDbFile = "Velmora_n.vdb";
inline constexpr const char* kOldDbFile = "Velmora.vdb";
inline constexpr const char* kExportDbFile = "Velmora_exp.vdb";
inline constexpr const char* kUpdateSourceFile = "VR_IMP.vdb";

// The menu switches of the database, kept in the settings. All are on
// after a start-up that opened the database.
struct PositionDbSwitches {
  bool SearchinBD = true;     // lookups, also at the root of a search
  bool AdvsearchinBD = true;  // lookups; with SearchinBD, learning compares with stored records
  bool Selfteaching = true;   // learning; effective only while both lookups switches are on
  bool opening_books = true;  // DEEP 100 entries are openings; when off they count as depth 20
};

// Shown in the statistics and the database moves window.
struct PositionDbCounters {
  long long lookups = 0;          // poisk_db calls that looked at the table
  long long hits = 0;             // of those, the ones that returned a move
  long long writes = 0;           // records appended by put_db
  long long deletions = 0;        // records deleted by put_db
  long long decisive_writes = 0;  // put_db calls with a decisive evaluation
};

// Counted at start-up: opening entries and decisive entries of the variant.
struct EntryCounts {
  long long openings = 0;
  long long decisive = 0;
};

// How a caller means to use the database: only to look (nothing is
// created or written), or to learn as well.
enum class DatabaseAccess { ReadWrite, ReadOnly };

// Whether files can be made and written in a folder, or a file written
// (access(2), which also sees a file system mounted read-only).
bool PathWritable(const std::filesystem::path& path);

class PositionDatabase {
 public:
  PositionDatabase(std::filesystem::path folder, ProtocolSink& protocol, WindowPort& window, bool giveaway = false);
  PositionDatabase(const PositionDatabase&) = delete;
  PositionDatabase& operator=(const PositionDatabase&) = delete;

  // Opens "Velmora_n.vdb", creating `maindb15` (from the old table of
  // "Velmora.vdb" when there is one) when the file or the table is missing.
  // A file that is not a readable database is left exactly as it is: the
  // database stays closed, the protocol says why, and repair_db may be
  // tried. True when the table is usable. Does nothing when already open.
  // When the folder or the file cannot be written (a read-only folder, a
  // full disk) the file is opened for reading only: lookups, the book and
  // the moves window work, learning is off, and the protocol says why.
  bool Open(DatabaseAccess access = DatabaseAccess::ReadWrite);
  void Close();

  // The table is open and has not been found damaged.
  bool usable() const { return table_.ready() && !refused_; }
  // Why the database is not usable (empty while it is).
  const std::string& refusal() const { return refusal_; }
  // Open for reading only: nothing is learned, stored or deleted.
  bool read_only() const { return table_.read_only(); }
  // Why it could not be opened for writing (empty when it was, or when
  // the caller asked only to look).
  const std::string& read_only_reason() const { return read_only_reason_; }

  // Lookups are made while either lookups switch is on.
  bool lookups_on() const { return usable() && (switches.SearchinBD || switches.AdvsearchinBD); }
  // Learning compares with the stored records only while both are on.
  bool compares_on() const { return switches.SearchinBD && switches.AdvsearchinBD; }
  // Learning is possible only while both lookups switches are on, and
  // only in a file open for writing.
  bool learning_on() const { return usable() && !read_only() && switches.Selfteaching && compares_on(); }

  // Tells whether the folder can be written; tests put a folder that
  // cannot be in its place.
  std::function<bool(const std::filesystem::path&)> folder_writable = PathWritable;

  // Counts the opening and decisive entries of the variant (the start-up
  // figures); a failing count is logged as F2022 / F2023 and shown.
  EntryCounts CountEntries();

  bool giveaway() const { return giveaway_; }
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path FileInFolder(const char* name) const { return folder_ / name; }
  RecordTable& table() { return table_; }
  ProtocolSink& protocol() { return protocol_; }
  WindowPort& window() { return window_; }

  void set_endgame_scope(const EndgameScope& scope) { scope_ = &scope; }
  // Back to no endgame database (before the lent scope goes away).
  void reset_endgame_scope();
  const EndgameScope& scope() const { return *scope_; }

  // Lookup and learning share one flag: a nested call (from a timer while
  // a write runs) returns at once.
  bool busy() const { return busy_; }
  class BusyGuard {
   public:
    explicit BusyGuard(PositionDatabase& db) : db_(db) { db_.busy_ = true; }
    ~BusyGuard() { db_.busy_ = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

   private:
    PositionDatabase& db_;
  };

  // The randomness of the book (offsets of opening values, choice among
  // equal candidates). Tests seed it.
  std::mt19937& random() { return random_; }
  void SeedRandom(std::uint32_t seed) { random_.seed(seed); }

  // Records the failure of a table operation in the protocol. When SQLite
  // found the file damaged, lookups and learning stop until a repair.
  void ReportStoreFailure(std::string_view operation);

  PositionDbSwitches switches;
  PositionDbCounters counters;
  EntryCounts entry_counts;
  // `DataBaseUpdate` is offered while the update source is there and has
  // not been used in this run.
  bool update_available = false;
  // The main window's caption, which maintenance extends while it works.
  std::string caption = "Velmora";

 private:
  bool CreateWorkingTable();
  // A start-up count; a failing one is logged and shown with its error code.
  long long CountOrReport(const RecordFilter& filter, const char* error_code);
  void CopyOldTable();
  // `known_cause` when the refusal is not the connection's last failure.
  void Refuse(std::string reason, std::optional<FailureCause> known_cause = std::nullopt);
  // Opens the existing file for reading only; `why` is what kept it from
  // being opened for writing (empty when the caller only looks).
  bool OpenReadOnly(const std::string& why);
  void ConfigureConnection();

  std::filesystem::path folder_;
  ProtocolSink& protocol_;
  WindowPort& window_;
  bool giveaway_ = false;
  RecordTable table_;
  bool refused_ = false;
  std::string refusal_;
  std::string read_only_reason_;
  const EndgameScope* scope_;
  bool busy_ = false;
  std::mt19937 random_;
};

}  // namespace velmora
