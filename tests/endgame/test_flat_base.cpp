// The flat 8-piece file read back through open_end_db and poisk_end8.
#include "endgame/flat_base.h"

#include <gtest/gtest.h>

#include "endgame/scope.h"
#include "records/notation.h"
#include "rules/move_execution.h"
#include "support/endgame_file_writers.h"
#include "support/endgame_probing.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::TinySolution;

// Pairs a rule variant with the name of the flat file that holds its values, so one test body can
// run over both.
struct FlatCase {
  bool giveaway;
  const char* file_name;
};

// Each test first calls Write, which lays the solved classes out as a flat file in the fixture's
// own folder, then opens that folder and probes positions through tables_. The order matters: the
// opening reads whatever the folder holds at that moment.
class FlatFileTest : public ::testing::Test {
 protected:
  void Write(const TinySolution& solution, const char* name, int version = 3) {
    layout_ = testing::LayOutClasses(solution.classes(), 2, 1);
    testing::WriteFlatFile(folder_ / name, layout_.table, testing::ValueBlocks(layout_, solution), version);
  }

  testing::TemporaryFolder folder_;
  testing::ClassLayout layout_;
  RecordingProtocol protocol_;
  std::unique_ptr<WorkerTables> tables_ = WorkerTables::Create();
};

TEST_F(FlatFileTest, ReadsBackEverySolvedValueInBothVariants) {
  // Both passes share one folder, so in the second the normal file lies beside the give-away one
  // and the variant passed to the opening has to select the right file.
  for (const FlatCase c : {FlatCase{false, kFlatFileName}, FlatCase{true, kFlatGiveawayFileName}}) {
    const TinySolution& solution = TinySolution::TwoPiecesAndThreeKings(c.giveaway);
    Write(solution, c.file_name);
    EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_, c.giveaway);
    ASSERT_TRUE(opening.databases);
    EndgameFiles& db = *opening.databases;
    ASSERT_EQ(db.form, Base8Form::Flat);
    EXPECT_EQ(db.db_end_version, 3);
    EXPECT_EQ(db.total_positions, kPositionsWithoutFourAgainstFour);
    int wins = 0;
    // A failed ASSERT inside the lambda leaves only that call; the walk goes on with the next
    // position.
    solution.ForEach([&](const Position& p, int side, const testing::SolvedValue& v) {
      const Probe8Result r = testing::Probe(db, *tables_, p, side);
      ASSERT_TRUE(r.answered);
      // Solved values are relative to the side to move, while scores are from White's view. A win
      // (1) with Black to move (-1) gives 1 * -1 * 29200 = -29200.
      ASSERT_EQ(r.score, v.value * side * 29200) << position_to_fen(p, side);
      wins += v.value == 1;
    });
    EXPECT_GT(wins, 1000);  // the data is not all draws
  }
}

TEST_F(FlatFileTest, WithAMoveChoosesAChildThatKeepsTheValue) {
  const TinySolution& solution = TinySolution::TwoPiecesAndThreeKings(false);
  Write(solution, kFlatFileName);
  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
  int checked = 0;
  solution.ForEach([&](const Position& p, int side, const testing::SolvedValue& v) {
    // The counter runs over every position, so only the 97th, 194th and so on are probed.
    if (++checked % 97 != 0) return;
    const Probe8Result r = testing::Probe(*opening.databases, *tables_, p, side, {.want_move = true});
    ASSERT_TRUE(r.answered);
    ASSERT_EQ(r.score, v.value * side * 29200);
    // Replay the move by its squares and look the child up in the solution.
    GenerateMoveRecords(*tables_, 1, side);
    bool found = false;
    // Different captures can share both end squares, so the loop tries further matching records
    // until one keeps the value.
    for (int i = 1; i <= tables_->kvs(1) && !found; ++i) {
      if (tables_->record(1, i).from() != r.from || tables_->record(1, i).to() != r.to) continue;
      MakeMoveRecord(*tables_, 1, i);
      const Position& child = tables_->position(2);
      const testing::SolvedValue* after = solution.Find(child, -side);
      // A child the solution doesn't hold counts as lost for the side to move (-1) while pieces
      // remain, as after the capture of its last piece, and as 0 on an empty board.
      const int child_value = after != nullptr ? after->value : (CountPieces(child).total() > 0 ? -1 : 0);
      // The child is valued for the opponent, hence the sign change: a win (1) needs a child worth
      // -1, a draw a child worth 0.
      if (child_value == -v.value) found = true;
    }
    EXPECT_TRUE(found) << position_to_fen(p, side) << " move " << r.from << "-" << r.to;
  });
}

TEST_F(FlatFileTest, AColourWithoutPiecesScoresWithoutReadingABlock) {
  Write(TinySolution::TwoPieces(false), kFlatFileName);
  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
  EndgameFiles& db = *opening.databases;
  Position white_only = Position::Empty();
  white_only[10] = kWhiteKing;
  Position black_only = FlipColours(white_only);
  EXPECT_EQ(testing::Probe(db, *tables_, white_only, kWhite).score, 29200);
  EXPECT_EQ(testing::Probe(db, *tables_, black_only, kBlack).score, -29200);
  // Still -1 after two probes: no block has been loaded into the buffer.
  EXPECT_EQ(db.flat->current_block(), -1);
  // The side to move without a move has lost, file or not.
  EXPECT_EQ(testing::Probe(db, *tables_, black_only, kWhite).score, -29200);
}

TEST_F(FlatFileTest, CountsHitsOfTheOneBlockBuffer) {
  const TinySolution& solution = TinySolution::TwoPieces(false);
  Write(solution, kFlatFileName);
  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
  EndgameFiles& db = *opening.databases;
  Position p = Position::Empty();
  p[6] = kWhiteMan;
  p[21] = kBlackMan;
  testing::Probe(db, *tables_, p, kWhite);
  testing::Probe(db, *tables_, p, kBlack);
  EXPECT_EQ(db.counters.probes8, 2u);
  // The first probe loads the block and the second finds it there. One man each gives at most 28 *
  // 28 = 784 placements, far below the 20475 positions of a block.
  EXPECT_EQ(db.counters.flat_hits, 1u);
  // Equal material is stored with White to move only, so the Black-to-move probe is colour-flipped
  // and counts under the same class key.
  EXPECT_EQ(db.counters.class_probes8[ClassKey8(PieceCounts{1, 0, 0, 1})], 2u);
  EXPECT_EQ(EndgameStatisticsLine(db), " kol_povt_block_8=1 kol_povt_block_16=0 kol_poisk_end8=2 kol_poisk_end16=0");
}

TEST_F(FlatFileTest, ReportsTheLargerTotalWhenFourAgainstFourIsPresent) {
  // Only the class table and the class's extent: the file is sparse.
  ClassTable table;
  // An entry of -1 marks a class as absent, which leaves four men against four as the sole class,
  // starting at block 1.
  table.fill(-1);
  table[kFourAgainstFourKey] = 1;
  testing::WriteFlatFile(folder_ / kFlatFileName, table, testing::LogicalBlocks(0), 4);
  const PieceCounts four{4, 0, 0, 4};
  const std::uint8_t zero = 0;
  // Positions are numbered from zero, so count - 1 is the last one. Writing its byte stretches the
  // file to the end of the class without storing the values before it.
  testing::WriteAt(folder_ / kFlatFileName, BlockByteOffset(AddressInClass8(1, ClassPositionCount8(four) - 1)),
                   std::span<const std::uint8_t>(&zero, 1));
  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
  ASSERT_EQ(opening.databases->form, Base8Form::Flat);
  EXPECT_EQ(opening.databases->total_positions, kPositionsWithFourAgainstFour);
  EXPECT_EQ(opening.databases->db_end_version, 4);
}

}  // namespace
}  // namespace velmora
