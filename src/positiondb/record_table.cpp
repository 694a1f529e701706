// Schema, statements and record access of one record table.
#include "positiondb/record_table.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace velmora {
namespace {

// Records are walked in slices of this many, so that a visitor may change
// the table between slices without disturbing an open statement.
constexpr int kWalkSlice = 512;

// Clamping happens in 64 bits before the narrowing, so 40000 is held as 32767 and -40000 as -32768
// instead of wrapping round to a believable but wrong number.
int StoredShort(std::int64_t value) {
  constexpr std::int64_t low = std::numeric_limits<std::int16_t>::min();
  constexpr std::int64_t high = std::numeric_limits<std::int16_t>::max();
  return static_cast<int>(std::clamp(value, low, high));
}

std::string Quoted(RecordTableName name) { return std::string("\"") + TableText(name) + "\""; }

// Positions 1 to 7 follow the column order shared by the INSERT and UPDATE texts in
// PrepareStatements, so a reordering must touch all three. The pk is left to the caller.
void BindFields(SqliteStatement& statement, const PositionRecord& record) {
  statement.BindBlob(1, record.key);
  statement.Bind(2, record.deep);
  statement.Bind(3, record.ocen);
  statement.Bind(4, record.ver);
  statement.Bind(5, record.fr);
  statement.Bind(6, record.to);
  statement.BindText(7, TruncatedNote(record.note));
}

}  // namespace

// RecordFromRow reads these by position, 0 to 7, so their order matters as much as their names. TO
// is quoted because it is an SQL keyword.
const char* const RecordTable::kRecordColumns = "pk, POS, DEEP, OCEN, VER, FR, \"TO\", NOTE";

const char* TableText(RecordTableName name) {
  switch (name) {
    case RecordTableName::Working: return "maindb15";
    case RecordTableName::Old: return "mainDb";
    case RecordTableName::Exchange: return "vr_exp";
  }
  return "maindb15";
}

std::optional<bool> RecordTable::TableExists() {
  SqliteStatement probe;
  if (!probe.Prepare(connection_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"))
    return std::nullopt;
  probe.BindText(1, TableText(name_));
  if (probe.Next() != SqliteStatement::Step::Row) return std::nullopt;
  return probe.Integer(0) > 0;
}

RecordTable::OpenResult RecordTable::Open(const std::filesystem::path& file, RecordTableName name, OpenMode mode) {
  Close();
  name_ = name;
  if (!connection_.Open(file, mode)) return {OpenState::Refused, connection_.last_error()};

  // The first read of the file: a file that is not a database fails here,
  // before anything could be written to it.
  std::optional<bool> exists = TableExists();
  // Reading a file whose journal is a write-ahead log needs files beside
  // it that a read-only folder or a full disk cannot take: the file is
  // then read as it stands.
  const FailureCause cause = connection_.cause();
  if (!exists && mode == OpenMode::ReadOnly && cause != FailureCause::Damaged && cause != FailureCause::InUse) {
    mode = OpenMode::ReadOnlyImmutable;
    if (connection_.Open(file, mode)) exists = TableExists();
  }
  if (!exists) {
    const std::string reason = connection_.last_error();
    Close();
    return {OpenState::Refused, reason};
  }
  if (!*exists) return {OpenState::TableMissing, std::string("no table ") + TableText(name)};

  // The fields are checked before anything is added to the file.
  SqliteStatement fields;
  if (!fields.Prepare(connection_, std::string("SELECT ") + kRecordColumns + " FROM " + Quoted(name) + " LIMIT 0")) {
    const std::string reason = std::string("table ") + TableText(name) + " lacks the record's fields: " + connection_.last_error();
    Close();
    return {OpenState::Refused, reason};
  }
  fields = SqliteStatement();
  // Every statement must compile before the index is added: a table the
  // program cannot write to (a trigger naming a table that is gone, a
  // generated column) is refused with the file as it was. The statements
  // compile again by themselves once the index is there.
  if (!PrepareStatements()) {
    const std::string reason = connection_.last_error();
    Close();
    return {OpenState::Refused, reason};
  }
  read_only_ = mode == OpenMode::ReadOnly || mode == OpenMode::ReadOnlyImmutable || connection_.read_only();
  if (!read_only_) {
    const std::string index = "CREATE INDEX IF NOT EXISTS POS1 ON " + Quoted(name) + " (POS)";
    if (!connection_.Execute(index.c_str())) {
      const std::string reason = connection_.last_error();
      Close();
      return {OpenState::Refused, reason};
    }
  }
  ready_ = true;
  return {OpenState::Ready, {}};
}

bool RecordTable::Create() {
  // AUTOINCREMENT keeps the pk of a deleted record from being given to a new one, so a pk held by
  // a caller cannot come to mean another record.
  const std::string table = "CREATE TABLE IF NOT EXISTS " + Quoted(name_) +
                            " (pk INTEGER PRIMARY KEY AUTOINCREMENT, POS BLOB NOT NULL, DEEP INTEGER NOT NULL DEFAULT 0,"
                            " OCEN INTEGER NOT NULL DEFAULT 0, VER INTEGER NOT NULL DEFAULT 0, FR INTEGER NOT NULL DEFAULT 0,"
                            " \"TO\" INTEGER NOT NULL DEFAULT 0, NOTE TEXT NOT NULL DEFAULT '')";
  const std::string index = "CREATE INDEX IF NOT EXISTS POS1 ON " + Quoted(name_) + " (POS)";
  if (!connection_.Execute(table.c_str()) || !connection_.Execute(index.c_str())) return false;
  ready_ = PrepareStatements();
  return ready_;
}

void RecordTable::Close() {
  by_key_ = SqliteStatement();
  by_pk_ = SqliteStatement();
  insert_ = SqliteStatement();
  update_ = SqliteStatement();
  delete_ = SqliteStatement();
  connection_.Close();
  ready_ = false;
  read_only_ = false;
}

// The chain stops at the first text that fails to compile, so last_error() speaks of that one.
// Parameter 8 of the UPDATE is the pk, after the seven fields of BindFields.
bool RecordTable::PrepareStatements() {
  const std::string table = Quoted(name_);
  const std::string columns = kRecordColumns;
  return by_key_.Prepare(connection_, "SELECT " + columns + " FROM " + table + " WHERE POS = ? ORDER BY pk") &&
         by_pk_.Prepare(connection_, "SELECT " + columns + " FROM " + table + " WHERE pk = ?") &&
         insert_.Prepare(connection_, "INSERT INTO " + table +
                                          " (POS, DEEP, OCEN, VER, FR, \"TO\", NOTE) VALUES (?, ?, ?, ?, ?, ?, ?)") &&
         update_.Prepare(connection_, "UPDATE " + table +
                                          " SET POS = ?, DEEP = ?, OCEN = ?, VER = ?, FR = ?, \"TO\" = ?, NOTE = ? WHERE pk = ?") &&
         delete_.Prepare(connection_, "DELETE FROM " + table + " WHERE pk = ?");
}

PositionRecord RecordTable::RecordFromRow(const SqliteStatement& row) {
  PositionRecord record;
  record.pk = row.Integer(0);
  const auto pos = row.Bytes(1);
  if (pos.size() == kKeyBytes) std::memcpy(record.key.data(), pos.data(), kKeyBytes);
  record.deep = StoredShort(row.Integer(2));
  record.ocen = StoredShort(row.Integer(3));
  record.ver = StoredShort(row.Integer(4));
  record.fr = StoredShort(row.Integer(5));
  record.to = StoredShort(row.Integer(6));
  record.note = row.Text(7);
  return record;
}

// The shared by_key_ statement stays open while `visit` runs, so `visit` must not start another
// key lookup on this table: it would rebind and reset the walk under way. An early stop leaves
// `step` at Row and counts as success, as does a key with no records.
bool RecordTable::ForEachWithKey(const PositionKey& key, const std::function<bool(const PositionRecord&)>& visit) {
  if (!ready()) return false;
  by_key_.BindBlob(1, key);
  SqliteStatement::Step step;
  while ((step = by_key_.Next()) == SqliteStatement::Step::Row)
    if (!visit(RecordFromRow(by_key_))) break;
  by_key_.Reset();
  return step != SqliteStatement::Step::Error;
}

// With a limit of 3 the third push makes the lambda return false and no fourth row is read. An
// empty vector means the position has no records; a failure part way drops what was gathered and
// gives nullopt.
std::optional<std::vector<PositionRecord>> RecordTable::RecordsWithKey(const PositionKey& key, int limit) {
  std::vector<PositionRecord> records;
  const bool ok = ForEachWithKey(key, [&](const PositionRecord& record) {
    records.push_back(record);
    return static_cast<int>(records.size()) < limit;
  });
  if (!ok) return std::nullopt;
  return records;
}

// The record's own pk is ignored, as SQLite assigns the new one. The reset comes before the
// outcome is judged, so the statement is reusable after a failure too.
std::optional<std::int64_t> RecordTable::Append(const PositionRecord& record) {
  if (!ready()) return std::nullopt;
  BindFields(insert_, record);
  const bool ok = insert_.Next() == SqliteStatement::Step::Done;
  insert_.Reset();
  if (!ok) return std::nullopt;
  return connection_.last_insert_rowid();
}

// True means the statement ran, not that a record had this pk: an UPDATE matching no row also ends
// in Done.
bool RecordTable::Update(const PositionRecord& record) {
  if (!ready()) return false;
  BindFields(update_, record);
  update_.Bind(8, record.pk);
  const bool ok = update_.Next() == SqliteStatement::Step::Done;
  update_.Reset();
  return ok;
}

bool RecordTable::Delete(std::int64_t pk) {
  if (!ready()) return false;
  delete_.Bind(1, pk);
  const bool ok = delete_.Next() == SqliteStatement::Step::Done;
  delete_.Reset();
  return ok;
}

// The result is nullopt both when there is no such record and when the read failed.
std::optional<PositionRecord> RecordTable::Find(std::int64_t pk) {
  if (!ready()) return std::nullopt;
  by_pk_.Bind(1, pk);
  std::optional<PositionRecord> found;
  if (by_pk_.Next() == SqliteStatement::Step::Row) found = RecordFromRow(by_pk_);
  by_pk_.Reset();
  return found;
}

std::optional<long long> RecordTable::Count(const RecordFilter& filter) {
  if (!ready()) return std::nullopt;
  SqliteStatement count;
  if (!count.Prepare(connection_, "SELECT count(*) FROM " + Quoted(name_) + " WHERE (" + filter.condition + ")"))
    return std::nullopt;
  for (std::size_t i = 0; i < filter.values.size(); ++i) count.Bind(static_cast<int>(i) + 1, filter.values[i]);
  if (count.Next() != SqliteStatement::Step::Row) return std::nullopt;
  return count.Integer(0);
}

// Each slice starts after the last pk of the one before, so deletions by `visit` do not shift
// later records as an OFFSET would. With 1000 matches the slices hold 512 and 488, and the short
// one ends the walk; with exactly 512 an empty second slice does.
bool RecordTable::ForEach(const RecordFilter& filter, const std::function<bool(const PositionRecord&)>& visit) {
  if (!ready()) return false;
  SqliteStatement slice;
  // The parentheses keep an OR inside the condition from escaping the pk bound.
  if (!slice.Prepare(connection_, std::string("SELECT ") + kRecordColumns + " FROM " + Quoted(name_) + " WHERE (" +
                                      filter.condition + ") AND pk > ? ORDER BY pk LIMIT ?"))
    return false;
  const int after_index = static_cast<int>(filter.values.size()) + 1;
  std::int64_t after = std::numeric_limits<std::int64_t>::min();
  std::vector<PositionRecord> records;
  while (true) {
    // Reset() clears the bindings, so each round binds them all again.
    for (std::size_t i = 0; i < filter.values.size(); ++i) slice.Bind(static_cast<int>(i) + 1, filter.values[i]);
    slice.Bind(after_index, after);
    slice.Bind(after_index + 1, kWalkSlice);
    records.clear();
    SqliteStatement::Step step;
    while ((step = slice.Next()) == SqliteStatement::Step::Row) records.push_back(RecordFromRow(slice));
    // Ends the SELECT before `visit` is called, so its writes meet no open read here.
    slice.Reset();
    if (step == SqliteStatement::Step::Error) return false;
    for (const PositionRecord& record : records)
      if (!visit(record)) return true;
    if (static_cast<int>(records.size()) < kWalkSlice) return true;
    after = records.back().pk;
  }
}

}  // namespace velmora
