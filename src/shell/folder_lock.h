// The claim on a program folder that the running program holds through its
// protocol: maintenance that must not run beside it (the position
// database's repair, compaction, cleaning, export and update) takes the
// same claim first, and gives way when someone holds it.
#pragma once

#include <filesystem>
#include <string>

namespace velmora {

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Claims `folder` without waiting; false when another process (or another
  // claim of this one) holds it, or the lock file cannot be made.
  bool TryLock(const std::filesystem::path& folder);
  bool held() const { return fd_ >= 0; }
  // After a failed TryLock: another process holds the claim (as opposed
  // to the lock file not being possible, see failure()).
  bool held_elsewhere() const { return held_elsewhere_; }
  // Why the last TryLock failed, in the system's words.
  const std::string& failure() const { return failure_; }

 private:
  int fd_ = -1;
  bool held_elsewhere_ = false;
  std::string failure_;
};

}  // namespace velmora
