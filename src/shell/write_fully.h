// Writing a whole buffer to a file descriptor, going on after partial
// writes and interrupted calls; and a whole file at once.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/atomic_file.h"

namespace velmora {

inline bool write_fully(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Creates or replaces `file` with `data`, atomically (see atomic_file.h);
// false with a reason when the file cannot be written completely.
inline bool write_whole_file(const std::filesystem::path& file, std::string_view data, std::string& error,
                             SymbolicLinks links = SymbolicLinks::Refuse) {
  return write_file_atomically(file, data, error, AtomicWriteOptions{.keep_previous = false, .links = links});
}

}  // namespace velmora
