// Writing a whole buffer to a file descriptor, going on after partial
// writes and interrupted calls.
#pragma once

#include <unistd.h>

#include <cerrno>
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

}  // namespace velmora
