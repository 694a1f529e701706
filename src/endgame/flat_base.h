// The flat 8-piece file: logical blocks stored as they are after the class
// table. Probes read through a one-block buffer (`current8`); the children
// of a probe read their byte straight from the file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "endgame/class_table.h"
#include "endgame/database_file.h"

namespace velmora {

// The flat file keeps its version in byte 16, the low byte of entry 4.
inline constexpr int kFlatVersionOffset = 16;
// Class key of four white men against four black men: present only in a
// file that holds the 4 + 4 classes.
inline constexpr int kFourAgainstFourKey = 2080;
inline constexpr std::int64_t kPositionsWithFourAgainstFour = 440'005'309'506;
inline constexpr std::int64_t kPositionsWithoutFourAgainstFour = 188'514'930'522;

// File offset of byte j of logical block k in a flat or plain file.
constexpr std::int64_t BlockByteOffset(const BlockAddress& a) {
  return kClassTableBytes + a.block * 4096 + a.byte - 1;
}

class FlatBase {
 public:
  FlatBase(DatabaseFile file, const ClassTable& classes, int version);

  const ClassTable& classes() const { return classes_; }
  const DatabaseFile& file() const { return file_; }
  int version() const { return version_; }
  std::int64_t current_block() const { return current_; }
  // A class found damaged is left out: the probes find it absent.
  void RefuseClass(int class_key) { classes_[static_cast<std::size_t>(class_key)] = -1; }

  // The value byte through the buffer; `hit` tells whether the block was
  // already there. nullopt when the read fails.
  std::optional<std::int8_t> ReadBuffered(const BlockAddress& address, bool& hit);
  // The value byte read from the file, leaving the buffer alone.
  std::optional<std::int8_t> ReadDirect(const BlockAddress& address) const;

 private:
  DatabaseFile file_;
  ClassTable classes_;
  int version_;
  std::array<std::int8_t, 4096> buffer_{};
  std::int64_t current_ = -1;
};

}  // namespace velmora
