// The distance file: its layout beside the value file, its version rules
// and the distance mode of the flat probe.
#include "endgame/distance_file.h"

#include <gtest/gtest.h>

#include "endgame/value_probes.h"
#include "records/notation.h"
#include "rules/move_execution.h"
#include "support/endgame_file_writers.h"
#include "support/endgame_probing.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::TinySolution;

// Writes a small flat value file and its distance file from a solution held in memory, opens the
// folder and checks the answers of the probes against that solution. Most tests call Write first,
// which puts both files in folder_ with one shared class table. A position then has to be set up
// at ply 1 of tables_ before distance_end8 is asked about that ply. The seven-piece test skips
// Write and lays out its own files.
class DistanceFileTest : public ::testing::Test {
 protected:
  // The same class table goes into both files, since one block address has to find a position's
  // value and its distance. The two versions are set separately, so a test can pair versions that
  // do not fit.
  void Write(int flat_version, int distance_word, bool giveaway = false, bool three_kings = true) {
    const TinySolution& solution =
        three_kings ? TinySolution::TwoPiecesAndThreeKings(giveaway) : TinySolution::TwoPieces(giveaway);
    layout_ = testing::LayOutClasses(solution.classes(), 0, 3);
    testing::WriteFlatFile(folder_ / (giveaway ? kFlatGiveawayFileName : kFlatFileName), layout_.table,
                           testing::ValueBlocks(layout_, solution), flat_version);
    testing::WriteDistanceFile(folder_ / (giveaway ? kDistanceGiveawayFileName : kDistanceFileName), distance_word,
                               layout_.table, solution);
  }

  // The score distance_end8 gives a solved position, worked out from the
  // solution rather than the file.
  static int ExpectedDistance(const testing::SolvedValue& v, int side) {
    // Distance() is relative to the side to move, and the factor side turns it to White's view.
    // The offset is then added away from zero: 126 gives 29997 with White to move and -29997 with
    // Black to move.
    const int d = side * v.Distance();
    return d > 0 ? d + 29871 : d < 0 ? d - 29871 : 0;
  }

  testing::TemporaryFolder folder_;
  testing::ClassLayout layout_;
  RecordingProtocol protocol_;
  std::unique_ptr<WorkerTables> tables_ = WorkerTables::Create();
};

TEST_F(DistanceFileTest, ReadsBackEveryDistanceBesideTheValues) {
  Write(3, 4);
  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
  EndgameFiles& db = *opening.databases;
  ASSERT_TRUE(db.distance);
  EXPECT_EQ(db.distance->version(), 4);
  EXPECT_EQ(db.distance_limit(), 6);
  // This has to be the solution Write uses by default, or the positions would not match the stored
  // classes.
  TinySolution::TwoPiecesAndThreeKings(false).ForEach([&](const Position& p, int side, const testing::SolvedValue& v) {
    testing::SetUp(*tables_, p, side);
    // A failed ASSERT leaves only the lambda, so the walk goes on with the next position.
    ASSERT_EQ(distance_end8(db, *tables_, 1, side), ExpectedDistance(v, side)) << position_to_fen(p, side);
  });
}

TEST_F(DistanceFileTest, ScoresAMissingColourWithoutReading) {
  for (const bool giveaway : {false, true}) {
    Write(3, 6, giveaway, false);  // a stored 6 is read as version 4
    EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_, giveaway);
    EndgameFiles& db = *opening.databases;
    ASSERT_TRUE(db.distance) << giveaway;
    EXPECT_EQ(db.distance->version(), 4);
    Position white_only = Position::Empty();
    white_only[14] = kWhiteKing;
    testing::SetUp(*tables_, white_only, kBlack);
    EXPECT_EQ(distance_end8(db, *tables_, 1, kBlack), giveaway ? -29998 : 29998);
    // The flipped board turns both signs round. A score from the mover's view would be the same
    // here as above, so the pair pins the score to White's view.
    testing::SetUp(*tables_, FlipColours(white_only), kWhite);
    EXPECT_EQ(distance_end8(db, *tables_, 1, kWhite), giveaway ? 29998 : -29998);
  }
}

TEST_F(DistanceFileTest, VersionConflictsLeaveTheFileUnused) {
  struct Case {
    int flat_version;
    int distance_word;
    const char* logged;
  };
  // Other tests open flat 3 with distance 4 and flat 6 with distance 7, so one version ahead is
  // accepted. Here the distance file is two ahead, one behind, or stores 0.
  const Case cases[] = {
      {2, 4, " Error2007 - END_DB_i1 version > Main_END_DB version db_end5_version=4 db_end_version=2"},
      {3, 2, " Error2008 - END_DB_i1 version=2 Main DB version=3"},
      {3, 0, " ERROR EGG1010 file=Velmo_e8_i1.vdb version=0"},
  };
  for (const Case& c : cases) {
    Write(c.flat_version, c.distance_word, false, false);
    // A new protocol for each case keeps a message of an earlier case from satisfying the check.
    RecordingProtocol protocol;
    EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol);
    // Only the distance file is dropped; the values stay in use.
    EXPECT_EQ(opening.databases->form, Base8Form::Flat);
    EXPECT_FALSE(opening.databases->distance) << c.logged;
    EXPECT_TRUE(protocol.Contains(c.logged)) << c.logged;
  }
  EXPECT_EQ(DistanceOffset(BlockAddress{9, 2, 3}, 3), 12);  // old versions leave the block out
  EXPECT_EQ(DistanceOffset(BlockAddress{9, 2, 3}, 4), 9 * 20480 + 12);
}

TEST_F(DistanceFileTest, DistanceModeChoosesTheChildWithTheBestDistance) {
  Write(3, 4);
  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
  EndgameFiles& db = *opening.databases;
  const TinySolution& solution = TinySolution::TwoPiecesAndThreeKings(false);
  int checked = 0;
  solution.ForEach([&](const Position& p, int side, const testing::SolvedValue& v) {
    // The counter moves only on won positions, and every thirteenth of them is probed.
    if (v.value != 1 || ++checked % 13 != 0) return;
    const Probe8Result r = testing::Probe(db, *tables_, p, side);
    ASSERT_TRUE(r.answered);
    // The best child by the solution's distances, and the move found.
    int best = side * -30000;
    bool move_found = false;
    for (int i = 1; i <= tables_->kvs(1); ++i) {
      const Position child = ResultOfSuccessor(*tables_, 1, i);
      const testing::SolvedValue* after = solution.Find(child, -side);
      // A child the solution does not hold counts as the full win for the mover, 29998 in size,
      // like the missing colour above.
      const int d = after != nullptr ? ExpectedDistance(*after, -side) : side * (127 + 29871);
      // Scores are in White's view, so both are multiplied by side to compare them for the mover.
      // For Black, best starts at 30000 and a child of -29998 replaces it, as 29998 > -30000.
      if (side * d > side * best) best = d;
    }
    EXPECT_EQ(r.score, best) << position_to_fen(p, side);
    GenerateMoveRecords(*tables_, 1, side);
    for (int i = 1; i <= tables_->kvs(1); ++i) {
      // Several records can share the same two squares, for example captures by different routes,
      // so it is enough that one of them reaches the best distance.
      if (tables_->record(1, i).from() != r.from || tables_->record(1, i).to() != r.to) continue;
      MakeMoveRecord(*tables_, 1, i);
      const testing::SolvedValue* after = solution.Find(tables_->position(2), -side);
      const int d = after != nullptr ? ExpectedDistance(*after, -side) : side * (127 + 29871);
      move_found = move_found || d == best;
    }
    EXPECT_TRUE(move_found) << position_to_fen(p, side);
  });
  // More than 100 won positions means that at least seven were probed, the 13th to the 91st.
  EXPECT_GT(checked, 100);
}

// Seven pieces: with limit 7 only a difference of exactly one piece goes
// to distance mode. The classes are large, so their files are sparse:
// every value a draw, every distance 0.
TEST_F(DistanceFileTest, SevenPiecesGoToDistanceModeOnlyFourAgainstThree) {
  const PieceCounts four_three{0, 4, 3, 0};
  const PieceCounts five_two{0, 5, 2, 0};
  ClassTable table;
  table.fill(-1);
  table[ClassKey8(four_three)] = 0;
  // The second class starts at the block after the last block of the first, so the two never
  // overlap.
  const std::int64_t second = LastAddressOfClass8(four_three, 0).block + 1;
  table[ClassKey8(five_two)] = static_cast<std::int32_t>(second);
  testing::WriteFlatFile(folder_ / kFlatFileName, table, testing::LogicalBlocks(0), 6);
  const std::uint8_t zero = 0;
  const BlockAddress last = LastAddressOfClass8(five_two, second);
  // One byte at the last address stretches the file to its full length, and the gap before it
  // reads as zeros. The distance file below is stretched the same way.
  testing::WriteAt(folder_ / kFlatFileName, BlockByteOffset(last), std::span<const std::uint8_t>(&zero, 1));
  const std::uint8_t version[4] = {7, 0, 0, 0};
  testing::WriteAt(folder_ / kDistanceFileName, 0, version);
  testing::WriteAt(folder_ / kDistanceFileName, DistanceOffset(last, 7), std::span<const std::uint8_t>(&zero, 1));

  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
  EndgameFiles& db = *opening.databases;
  ASSERT_TRUE(db.distance);
  ASSERT_EQ(db.distance_limit(), 7);
  Position p = Position::Empty();
  for (int s : {1, 3, 12, 17}) p[s] = kWhiteKing;
  for (int s : {24, 30, 32}) p[s] = kBlackKing;
  const Probe8Result distance_mode = testing::Probe(db, *tables_, p, kWhite);
  EXPECT_TRUE(distance_mode.answered);
  EXPECT_EQ(distance_mode.score, 0);
  EXPECT_NE(distance_mode.from, 0);  // distance mode always names a move

  // The total stays at seven while the difference grows from one to three.
  p[24] = kWhiteKing;  // five against two
  const Probe8Result stored = testing::Probe(db, *tables_, p, kWhite);
  EXPECT_TRUE(stored.answered);
  EXPECT_EQ(stored.score, 0);
  EXPECT_EQ(stored.from, 0);  // the stored value, no move
}

}  // namespace
}  // namespace velmora
