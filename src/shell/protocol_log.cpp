/*
 * Keeps one append-only log in a folder claimed through a flock on a separate lock file. Opening
 * takes the lock, shifts older logs one name down and creates an empty current file; an orderly
 * close copies the current file to the cumulative one and then gives the lock up. The two
 * descriptors and the current path are shared state under one mutex: the public methods lock it,
 * and the private helpers expect it to be held already. A descriptor of -1 means closed.
 */
#include "shell/protocol_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "shell/write_fully.h"

namespace velmora {

namespace {

constexpr std::uintmax_t kWindowBlockBytes = 128;
constexpr std::uintmax_t kWindowBlocks = 200;
constexpr std::size_t kDisplayNameLength = 255;

// Resetting to -1 makes a repeated call harmless: the destructor after CloseAndKeep must not close
// a number the process has since reused.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Reads `path` from its start and hands each piece to `consume`, which
// returns false to stop. False when the file cannot be opened.
template <class Consumer>
bool ReadInPieces(const std::filesystem::path& path, Consumer consume) {
  int source = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return false;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(source, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // End of file and a read error both end the loop. The view points into the local buffer, so a
    // consumer must copy what it wants to keep.
    if (got <= 0 || !consume(std::string_view(buffer, static_cast<std::size_t>(got)))) break;
  }
  CloseFd(source);
  return true;
}

// Failures of single renames and deletes are of no consequence: the
// protocol of an earlier run is only kept as a courtesy.
void RemoveIfPresent(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

void MoveDown(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ignored;
  std::filesystem::rename(from, to, ignored);
  // After a successful rename nothing is left here; after a failed one this frees the name for the
  // next newer backup.
  RemoveIfPresent(from);
}

}  // namespace

bool protocol_fits_window(std::uintmax_t size_bytes) {
  // Rounds up to whole blocks: 25600 bytes make 200 blocks and fit, 25601 make 201 and do not.
  return (size_bytes + kWindowBlockBytes - 1) / kWindowBlockBytes <= kWindowBlocks;
}

ProtocolLog::ProtocolLog(std::filesystem::path folder) : folder_(std::move(folder)) {}

ProtocolLog::~ProtocolLog() {
  std::lock_guard guard(mutex_);
  CloseFileLocked();
  CloseFd(lock_);
}

bool ProtocolLog::Open() {
  std::lock_guard guard(mutex_);
  if (file_ >= 0) return true;
  // The lock comes first: a second instance must fail before it renames
  // or creates anything.
  if (!LockFolder()) return false;
  RotateBackups();
  if (CreateFreshProtocol()) return true;
  CloseFd(lock_);
  return false;
}

bool ProtocolLog::is_open() const {
  std::lock_guard guard(mutex_);
  return file_ >= 0;
}

bool ProtocolLog::LockFolder() {
  // A second open of the lock file would get its own flock and collide with the one already held.
  if (lock_ >= 0) return true;
  const std::filesystem::path lock_path = folder_ / kProtocolLockName;
  // Opened without truncation: the file only carries the lock.
  lock_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock_ < 0) return false;
  int result;
  do {
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting for the other instance
    // to exit.
    result = ::flock(lock_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    CloseFd(lock_);
    return false;
  }
  return true;
}

void ProtocolLog::RotateBackups() const {
  const auto backup = [this](std::size_t i) { return folder_ / kProtocolBackupNames[i]; };
  RemoveIfPresent(backup(kProtocolBackupNames.size() - 1));
  // Works from the oldest name to the newest, so each target has just been vacated: bak4 to bak5
  // first, protocol.bak to bak1 last.
  for (std::size_t i = kProtocolBackupNames.size() - 1; i > 0; --i) MoveDown(backup(i - 1), backup(i));
  std::error_code ignored;
  std::filesystem::rename(folder_ / kProtocolFileName, backup(0), ignored);
}

bool ProtocolLog::CreateFreshProtocol() {
  const std::filesystem::path path = folder_ / kProtocolFileName;
  file_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (file_ < 0) return false;
  current_ = path;
  return true;
}

void ProtocolLog::WriteLine(std::string_view line) {
  std::string whole;
  whole.reserve(line.size() + 2);
  whole.append(line);
  whole.append("\r\n");
  std::lock_guard guard(mutex_);
  if (file_ >= 0) write_fully(file_, whole);
}

bool ProtocolLog::UseFile(const std::filesystem::path& file) {
  std::lock_guard guard(mutex_);
  if (lock_ < 0) return false;  // never opened: the folder is not ours
  CloseFileLocked();
  file_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (file_ >= 0) {
    current_ = file;
    return true;
  }
  // Rotation must come first, because CreateFreshProtocol truncates "protocol.vmr". The result
  // stays false even when this fallback works.
  RotateBackups();
  CreateFreshProtocol();
  return false;
}

void ProtocolLog::CloseFileLocked() { CloseFd(file_); }

void ProtocolLog::AppendToCumulativeLocked() {
  const std::filesystem::path all = folder_ / kCumulativeProtocolName;
  int target = ::open(all.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (target < 0) return;
  ReadInPieces(current_, [target](std::string_view piece) { return write_fully(target, piece); });
  CloseFd(target);
}

void ProtocolLog::CloseAndKeep() {
  std::lock_guard guard(mutex_);
  if (file_ < 0) return;
  CloseFileLocked();
  AppendToCumulativeLocked();
  // Released last, so that no other instance can rotate the file while it is being copied.
  CloseFd(lock_);
}

std::string ProtocolLog::current_name() const {
  std::lock_guard guard(mutex_);
  std::string name = current_.string();
  if (name.size() > kDisplayNameLength) name.resize(kDisplayNameLength);
  return name;
}

std::uintmax_t ProtocolLog::SizeBytes() const {
  std::lock_guard guard(mutex_);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(current_, error);
  return error ? 0 : size;
}

std::string ProtocolLog::ReadAll() const {
  std::lock_guard guard(mutex_);
  std::string text;
  ReadInPieces(current_, [&text](std::string_view piece) {
    text.append(piece);
    return true;
  });
  return text;
}

}  // namespace velmora
