// The packed 8-piece file: written by the test packer (run length and
// Huffman), read back value byte by value byte and through the probes.
#include "endgame/packed_base.h"

#include <gtest/gtest.h>

#include <random>

#include "endgame/value_probes.h"
#include "records/notation.h"
#include "support/endgame_file_writers.h"
#include "support/endgame_probing.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::LogicalBlocks;
using testing::TinySolution;

// Random value bytes with stretches of draws, as packed files hold them.
LogicalBlocks RandomBlocks(int count, unsigned seed) {
  LogicalBlocks blocks(count);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> value(-121, 121);
  std::uniform_int_distribution<int> choice(0, 19);
  for (int k = 0; k < count; ++k) {
    for (int j = 1; j <= kValueBytesPerBlock; ++j) {
      const int pick = choice(random);
      if (pick == 0) {  // a run of draws, now and then a long one
        const int length = choice(random) + choice(random) == 0 ? 300 : 2 + choice(random) / 2;
        for (int n = 0; n < length && j <= kValueBytesPerBlock; ++n) blocks.set_byte(k, j++, 0);
        --j;
      } else {
        blocks.set_byte(k, j, static_cast<std::int8_t>(value(random)));
      }
    }
  }
  return blocks;
}

class PackedFileTest : public ::testing::Test {
 protected:
  std::unique_ptr<PackedBase> OpenDirect(const LogicalBlocks& blocks, testing::PackedFileOptions options,
                                         int decoded_rows = 10) {
    ClassTable table;
    table.fill(-1);
    map_ = testing::WritePackedFile(folder_ / kPackedFileName, table, blocks, options);
    MemoryBudget budget = BudgetForPhysicalMemory(4096);
    PackedOpening opening = OpenPackedBase(*DatabaseFile::Open(folder_ / kPackedFileName), budget, protocol_);
    if (!opening.base) return nullptr;
    opening.base->CreateDecodedCache(decoded_rows);
    opening.base->CreateRawCache(kRawCacheSlots);
    return std::move(opening.base);
  }

  testing::TemporaryFolder folder_;
  testing::PackedFileMap map_;
  RecordingProtocol protocol_;
  std::unique_ptr<WorkerTables> tables_ = WorkerTables::Create();
};

TEST_F(PackedFileTest, ReadsBackEveryValueByteInEveryVersion) {
  const LogicalBlocks blocks = RandomBlocks(5, 11);
  struct Case {
    int version;
    int flag;
  };
  for (const Case c : {Case{1, 0}, Case{1, 1}, Case{2, 1}, Case{3, 0}}) {
    testing::PackedFileOptions options;
    options.version = c.version;
    options.flag = c.flag;
    std::unique_ptr<PackedBase> base = OpenDirect(blocks, options);
    ASSERT_TRUE(base) << "version " << c.version << " " << (protocol_.lines().empty() ? "" : protocol_.lines().back());
    ASSERT_GE(map_.huffman_blocks, map_.logical_blocks - 1);  // blocks' streams cross Huffman blocks
    for (std::int64_t k = 0; k < blocks.count(); ++k)
      for (int j = 1; j <= kValueBytesPerBlock; ++j) ASSERT_EQ(base->ValueByte(k, j), blocks.byte(k, j)) << k << " " << j;
  }
  EXPECT_FALSE(protocol_.Contains("!!"));  // the code's self-test found nothing
  EXPECT_TRUE(protocol_.Contains(" error AM1001 i64=5"));  // few blocks: logged only
}

TEST_F(PackedFileTest, DecodedCacheHoldsTenLogicalBlocksRoundRobin) {
  std::unique_ptr<PackedBase> base = OpenDirect(RandomBlocks(12, 3), {});
  ASSERT_TRUE(base);
  ASSERT_EQ(base->decoded_cache().rows(), 10);
  for (std::int64_t b = 0; b < 10; ++b) ASSERT_TRUE(base->DecodeBlock(b));
  EXPECT_EQ(base->decoded_cache().RowOf(0), 0);
  ASSERT_TRUE(base->DecodeBlock(10));  // the eleventh distinct block evicts the first
  EXPECT_EQ(base->decoded_cache().RowOf(10), 0);
  EXPECT_EQ(base->decoded_cache().RowOf(0), -1);
  EXPECT_EQ(base->decoded_cache().RowOf(1), 1);
  EXPECT_EQ(base->decoded_cache().wraps(), 1u);
  EXPECT_EQ(base->last_decoded(), 10);
}

TEST_F(PackedFileTest, ProbesGiveTheSolvedValues) {
  const TinySolution& solution = TinySolution::TwoPiecesAndThreeKings(false);
  const testing::ClassLayout layout = testing::LayOutClasses(solution.classes(), 1, 2);
  for (int version : {2, 3}) {
    testing::PackedFileOptions options;
    options.version = version;
    options.total_positions = 123456789;
    testing::WritePackedFile(folder_ / kPackedFileName, layout.table, testing::ValueBlocks(layout, solution), options);
    EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
    ASSERT_TRUE(opening.databases);
    EndgameFiles& db = *opening.databases;
    ASSERT_EQ(db.form, Base8Form::Packed);
    EXPECT_EQ(db.db_end_version, version);
    EXPECT_EQ(db.total_positions, 123456789);
    int n = 0;
    solution.ForEach([&](const Position& p, int side, const testing::SolvedValue& v) {
      if (++n % 11 != 0) return;  // every byte is checked above; a sample suffices here
      testing::SetUp(*tables_, p, side);
      ASSERT_EQ(value_end8(db, *tables_, 1, side), v.value * side) << position_to_fen(p, side);
      // With captures pending the probe resolves them and may report a
      // speed score; its sign is the stored value's.
      const Probe8Result r = poisk_end8(db, *tables_, 1, side);
      ASSERT_TRUE(r.answered);
      const int sign = (r.score > 0) - (r.score < 0);
      ASSERT_EQ(sign, v.value * side) << position_to_fen(p, side) << " score " << r.score;
      if (tables_->count(1).capture_count == 0 && version <= 2) {
        ASSERT_EQ(r.score, v.value * side * 29200);
      }
    });
  }
}

TEST_F(PackedFileTest, CorrectionTableSwapsWinAndDrawByColumn) {
  // Two kings against one: a draw stored, corrected into wins by the table.
  const TinySolution& solution = TinySolution::TwoPiecesAndThreeKings(false);
  const testing::ClassLayout layout = testing::LayOutClasses(solution.classes());
  const Position* chosen = nullptr;
  Position candidate;
  solution.ForEach([&](const Position& p, int side, const testing::SolvedValue& v) {
    if (chosen == nullptr && side == kWhite && v.value == 0 && CountPieces(p) == PieceCounts{0, 2, 1, 0}) {
      candidate = p;
      chosen = &candidate;
    }
  });
  ASSERT_NE(chosen, nullptr);
  auto sigma = [](const Position& p) {
    int sum = 0;
    for (int s = 1; s <= 32; ++s) sum += p[s] * (s % 7);
    return sum;
  };
  const int row = ClassKey8(PieceCounts{0, 2, 1, 0});
  const int column = kCorrectionCentre + sigma(candidate) + 20 * kWhite;
  const int mirrored_row = ClassKey8(PieceCounts{0, 1, 2, 0});
  const Position mirrored = FlipColours(candidate);
  const int mirrored_column = kCorrectionCentre - (sigma(mirrored) + 20 * kBlack);
  ASSERT_GE(column, 0);
  ASSERT_LT(column, kCorrectionColumns);
  testing::PackedFileOptions options;
  options.version = 3;
  options.first_correction = -200;
  options.last_correction = 200;
  options.corrections[{row, column}] = kSwapWhiteWin;
  options.corrections[{mirrored_row, mirrored_column}] = kSwapWhiteWin;
  testing::WritePackedFile(folder_ / kPackedFileName, layout.table, testing::ValueBlocks(layout, solution), options);
  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
  ASSERT_TRUE(opening.databases);
  EndgameFiles& db = *opening.databases;
  db.signature = sigma;

  testing::SetUp(*tables_, candidate, kWhite);
  EXPECT_EQ(value_end8(db, *tables_, 1, kWhite), 1);  // code 1: White's draw becomes a win
  // The mirror is indexed flipped: its column is mirrored and code 1 acts
  // as code 2, so Black's draw becomes Black's win.
  testing::SetUp(*tables_, mirrored, kBlack);
  EXPECT_EQ(value_end8(db, *tables_, 1, kBlack), -1);
  // Without a signature source nothing is corrected.
  db.signature = nullptr;
  testing::SetUp(*tables_, candidate, kWhite);
  EXPECT_EQ(value_end8(db, *tables_, 1, kWhite), 0);
}

}  // namespace
}  // namespace velmora
