// Positioned writes through POSIX descriptors.
#include "endgame/file_writing.h"

#include <fcntl.h>
#include <unistd.h>

#include "endgame/class_table.h"

namespace velmora {

// Serialises the class table and writes byte ranges into files. For a flat file, WithFlatVersion
// stamps a copy of the table, ClassTableBytes turns it into bytes and WriteAt can place them at
// offset 0. PutInt32 shifts the value out byte by byte, so the host's byte order does not matter;
// the vector must already hold four bytes from `at`.
void PutInt32(std::vector<std::uint8_t>& out, std::size_t at, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::vector<std::uint8_t> ClassTableBytes(const ClassTable& table) {
  std::vector<std::uint8_t> bytes(kClassTableBytes);
  for (int key = 0; key < kClassKeys8; ++key) PutInt32(bytes, static_cast<std::size_t>(key) * 4, table[key]);
  return bytes;
}

ClassTable WithFlatVersion(ClassTable table, int version) {
  // Entry 4 starts at byte 4 * 4 = 16; the mask leaves its other three bytes zero.
  table[4] = version & 0xFF;
  return table;
}

bool WriteAt(const std::filesystem::path& path, std::int64_t offset, std::span<const std::uint8_t> bytes) {
  // There is no O_TRUNC, so bytes outside the written range survive.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  // pwrite may accept fewer bytes than asked, so the rest is sent again from where it stopped.
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Some write errors surface only at close, so its result counts as well.
  const bool closed = ::close(fd) == 0;
  return done == bytes.size() && closed;
}

}  // namespace velmora
