// SQLite connection, statement and transaction wrappers.
#include "positiondb/sqlite_connection.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <utility>

namespace velmora {
namespace {

// How long a write waits for another connection of this process (the
// export or the update source) before reporting the file busy.
constexpr int kBusyTimeoutMs = 2000;

// Extended result codes are on, so the kind of failure sits in the low byte: 267
// (SQLITE_CORRUPT_VTAB) & 0xff is 11, SQLITE_CORRUPT.
bool MeansDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool MeansInUse(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// SQLite reports a full disk while it writes pages as SQLITE_FULL, but
// while it makes its lock or journal files as an I/O error or "unable to
// open": the system's error number tells.
FailureCause CauseOf(int code, int system_error) {
  const int primary = code & 0xff;
  if (MeansDamage(code)) return FailureCause::Damaged;
  if (MeansInUse(code)) return FailureCause::InUse;
  if (primary == SQLITE_FULL || system_error == ENOSPC || system_error == EDQUOT) return FailureCause::DiskFull;
  if (primary == SQLITE_READONLY || system_error == EROFS || system_error == EACCES || system_error == EPERM)
    return FailureCause::ReadOnly;
  return FailureCause::Other;
}

// A path as a URI file name: everything but the unreserved characters
// and the separators percent-encoded.
std::string FileUri(const std::filesystem::path& file) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : std::filesystem::absolute(file).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

const char* CauseText(FailureCause cause) {
  switch (cause) {
    case FailureCause::Damaged: return "damaged";
    case FailureCause::InUse: return "in use by another program";
    case FailureCause::DiskFull: return "the disk is full";
    case FailureCause::ReadOnly: return "read-only";
    case FailureCause::None:
    case FailureCause::Other: break;
  }
  return "";
}

SqliteConnection::~SqliteConnection() { Close(); }

bool SqliteConnection::in_use() const { return MeansInUse(last_code_); }

bool SqliteConnection::read_only() const { return db_ != nullptr && sqlite3_db_readonly(db_, "main") == 1; }

bool SqliteConnection::Open(const std::filesystem::path& file, OpenMode mode) {
  Close();
  int flags = SQLITE_OPEN_NOMUTEX;
  switch (mode) {
    case OpenMode::ExistingReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case OpenMode::CreateReadWrite: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case OpenMode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case OpenMode::ReadOnlyImmutable: flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI; break;
  }
  const std::string name = mode == OpenMode::ReadOnlyImmutable ? FileUri(file) : file.string();
  const int code = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) {
    RememberFailure(code, "open");
    Close();
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  last_code_ = SQLITE_OK;
  last_cause_ = FailureCause::None;
  last_error_.clear();
  damaged_ = false;
  return true;
}

void SqliteConnection::Close() {
  if (db_ == nullptr) return;
  // A connection with statements left lives on after sqlite3_close_v2, so the handler pointing at
  // this object is taken off first.
  sqlite3_progress_handler(db_, 0, nullptr, nullptr);
  sqlite3_close_v2(db_);
  db_ = nullptr;
  progress_ = nullptr;
}

bool SqliteConnection::Execute(const char* constant_sql) {
  if (db_ == nullptr) return false;
  const int code = sqlite3_exec(db_, constant_sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    RememberFailure(code, constant_sql);
    return false;
  }
  return true;
}

int SqliteConnection::ProgressTrampoline(void* self) {
  auto* connection = static_cast<SqliteConnection*>(self);
  return connection->progress_ && connection->progress_() ? 1 : 0;
}

void SqliteConnection::SetProgressHandler(int instructions, std::function<bool()> handler) {
  if (db_ == nullptr) return;
  progress_ = std::move(handler);
  if (progress_)
    sqlite3_progress_handler(db_, instructions, &SqliteConnection::ProgressTrampoline, this);
  else
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
}

int SqliteConnection::changes() const { return db_ != nullptr ? sqlite3_changes(db_) : 0; }

std::int64_t SqliteConnection::last_insert_rowid() const {
  return db_ != nullptr ? sqlite3_last_insert_rowid(db_) : 0;
}

void SqliteConnection::RememberFailure(int code, std::string_view where) {
  last_code_ = code;
  last_cause_ = CauseOf(code, db_ != nullptr ? sqlite3_system_errno(db_) : 0);
  const char* detail = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  last_error_ = std::string(detail != nullptr ? detail : sqlite3_errstr(code));
  const std::string cause = CauseText(last_cause_);
  // SQLite's "disk I/O error" does not say that the disk is full.
  if (!cause.empty() && last_error_.find(cause) == std::string::npos) last_error_ += ": " + cause;
  if (!where.empty()) last_error_ += " (" + std::string(where) + ")";
  if (MeansDamage(code)) damaged_ = true;
}

SqliteStatement::~SqliteStatement() { Finalize(); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)), statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    Finalize();
    connection_ = std::exchange(other.connection_, nullptr);
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

void SqliteStatement::Finalize() {
  if (statement_ != nullptr) sqlite3_finalize(statement_);
  statement_ = nullptr;
}

// The connection is kept by pointer and must outlive the statement's use. The persistent flag
// tells SQLite that the statement will be kept and run many times.
bool SqliteStatement::Prepare(SqliteConnection& connection, const std::string& constant_sql) {
  Finalize();
  connection_ = &connection;
  if (connection.handle() == nullptr) return false;
  const int code = sqlite3_prepare_v3(connection.handle(), constant_sql.c_str(), static_cast<int>(constant_sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
  if (code != SQLITE_OK) {
    connection.RememberFailure(code, constant_sql);
    Finalize();
    return false;
  }
  return true;
}

void SqliteStatement::Bind(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }

void SqliteStatement::BindBlob(int index, std::span<const std::uint8_t> bytes) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary may be passed.
  sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::BindText(int index, std::string_view text) {
  sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

SqliteStatement::Step SqliteStatement::Next() {
  if (statement_ == nullptr) return Step::Error;
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return Step::Row;
  if (code == SQLITE_DONE) return Step::Done;
  // Busy, damage and interruption all come back as Error; the connection's last_code() tells them
  // apart.
  connection_->RememberFailure(code, sqlite3_sql(statement_) != nullptr ? sqlite3_sql(statement_) : "");
  return Step::Error;
}

void SqliteStatement::Reset() {
  if (statement_ == nullptr) return;
  sqlite3_reset(statement_);
  // Old values are dropped as well: a parameter not bound again is NULL in the next run.
  sqlite3_clear_bindings(statement_);
}

std::int64_t SqliteStatement::Integer(int column) const { return sqlite3_column_int64(statement_, column); }

// The span points into SQLite's memory and is good only until the statement is stepped, reset or
// finalised.
std::span<const std::uint8_t> SqliteStatement::Bytes(int column) const {
  // Asking for the blob first and the size second is the order SQLite
  // documents for a stable pointer.
  const void* data = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  if (data == nullptr || size <= 0) return {};
  return {static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size)};
}

std::string SqliteStatement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  if (text == nullptr || size <= 0) return {};
  // Built from the byte count, so a zero byte inside the text does not cut it short.
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

WriteTransaction::WriteTransaction(SqliteConnection& connection) : connection_(connection) {
  // A savepoint outside any transaction opens one; inside another it
  // nests, so a learning write inside an update commits with the update.
  started_ = connection_.Execute("SAVEPOINT velmora_write");
}

WriteTransaction::~WriteTransaction() {
  if (!started_ || finished_) return;
  // ROLLBACK TO undoes the changes but leaves the savepoint standing; RELEASE removes it and, at
  // the outermost level, ends the transaction. Nested savepoints may share a name, as SQLite takes
  // the innermost.
  connection_.Execute("ROLLBACK TO velmora_write");
  connection_.Execute("RELEASE velmora_write");
}

// Releasing a nested savepoint only merges its changes into the outer one, which can still undo
// them; the outermost release is the real commit and can fail, for instance when busy. finished_
// is set first so that the destructor leaves the savepoint alone.
bool WriteTransaction::Commit() {
  if (!started_ || finished_) return false;
  finished_ = true;
  if (connection_.Execute("RELEASE velmora_write")) return true;
  connection_.Execute("ROLLBACK TO velmora_write");
  connection_.Execute("RELEASE velmora_write");
  return false;
}

}  // namespace velmora
