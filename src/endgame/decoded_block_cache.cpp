// Round-robin rows of decoded Huffman blocks.
#include "endgame/decoded_block_cache.h"

namespace velmora {

namespace {
// Logical blocks are numbered from 0, so looking one up never matches this tag.
constexpr std::int64_t kEmptyRow = -2;
}

DecodedBlockCache::DecodedBlockCache(int rows)
    : data_(static_cast<std::size_t>(rows < 1 ? 1 : rows)), tags_(data_.size(), kEmptyRow) {}

int DecodedBlockCache::RowOf(std::int64_t logical_block) const {
  for (std::size_t i = 0; i < tags_.size(); ++i)
    if (tags_[i] == logical_block) return static_cast<int>(i);
  return -1;
}

const DecodedBlock* DecodedBlockCache::Find(std::int64_t logical_block) const {
  const int row = RowOf(logical_block);
  return row < 0 ? nullptr : &data_[static_cast<std::size_t>(row)];
}

DecodedBlock& DecodedBlockCache::Store(std::int64_t logical_block) {
  // last_row_ starts at -1: with 3 rows the stores go to rows 0, 1, 2 and then 0 again, which
  // counts one wrap.
  if (last_row_ + 1 >= rows()) {
    last_row_ = 0;
    ++wraps_;
  } else {
    ++last_row_;
  }
  // The row counts as a hit from here on, so the caller must fill it before the next Find.
  tags_[static_cast<std::size_t>(last_row_)] = logical_block;
  return data_[static_cast<std::size_t>(last_row_)];
}

}  // namespace velmora
