// The distance file: one signed byte per position beside the 8-piece
// values, telling how fast the side to move wins (larger is faster).
#pragma once

#include <cstdint>
#include <optional>

#include "endgame/class_table.h"
#include "endgame/database_file.h"

namespace velmora {

// Five bytes per value byte of a logical block.
inline constexpr std::int64_t kDistanceBlockBytes = 20480;
// Versions below this one leave the block out of the offset.
inline constexpr int kFirstDistanceVersionWithBlocks = 4;

constexpr std::int64_t DistanceOffset(const BlockAddress& a, int version) {
  const std::int64_t block_term = version < kFirstDistanceVersionWithBlocks ? 0 : a.block * kDistanceBlockBytes;
  return block_term + std::int64_t{a.byte} * 5 + a.digit - 1;
}

// The version a stored version word stands for (6 is read as 4).
constexpr int DistanceVersionOf(std::int32_t word) { return word == 6 ? 4 : word; }
// Pieces a version covers: 6 for version 4, 7 for version 7, none else.
constexpr int DistanceLimitOf(int version) { return version == 4 ? 6 : version == 7 ? 7 : 0; }

// The file is memory-mapped: the probes read one byte per child of every
// position they look at, scattered over the whole file, and a system call
// per byte made the distance path several times slower than the values.
class DistanceFile {
 public:
  DistanceFile(DatabaseFile file, int version)
      : file_(std::move(file)), version_(version), limit_(DistanceLimitOf(version)) {
    file_.Map();
  }

  const DatabaseFile& file() const { return file_; }
  int version() const { return version_; }
  int limit() const { return limit_; }

  // The stored byte of a position; nullopt outside the file.
  std::optional<std::int8_t> Byte(const BlockAddress& address) const;

  // Every class of the value file within the limit must lie inside the
  // file; a description of the first that does not.
  std::optional<std::string> FindClassOutside(const ClassTable& classes) const;

 private:
  DatabaseFile file_;
  int version_;
  int limit_;
};

}  // namespace velmora
