// The cache of raw 4096-byte file blocks (`read_block8`) through which the
// plain and packed 8-piece files are read: a few slots filled round-robin.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "endgame/database_file.h"

namespace velmora {

inline constexpr int kFileBlockBytes = 4096;
// `n8r`: the number of slots the opening gives the cache.
inline constexpr int kRawCacheSlots = 10;

class RawBlockCache {
 public:
  // Block k of the cache is the file's block base + k. Slots are numbered
  // 1..slots as the log and the tests count them.
  RawBlockCache(int slots, std::int64_t base_block);

  // `read_block8`: the bytes of block k, from its slot or read into the
  // next slot round-robin (a block past the end of the file is padded
  // with zeros). nullptr when the block does not start inside the file or
  // the read fails.
  const std::uint8_t* Read(const DatabaseFile& file, std::int64_t block);

  int slots() const { return static_cast<int>(blocks_.size()); }
  // The slot holding block k, 0 when it is not cached.
  int SlotOf(std::int64_t block) const;
  std::uint64_t wraps() const { return wraps_; }

 private:
  std::int64_t base_block_;
  std::vector<std::array<std::uint8_t, kFileBlockBytes>> data_;
  // The block each slot holds, -1 for an empty slot. With ten slots a
  // look at each is as quick as a map from block to slot, and needs no
  // memory for the millions of blocks a file has.
  std::vector<std::int64_t> blocks_;
  int last_slot_ = 0;
  std::uint64_t wraps_ = 0;
};

}  // namespace velmora
