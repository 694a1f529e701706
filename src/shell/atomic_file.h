// Replacing a file so that it is always whole: the new content goes to a
// temporary file in the same folder, is flushed and synced to the disk,
// and only then renamed over the target. A program killed at any moment
// leaves either the old file or the new one, never a part of either, and
// the file kept beside it as name + "_prev" (when asked for) is always a
// complete earlier version.
//
// Only regular files are replaced: a directory, a FIFO, a device or a
// socket of the target's name is refused, nothing renamed. A symbolic
// link is refused too unless the caller says the user named it; then the
// file it points to is replaced and the link stays.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

enum class SymbolicLinks {
  Refuse,  // the name was made by the program (an extension changed, a settings file)
  Follow,  // the user named this very file: replace what the link points to
};

struct AtomicWriteOptions {
  // The file replaced is kept as name + "_prev".
  bool keep_previous = false;
  SymbolicLinks links = SymbolicLinks::Refuse;
};

// The "_prev" companion of a file.
std::filesystem::path previous_version_of(const std::filesystem::path& file);

class AtomicFile {
 public:
  // Checks the target and creates the temporary file; see ok() and error().
  AtomicFile(const std::filesystem::path& target, const AtomicWriteOptions& options = {});
  // Without Commit the temporary file is removed and the target untouched.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // The file that is replaced (a symbolic link's target when followed).
  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temporary() const { return temporary_; }

  bool Write(std::string_view data);
  // Syncs the temporary file, keeps the old file as "_prev" when asked
  // for and renames the new one over the target. False with error() set
  // when anything failed; the target is then as it was.
  bool Commit();

 private:
  bool Fail(std::string message);
  bool KeepPrevious();
  void RemoveTemporary();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  AtomicWriteOptions options_;
  int fd_ = -1;
  std::string error_;
};

// The whole of `data` written to `file` as above; false with a reason.
bool write_file_atomically(const std::filesystem::path& file, std::string_view data, std::string& error,
                           const AtomicWriteOptions& options = {});

// Why `file` cannot be replaced by a new regular file (empty when it can):
// it is a directory, a FIFO, a device, a socket, or a symbolic link not
// to be followed.
std::string replace_refusal(const std::filesystem::path& file, SymbolicLinks links);

}  // namespace velmora
