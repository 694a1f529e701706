// Round-robin slots of raw file blocks.
#include "endgame/raw_block_cache.h"

namespace velmora {

// Looks for a block slot by slot and, on a miss, reads it over the slot next in turn, so a
// returned pointer keeps its bytes only until that slot is filled again.
RawBlockCache::RawBlockCache(int slots, std::int64_t base_block)
    : base_block_(base_block), data_(static_cast<std::size_t>(slots)), blocks_(static_cast<std::size_t>(slots), -1) {}

int RawBlockCache::SlotOf(std::int64_t block) const {
  for (std::size_t i = 0; i < blocks_.size(); ++i)
    if (blocks_[i] == block) return static_cast<int>(i) + 1;
  return 0;
}

const std::uint8_t* RawBlockCache::Read(const DatabaseFile& file, std::int64_t block) {
  if (block < 0) return nullptr;
  if (const int slot = SlotOf(block); slot != 0) return data_[slot - 1].data();
  if (last_slot_ >= slots()) {
    last_slot_ = 1;
    ++wraps_;
  } else {
    ++last_slot_;
  }
  const std::size_t index = static_cast<std::size_t>(last_slot_ - 1);
  // The slot gives up its old block before the read, so a failed read leaves it empty instead of
  // naming bytes that may have changed.
  blocks_[index] = -1;
  if (!file.ReadPadded((block + base_block_) * kFileBlockBytes, data_[index].data(), kFileBlockBytes)) return nullptr;
  blocks_[index] = block;
  return data_[index].data();
}

}  // namespace velmora
