// A database file opened read-only, read by offset. Every read is checked
// against the file's size, so that no offset taken from a file's own
// tables can reach outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

class DatabaseFile {
 public:
  // nullopt when the file does not exist or cannot be opened.
  static std::optional<DatabaseFile> Open(const std::filesystem::path& path);

  DatabaseFile(DatabaseFile&& other) noexcept;
  DatabaseFile& operator=(DatabaseFile&& other) noexcept;
  DatabaseFile(const DatabaseFile&) = delete;
  DatabaseFile& operator=(const DatabaseFile&) = delete;
  ~DatabaseFile();

  const std::string& name() const { return name_; }
  std::int64_t size() const { return size_; }

  // Reads exactly `length` bytes at `offset`; false when the range is not
  // wholly inside the file or the read fails.
  bool ReadExact(std::int64_t offset, void* out, std::size_t length) const;
  // Reads `length` bytes at `offset`, zero-filling what lies past the end
  // of the file (the last block of a file may be short); false when
  // `offset` itself is outside the file or the read fails.
  bool ReadPadded(std::int64_t offset, void* out, std::size_t length) const;

  // Maps the whole file into memory, for files read a byte here and a
  // byte there; reads then copy from the map. False when the system
  // refuses: reads keep going through the descriptor.
  bool Map();
  // The mapped bytes (size() of them), nullptr when not mapped.
  const std::uint8_t* mapped() const { return mapped_; }
  // A stretch of the mapped file is about to be read through (a
  // checksum): the system may fetch it ahead instead of page by page.
  void WillReadThrough(std::int64_t offset, std::int64_t length) const;

 private:
  DatabaseFile(int descriptor, std::int64_t size, std::string name)
      : descriptor_(descriptor), size_(size), name_(std::move(name)) {}
  void Unmap();

  int descriptor_ = -1;
  std::int64_t size_ = 0;
  std::string name_;
  const std::uint8_t* mapped_ = nullptr;
};

// Little-endian integers inside a byte buffer (the files are little-endian
// whatever the machine).
std::int32_t ReadInt32(const std::uint8_t* bytes);
std::int16_t ReadInt16(const std::uint8_t* bytes);
std::int64_t ReadInt64(const std::uint8_t* bytes);

}  // namespace velmora
