#include "shell/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/protocol_log.h"

namespace velmora {

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderLock::TryLock(const std::filesystem::path& folder) {
  if (fd_ >= 0) return true;
  held_elsewhere_ = false;
  failure_.clear();
  // The protocol's lock file: the lock dies with the process that holds it.
  const std::filesystem::path lock_path = folder / kProtocolLockName;
  const int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    failure_ = lock_path.filename().string() + ": " + std::strerror(errno);
    return false;
  }
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    held_elsewhere_ = errno == EWOULDBLOCK;
    failure_ = held_elsewhere_ ? "in use by another program" : std::string(std::strerror(errno));
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

}  // namespace velmora
