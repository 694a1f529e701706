// Read-only database files: POSIX descriptors and positioned reads.
#include "endgame/database_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace velmora {

// Owns a POSIX descriptor and, once Map succeeds, a read-only mapping of the same file, and copies
// byte ranges from the mapping if there is one. Open accepts only regular files and takes the size
// once; later bounds checks use that size. Moving hands over both resources and clears the source,
// so each is released by one owner. The functions at the end decode little-endian integers byte by
// byte, whatever the machine's byte order or the alignment.
std::optional<DatabaseFile> DatabaseFile::Open(const std::filesystem::path& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return std::nullopt;
  }
  return DatabaseFile(descriptor, static_cast<std::int64_t>(status.st_size), path.filename().string());
}

DatabaseFile::DatabaseFile(DatabaseFile&& other) noexcept
    : descriptor_(other.descriptor_), size_(other.size_), name_(std::move(other.name_)), mapped_(other.mapped_) {
  other.descriptor_ = -1;
  other.mapped_ = nullptr;
}

DatabaseFile& DatabaseFile::operator=(DatabaseFile&& other) noexcept {
  if (this != &other) {
    // Has to come before size_ is replaced, since unmapping needs the length of the old mapping.
    Unmap();
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = other.descriptor_;
    size_ = other.size_;
    name_ = std::move(other.name_);
    mapped_ = other.mapped_;
    other.descriptor_ = -1;
    other.mapped_ = nullptr;
  }
  return *this;
}

DatabaseFile::~DatabaseFile() {
  Unmap();
  if (descriptor_ >= 0) ::close(descriptor_);
}

// Calling it again is harmless. An empty file is refused because mmap takes no zero length; after
// a failure reads still work through the descriptor.
bool DatabaseFile::Map() {
  if (mapped_ != nullptr) return true;
  if (descriptor_ < 0 || size_ <= 0) return false;
  void* map = ::mmap(nullptr, static_cast<std::size_t>(size_), PROT_READ, MAP_PRIVATE, descriptor_, 0);
  if (map == MAP_FAILED) return false;
  // Probes jump all over the file: read-ahead would only fetch pages no one asks for.
  ::madvise(map, static_cast<std::size_t>(size_), MADV_RANDOM);
  mapped_ = static_cast<const std::uint8_t*>(map);
  return true;
}

void DatabaseFile::WillReadThrough(std::int64_t offset, std::int64_t length) const {
  if (mapped_ == nullptr || offset < 0 || length <= 0 || offset >= size_) return;
  const std::int64_t page = ::sysconf(_SC_PAGESIZE);
  // madvise wants a start on a page boundary: with pages of 4,096 bytes, offset 10,000 becomes
  // 8,192.
  const std::int64_t start = offset / page * page;
  const std::int64_t end = std::min(size_, offset + length);
  ::madvise(const_cast<std::uint8_t*>(mapped_) + start, static_cast<std::size_t>(end - start), MADV_WILLNEED);
}

void DatabaseFile::Unmap() {
  if (mapped_ == nullptr) return;
  ::munmap(const_cast<std::uint8_t*>(mapped_), static_cast<std::size_t>(size_));
  mapped_ = nullptr;
}

bool DatabaseFile::ReadExact(std::int64_t offset, void* out, std::size_t length) const {
  // Compares with the space left instead of adding offset and length, which could overflow. With
  // size 100 and offset 90, 10 bytes pass and 11 fail.
  if (offset < 0 || offset > size_ || static_cast<std::int64_t>(length) > size_ - offset) return false;
  if (mapped_ != nullptr) {
    std::memcpy(out, mapped_ + offset, length);
    return true;
  }
  auto* bytes = static_cast<char*>(out);
  std::size_t done = 0;
  while (done < length) {
    // pread may return fewer bytes than asked for, so the loop goes on from where it stopped. A
    // result of 0 means the file now ends earlier than when it was opened.
    const ssize_t got = ::pread(descriptor_, bytes + done, length - done, static_cast<off_t>(offset + done));
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// With size 100, offset 90 and length 16, 10 bytes are read and 6 are zero. An offset at or past
// the end fails instead of giving only zeros.
bool DatabaseFile::ReadPadded(std::int64_t offset, void* out, std::size_t length) const {
  if (offset < 0 || offset >= size_) return false;
  const auto available = static_cast<std::size_t>(std::min<std::int64_t>(size_ - offset, static_cast<std::int64_t>(length)));
  std::memset(static_cast<char*>(out) + available, 0, length - available);
  return ReadExact(offset, out, available);
}

std::int32_t ReadInt32(const std::uint8_t* b) {
  // Widened to unsigned before shifting, because a top byte of 128 or more would not fit a signed
  // int.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                   static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

std::int16_t ReadInt16(const std::uint8_t* b) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | b[1] << 8));
}

std::int64_t ReadInt64(const std::uint8_t* b) {
  // The low half has to be unsigned: a set top bit would otherwise spread ones over the high half
  // when widened.
  const auto low = static_cast<std::uint32_t>(ReadInt32(b));
  const auto high = static_cast<std::uint32_t>(ReadInt32(b + 4));
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(high) << 32 | low);
}

}  // namespace velmora
