// Writing a whole buffer to a file descriptor, going on after partial
// writes and interrupted calls; and a whole file at once.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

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

// Creates or replaces `file` with `data`; false with a reason when the
// file cannot be written completely.
inline bool write_whole_file(const std::filesystem::path& file, std::string_view data, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + file.string();
    return false;
  }
  const bool written = write_fully(fd, data);
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) error = "cannot write " + file.string();
  return written && closed;
}

}  // namespace velmora
