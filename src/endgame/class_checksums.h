// Checksums of the classes of a generated flat file and its distance
// file, kept in a companion file beside the flat file ("Velmo_e8f.vdb.sum"),
// so that a damaged class is refused instead of giving wrong answers.
// The bytes of a class are its whole logical blocks in both files.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "endgame/database_file.h"
#include "endgame/index_end8.h"

namespace velmora {

inline constexpr const char* kChecksumSuffix = ".sum";
inline constexpr const char* kChecksumHeader = "velmora endgame checksums 1";

// A 64-bit hash of a byte stream fed in pieces of any size. Every step is
// one-to-one, so a single changed word always changes the result.
class ByteHasher {
 public:
  void Add(std::span<const std::uint8_t> bytes);
  std::uint64_t Finish() const;

 private:
  void AddWord(std::uint64_t word);
  std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
  std::uint64_t length_ = 0;
  std::array<std::uint8_t, 8> pending_{};
  int pending_count_ = 0;
};

// A stretch of a file; bytes past the file's end count as zeros.
struct ByteRange {
  std::int64_t offset = 0;
  std::int64_t length = 0;
};

// The hash of a range of a file; nullopt when it cannot be read. A mapped
// file is hashed in place.
std::optional<std::uint64_t> ChecksumOfRange(const DatabaseFile& file, const ByteRange& range);

// The logical blocks of the class `counts` starting at `first_block`, in
// the flat file and in a distance file (versions with the block term).
ByteRange ValueBytesOfClass(const PieceCounts& counts, std::int64_t first_block);
ByteRange DistanceBytesOfClass(const PieceCounts& counts, std::int64_t first_block);

struct ClassChecksum {
  bool listed = false;
  std::int64_t first_block = -1;
  std::uint64_t values = 0;
  std::uint64_t distances = 0;
};
using ClassChecksums = std::array<ClassChecksum, kClassKeys8>;

std::filesystem::path ChecksumPathOf(const std::filesystem::path& flat_file);

// The checksum file's text for sums already taken (one line per class of
// `classes`, in key order).
std::string ClassChecksumText(const ClassTable& classes, const ClassChecksums& sums);

// Writes the checksum file of every class of `classes`; false when a file
// cannot be read or the result cannot be written.
bool WriteClassChecksums(const std::filesystem::path& path, const ClassTable& classes, const DatabaseFile& values,
                         const DatabaseFile& distances);

struct ChecksumReading {
  bool present = false;  // the file exists
  std::string error;     // not empty when it exists but cannot be read
  ClassChecksums sums{};
};
ChecksumReading ReadClassChecksums(const std::filesystem::path& path);

}  // namespace velmora

namespace velmora {

// The checks of an open flat file whose companion file was read: each
// class is checked at its first probe, the values and the distances
// apart, since either file may be the damaged one.
enum class CheckState : std::uint8_t { Unchecked, Good, Refused };
struct ClassVerification {
  ClassChecksums sums{};
  std::array<CheckState, kClassKeys8> values{};
  std::array<CheckState, kClassKeys8> distances{};
};

}  // namespace velmora
