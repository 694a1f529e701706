/*
 * Builds the system description by scanning the kernel's release text from left to right with one
 * shared position, and counts processors with a fallback of one.
 */
#include "shell/system_info.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace velmora {

namespace {

// Reads the decimal number at `at` and moves past it; -1 when none.
int read_number(std::string_view text, std::size_t& at) {
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return -1;
  // Stopping once the value reaches 100000 keeps it at 999999 or less, so it cannot overflow;
  // further digits stay unread.
  int value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && value < 100000) value = value * 10 + (text[at++] - '0');
  return value;
}

}  // namespace

std::string format_os_text(std::string_view system_name, std::string_view release) {
  std::size_t at = 0;
  const int major = read_number(release, at);
  int minor = -1;
  if (major >= 0 && at < release.size() && release[at] == '.') minor = read_number(release, ++at);
  if (major < 0 || minor < 0) return std::string(system_name);
  int build = 0;
  // A dot without a number after it gives build 0 instead of -1.
  if (at < release.size() && release[at] == '.') build = std::max(read_number(release, ++at), 0);
  char head[160];
  // The precision is needed because a string_view need not end in a null; an overlong name is cut
  // to fit the buffer.
  std::snprintf(head, sizeof head, "%.*s %d.%d (Build %d", static_cast<int>(system_name.size()), system_name.data(),
                major, minor, build);
  // "6.1.12" is used up here and ends as "(Build 12)"; "6.1.12-amd64" has text left, so the whole
  // release follows.
  if (at >= release.size()) return std::string(head) + ")";
  return std::string(head) + ": " + std::string(release) + ")";
}

std::string operating_system_text() {
  utsname names{};
  if (uname(&names) != 0) return "Linux";
  return format_os_text(names.sysname, names.release);
}

int processor_count() {
  // The library returns 0 when the count is unknown.
  const unsigned count = std::thread::hardware_concurrency();
  return count == 0 ? 1 : static_cast<int>(count);
}

}  // namespace velmora
