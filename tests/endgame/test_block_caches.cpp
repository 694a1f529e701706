// The raw block cache (`read_block8`): slots filled round-robin.
#include "endgame/raw_block_cache.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/endgame_file_writers.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

TEST(RawBlockCache, FillsTenSlotsRoundRobinAndReadsBlocksFromTheBase) {
  testing::TemporaryFolder folder;
  // Twelve blocks after a two-block header; block k is filled with k.
  std::vector<std::uint8_t> bytes(14 * 4096);
  for (int k = 0; k < 12; ++k) std::fill_n(bytes.begin() + (k + 2) * 4096, 4096, static_cast<std::uint8_t>(k + 1));
  testing::WriteAt(folder / "blocks", 0, bytes);
  const std::optional<DatabaseFile> file = DatabaseFile::Open(folder / "blocks");
  ASSERT_TRUE(file);

  RawBlockCache cache(kRawCacheSlots, 2);
  for (int k = 0; k < 10; ++k) {
    const std::uint8_t* block = cache.Read(*file, k);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], k + 1);
    EXPECT_EQ(block[4095], k + 1);
    EXPECT_EQ(cache.SlotOf(k), k + 1);
  }
  EXPECT_EQ(cache.wraps(), 0u);
  EXPECT_EQ(cache.Read(*file, 3)[0], 4);  // cached: no slot moves
  EXPECT_EQ(cache.SlotOf(3), 4);
  EXPECT_EQ(cache.Read(*file, 10)[0], 11);  // after slot 10 the next block goes to slot 1
  EXPECT_EQ(cache.SlotOf(10), 1);
  EXPECT_EQ(cache.SlotOf(0), 0);
  EXPECT_EQ(cache.wraps(), 1u);
  EXPECT_EQ(cache.Read(*file, 12), nullptr);  // past the end of the file
  EXPECT_EQ(cache.Read(*file, -1), nullptr);
}

}  // namespace
}  // namespace velmora
