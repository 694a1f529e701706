// The plain 8-piece file: values read through the raw block cache and
// adjusted by the class parameters and the per-class info table.
#include "endgame/plain_base.h"

#include <gtest/gtest.h>

#include "endgame/correction_table.h"
#include "endgame/value_probes.h"
#include "records/notation.h"
#include "rules/move_generation.h"
#include "support/endgame_file_writers.h"
#include "support/endgame_probing.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::TinySolution;

TEST(PlainValueAdjustment, FollowsTheClassParameterAndMaterial) {
  struct Case {
    int parameter;
    int info;
    bool capture;
    PieceCounts counts;
    int stored;
    int expected;
  };
  const PieceCounts two_men_king{2, 0, 1, 0};        // White 4 against Black 5
  const PieceCounts man_against_kings{1, 0, 2, 1};   // White 2 against Black 12
  const PieceCounts king_men_against_man{2, 1, 0, 1};  // White 9 against Black 2
  const Case cases[] = {
      {0, 1, false, two_men_king, -1, -1},             // f <= 1: as stored
      {5, 1, true, two_men_king, 0, 0},                // a capture pending: as stored
      {8, 1, false, two_men_king, 1, 0},               // f >= 8: the info code swaps
      {8, 1, false, two_men_king, 0, 1},
      {9, 2, false, two_men_king, -1, 0},
      {9, 2, false, two_men_king, 1, 1},
      {7, 2, false, two_men_king, 0, 0},               // f = 7 without code 1: as stored
      {7, 1, false, two_men_king, 0, -1},              // f = 7 with code 1: material, no bonus
      {4, 0, false, two_men_king, 0, 1},               // bonus 4 tips the draw to White
      {4, 0, false, two_men_king, -1, -1},
      {3, 0, false, man_against_kings, -1, 0},         // bonus 5: Black far ahead, stored loss reads as draw
      {3, 0, false, man_against_kings, 0, -1},
      {6, 0, false, king_men_against_man, 1, 0},       // bonus 2
      {6, 0, false, king_men_against_man, -1, -1},
  };
  for (const Case& c : cases) {
    const PlainAdjustment adjustment{c.parameter, c.info, c.capture};
    EXPECT_EQ(AdjustPlainValue(c.stored, c.counts, adjustment), c.expected)
        << "f=" << c.parameter << " info=" << c.info << " v=" << c.stored;
  }
}

class PlainFileTest : public ::testing::Test {
 protected:
  void Write(const std::array<int, 9>& parameters, const ClassInfoTable& info, bool with_info = true) {
    const TinySolution& solution = TinySolution::TwoPieces(false);
    layout_ = testing::LayOutClasses(solution.classes(), 3);
    testing::WritePlainFile(folder_ / kPlainFileName, layout_.table, testing::ValueBlocks(layout_, solution),
                            parameters);
    if (with_info) testing::WriteClassInfoFile(folder_ / kClassInfoFileName, info);
  }

  testing::TemporaryFolder folder_;
  testing::ClassLayout layout_;
  RecordingProtocol protocol_;
  std::unique_ptr<WorkerTables> tables_ = WorkerTables::Create();
};

TEST_F(PlainFileTest, ReadsStoredValuesThroughTheRawCache) {
  ClassInfoTable info{};
  info.fill(kClassInfoAsStored);
  Write({}, info);
  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
  ASSERT_TRUE(opening.databases);
  EndgameFiles& db = *opening.databases;
  ASSERT_EQ(db.form, Base8Form::Plain);
  EXPECT_EQ(db.db_end_version, 0);
  TinySolution::TwoPieces(false).ForEach([&](const Position& p, int side, const testing::SolvedValue& v) {
    const Probe8Result r = testing::Probe(db, *tables_, p, side);
    ASSERT_TRUE(r.answered);
    const int sign = (r.score > 0) - (r.score < 0);
    ASSERT_EQ(sign, v.value * side) << position_to_fen(p, side);
    ASSERT_EQ(value_end8(db, *tables_, 1, side), v.value * side);
  });
  EXPECT_GT(db.counters.probes8, 0u);
  EXPECT_NE(db.plain->raw_cache().SlotOf(3), 0);  // the class's first block is cached
}

TEST_F(PlainFileTest, AppliesTheInfoCodeOfTheClassAsOnTheBoard) {
  ClassInfoTable info{};
  const int men_key = ClassKey8(PieceCounts{1, 0, 0, 1});
  info[static_cast<std::size_t>(men_key)] = kSwapWhiteWin;
  Write({0, 0, 8, 0, 0, 0, 0, 0, 0}, info);  // two pieces: f = 8
  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
  EndgameFiles& db = *opening.databases;
  int swapped = 0;
  TinySolution::TwoPieces(false).ForEach([&](const Position& p, int side, const testing::SolvedValue& v) {
    if (CountPieces(p) != PieceCounts{1, 0, 0, 1}) return;
    testing::SetUp(*tables_, p, side);
    const bool capture = HasCapture(p, side);
    const int expected = capture ? v.value * side : ApplyCorrectionCode(kSwapWhiteWin, v.value * side);
    ASSERT_EQ(value_end8(db, *tables_, 1, side), expected) << position_to_fen(p, side);
    swapped += expected != v.value * side;
  });
  EXPECT_GT(swapped, 0);
}

TEST_F(PlainFileTest, IsNotUsedWithoutItsInfoTable) {
  Write({}, ClassInfoTable{}, false);
  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
  EXPECT_EQ(opening.databases->form, Base8Form::None);
  EXPECT_TRUE(protocol_.Contains(" ERROR EGG1011 file=Velmo_e8_i.vdb size=-1"));
}

}  // namespace
}  // namespace velmora
