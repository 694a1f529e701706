// A table of position records in one SQLite file: the working table
// `maindb15`, the old `mainDb`, and `vr_exp` of the export file and of the
// update source all share this layout.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "positiondb/position_record.h"
#include "positiondb/sqlite_connection.h"

namespace velmora {

enum class RecordTableName { Working, Old, Exchange };
const char* TableText(RecordTableName name);  // "maindb15", "mainDb", "vr_exp"

// A condition over the records. `condition` is SQL text fixed in the
// program with one "?" per value; `values` are bound to them in order.
// `text` is how the protocol names the filter.
struct RecordFilter {
  const char* condition = "1";
  std::vector<std::int64_t> values;
  std::string text;
};

class RecordTable {
 public:
  enum class OpenState {
    Ready,         // the table is there with the record's fields
    TableMissing,  // a readable database without the table (Create() may add it)
    Refused,       // not usable: unreadable file, wrong fields, no access
  };
  struct OpenResult {
    OpenState state = OpenState::Refused;
    std::string reason;
  };

  // Opens `file` and looks for the table. Nothing is written unless the
  // table is Ready and the mode allows writing (then its index is made sure
  // of).
  OpenResult Open(const std::filesystem::path& file, RecordTableName name, OpenMode mode);
  // Creates the table and its index `POS1` in the open file.
  bool Create();
  void Close();
  bool ready() const { return ready_ && !connection_.damaged(); }
  // Opened for reading only: every write fails.
  bool read_only() const { return read_only_; }
  RecordTableName name() const { return name_; }
  SqliteConnection& connection() { return connection_; }

  // Visits the records of one position in index order (by `pk` within the
  // key); `visit` returns false to stop early. False when reading failed.
  bool ForEachWithKey(const PositionKey& key, const std::function<bool(const PositionRecord&)>& visit);
  // The records of one position, at most `limit` of them; nullopt on error.
  std::optional<std::vector<PositionRecord>> RecordsWithKey(const PositionKey& key, int limit);

  std::optional<std::int64_t> Append(const PositionRecord& record);  // the new pk
  bool Update(const PositionRecord& record);                         // by pk
  bool Delete(std::int64_t pk);
  std::optional<PositionRecord> Find(std::int64_t pk);

  std::optional<long long> Count(const RecordFilter& filter);
  // Walks the records under `filter` in `pk` order. Records are read in
  // chunks, so `visit` may delete or change the record it is given.
  // `visit` returns false to stop. False when reading failed.
  bool ForEach(const RecordFilter& filter, const std::function<bool(const PositionRecord&)>& visit);

  // The record held by the current row of a statement that selected
  // kRecordColumns. Values beyond the stored 16-bit range are held at its
  // ends; a POS of the wrong length gives a key of zero bytes, which no
  // position has.
  static PositionRecord RecordFromRow(const SqliteStatement& row);
  static const char* const kRecordColumns;

 private:
  bool PrepareStatements();
  // Whether the file holds the table; nullopt when the file cannot be read.
  std::optional<bool> TableExists();

  SqliteConnection connection_;
  RecordTableName name_ = RecordTableName::Working;
  bool ready_ = false;
  bool read_only_ = false;
  SqliteStatement by_key_;
  SqliteStatement by_pk_;
  SqliteStatement insert_;
  SqliteStatement update_;
  SqliteStatement delete_;
};

}  // namespace velmora
