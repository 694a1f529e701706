// Owning wrappers around one SQLite connection, its prepared statements and
// its write transactions. Every value reaches SQL through a bound
// parameter; the only SQL text is fixed in the program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

enum class OpenMode {
  ExistingReadWrite,  // the file must exist; never created
  CreateReadWrite,    // created empty when missing
  ReadOnly,           // the file must exist; nothing is ever written
  // Read-only without SQLite's lock and journal files: for a file in a
  // folder where they cannot be made (read-only, or a full disk). Nobody
  // may change the file meanwhile, and a write-ahead log left beside it
  // by a crash is not read.
  ReadOnlyImmutable,
};

// What a failure says about the file and where it lies, beyond SQLite's
// own words.
enum class FailureCause {
  None,
  Damaged,   // not a database, or corrupt
  InUse,     // another connection holds the file
  DiskFull,  // no room for the file, its journal or its lock files
  ReadOnly,  // the file or its folder cannot be written
  Other,
};
// "the disk is full", "read-only", ...; empty for None and Other.
const char* CauseText(FailureCause cause);

class SqliteConnection {
 public:
  SqliteConnection() = default;
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // False with last_error() set when SQLite cannot open the file. Opening
  // reads nothing yet: a file that is not a database shows up at the first
  // statement (see damaged()).
  bool Open(const std::filesystem::path& file, OpenMode mode);
  void Close();
  bool is_open() const { return db_ != nullptr; }
  // The file was opened for reading only, asked for or not (SQLite opens
  // a file it may not write that way without saying so).
  bool read_only() const;

  // Runs SQL text fixed in the program (schema, pragmas); no values.
  bool Execute(const char* constant_sql);

  // Called every `instructions` virtual-machine steps of a long statement
  // (integrity check, VACUUM); returning true interrupts the statement.
  // An empty function removes the handler.
  void SetProgressHandler(int instructions, std::function<bool()> handler);

  // Number of rows the last insert, update or delete touched.
  int changes() const;
  std::int64_t last_insert_rowid() const;

  // Remembers a failure reported by SQLite (also used by statements):
  // SQLite's message, the cause when it is known, and the whole statement
  // that failed.
  void RememberFailure(int code, std::string_view where);
  int last_code() const { return last_code_; }
  const std::string& last_error() const { return last_error_; }
  // True once SQLite said the file is not a database or is corrupt: from
  // then on the owner must stop using it.
  bool damaged() const { return damaged_; }
  // True when the last failure was another connection holding the file
  // (busy or locked): nothing is wrong with the file itself.
  bool in_use() const;
  // The cause of the last failure, from SQLite's code and the system's
  // error number behind it.
  FailureCause cause() const { return last_cause_; }

  sqlite3* handle() { return db_; }

 private:
  static int ProgressTrampoline(void* self);

  sqlite3* db_ = nullptr;
  int last_code_ = 0;
  FailureCause last_cause_ = FailureCause::None;
  std::string last_error_;
  bool damaged_ = false;
  std::function<bool()> progress_;
};

class SqliteStatement {
 public:
  enum class Step { Row, Done, Error };

  SqliteStatement() = default;
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;

  // Compiles SQL text fixed in the program; false when SQLite refuses it
  // (for example a table or column the file lacks).
  bool Prepare(SqliteConnection& connection, const std::string& constant_sql);
  bool prepared() const { return statement_ != nullptr; }

  // Parameters are numbered from 1, in the order of the "?" in the text.
  void Bind(int index, std::int64_t value);
  void BindBlob(int index, std::span<const std::uint8_t> bytes);
  void BindText(int index, std::string_view text);

  Step Next();
  // Makes the statement ready to run again with new values.
  void Reset();

  std::int64_t Integer(int column) const;
  std::span<const std::uint8_t> Bytes(int column) const;  // blob or text as raw bytes
  std::string Text(int column) const;

 private:
  void Finalize();

  SqliteConnection* connection_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
};

// One logical write: everything between construction and Commit() lands
// together or not at all. Nested transactions (one learning write inside a
// database update) become part of the outer one.
class WriteTransaction {
 public:
  explicit WriteTransaction(SqliteConnection& connection);
  ~WriteTransaction();
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;

  bool started() const { return started_; }
  bool Commit();

 private:
  SqliteConnection& connection_;
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace velmora
