#include "shell/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "shell/write_fully.h"

namespace velmora {
namespace {

// Temporary names must differ between the threads and processes that save
// into one folder at the same time.
std::atomic<unsigned> temporary_counter{0};

constexpr int kTemporaryNameAttempts = 100;

std::string reason(int error_number) { return std::strerror(error_number); }

std::filesystem::path folder_of(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// A hidden name beside `file`: "." + name + "." + process + "-" + n + ".tmp".
std::filesystem::path temporary_name_for(const std::filesystem::path& file) {
  const unsigned n = temporary_counter.fetch_add(1);
  return folder_of(file) /
         ("." + file.filename().string() + "." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp");
}

// Creates a fresh temporary file beside `file`; -1 when none can be made.
int create_temporary(const std::filesystem::path& file, std::filesystem::path& name, int& error_number) {
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    name = temporary_name_for(file);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    error_number = errno;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// The folder's entries reach the disk too: the rename is not lost with
// the power.
void sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

}  // namespace

std::filesystem::path previous_version_of(const std::filesystem::path& file) {
  std::filesystem::path previous = file;
  previous += "_prev";
  return previous;
}

std::string replace_refusal(const std::filesystem::path& file, SymbolicLinks links) {
  struct stat status{};
  if (::lstat(file.c_str(), &status) != 0) return {};  // no such file: it is created
  if (S_ISREG(status.st_mode)) return {};
  if (S_ISLNK(status.st_mode) && links == SymbolicLinks::Follow) {
    if (::stat(file.c_str(), &status) != 0) return file.string() + " is a symbolic link to no file";
    if (S_ISREG(status.st_mode)) return {};
    return file.string() + " is a symbolic link to " + kind_of(status.st_mode) + ", not to a regular file";
  }
  return file.string() + " is " + kind_of(status.st_mode) + ", not a regular file: nothing was written";
}

AtomicFile::AtomicFile(const std::filesystem::path& target, const AtomicWriteOptions& options)
    : target_(target), options_(options) {
  if (const std::string refusal = replace_refusal(target, options.links); !refusal.empty()) {
    Fail(refusal);
    return;
  }
  struct stat status{};
  const bool exists = ::lstat(target.c_str(), &status) == 0;
  if (exists && S_ISLNK(status.st_mode)) {
    // Followed (the check above refused it otherwise): the file it names
    // is replaced in its own folder, so that the rename stays atomic.
    std::error_code code;
    target_ = std::filesystem::canonical(target, code);
    if (code) {
      Fail("cannot follow " + target.string() + ": " + code.message());
      return;
    }
    ::stat(target_.c_str(), &status);
  }
  int error_number = 0;
  fd_ = create_temporary(target_, temporary_, error_number);
  if (fd_ < 0) {
    Fail("cannot write " + target.string() + ": no temporary file in " + folder_of(target_).string() + ": " +
         reason(error_number));
    return;
  }
  // The new file keeps the old one's permissions.
  if (exists) ::fchmod(fd_, status.st_mode & 07777);
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  RemoveTemporary();
}

bool AtomicFile::Fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
  return false;
}

void AtomicFile::RemoveTemporary() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool AtomicFile::Write(std::string_view data) {
  if (!ok()) return false;
  if (!write_fully(fd_, data)) return Fail("cannot write " + target_.string() + ": " + reason(errno));
  return true;
}

// The old file stays under its "_prev" name through a second link, so the
// target is never missing; where links cannot be made it is renamed.
bool AtomicFile::KeepPrevious() {
  struct stat status{};
  if (::lstat(target_.c_str(), &status) != 0) return true;  // nothing to keep
  const std::filesystem::path previous = previous_version_of(target_);
  if (const std::string refusal = replace_refusal(previous, SymbolicLinks::Refuse); !refusal.empty())
    return Fail("cannot keep the old file: " + refusal);
  const std::filesystem::path link = temporary_name_for(previous);
  if (::link(target_.c_str(), link.c_str()) == 0) {
    if (::rename(link.c_str(), previous.c_str()) == 0) return true;
    const int error_number = errno;
    ::unlink(link.c_str());
    return Fail("cannot keep the old file as " + previous.string() + ": " + reason(error_number));
  }
  if (::rename(target_.c_str(), previous.c_str()) == 0) return true;
  return Fail("cannot keep the old file as " + previous.string() + ": " + reason(errno));
}

bool AtomicFile::Commit() {
  if (!ok()) return false;
  const bool synced = ::fsync(fd_) == 0;
  const int sync_error = errno;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!synced || !closed) return Fail("cannot write " + target_.string() + ": " + reason(sync_error));
  // The target may have changed since the check.
  if (const std::string refusal = replace_refusal(target_, SymbolicLinks::Refuse); !refusal.empty())
    return Fail(refusal);
  if (options_.keep_previous && !KeepPrevious()) return false;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0)
    return Fail("cannot replace " + target_.string() + ": " + reason(errno));
  temporary_.clear();
  sync_folder(folder_of(target_));
  return true;
}

bool write_file_atomically(const std::filesystem::path& file, std::string_view data, std::string& error,
                           const AtomicWriteOptions& options) {
  AtomicFile out(file, options);
  if (out.Write(data) && out.Commit()) return true;
  error = out.error();
  return false;
}

}  // namespace velmora
