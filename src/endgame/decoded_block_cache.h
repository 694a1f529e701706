// The cache of decoded Huffman blocks of the packed file, keyed by the
// logical block whose start they hold: rows filled round-robin.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "endgame/huffman_code.h"

namespace velmora {

using DecodedBlock = std::array<std::uint8_t, kDecodedBlockBytes>;

class DecodedBlockCache {
 public:
  // `max_count_hofman_blockh` rows.
  explicit DecodedBlockCache(int rows);

  int rows() const { return static_cast<int>(tags_.size()); }
  // The row holding logical block b, nullptr when none does.
  const DecodedBlock* Find(std::int64_t logical_block) const;
  // The next row round-robin, now tagged with b, for the caller to fill.
  DecodedBlock& Store(std::int64_t logical_block);
  // The row (0-based) of logical block b, -1 when none.
  int RowOf(std::int64_t logical_block) const;
  std::uint64_t wraps() const { return wraps_; }

 private:
  std::vector<DecodedBlock> data_;
  std::vector<std::int64_t> tags_;  // -2 for an empty row
  int last_row_ = -1;
  std::uint64_t wraps_ = 0;
};

}  // namespace velmora
