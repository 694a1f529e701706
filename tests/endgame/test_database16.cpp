// The "16" database: its index in every version family, the header, and
// values read back through poisk_end16.
#include "endgame/database16.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "endgame/scope.h"
#include "endgame/value_probes.h"
#include "records/notation.h"
#include "endgame/placements.h"
#include "support/endgame_file_writers.h"
#include "support/endgame_probing.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

// Checks the arithmetic that turns a position into a block, byte and digit of the 16 database,
// then reads known values back from files written for the purpose. The index tests need no file:
// they pass header words built by Entries, where a class not named stays at -1, the mark for
// absent. The file tests take random positions with known digits from Sample, write and open them,
// set up the worker tables for a position and only then probe, as the probes work from those
// tables.
std::vector<std::int32_t> Entries(std::initializer_list<std::pair<int, std::int32_t>> set) {
  std::vector<std::int32_t> entries(kHeaderWords16, -1);
  for (const auto& [key, value] : set) entries[static_cast<std::size_t>(key)] = value;
  return entries;
}

TEST(IndexEnd16, PacksThreeOrFourPositionsPerByte) {
  // The arguments are the first block, the position number from 0 and the version; byte and digit
  // count from 1. Number 3 at three a byte is 3 / 3 = 1 with nothing over, so byte 2, digit 1. At
  // four a byte it is the last digit of byte 1.
  EXPECT_EQ(AddressInClass16(5, 3, 2), (Address16{5, 2, 1}));   // three per byte
  EXPECT_EQ(AddressInClass16(5, 3, 3), (Address16{5, 1, 4}));   // four per byte
  EXPECT_EQ(AddressInClass16(5, 4, 13), (Address16{5, 2, 1}));
  // A block holds 65535 bytes of values, not 65536. At four a byte that is 262140 positions, so
  // 262139 is the last of block 5 and 262140 opens block 6.
  EXPECT_EQ(AddressInClass16(5, 262139, 13), (Address16{5, 65535, 4}));
  EXPECT_EQ(AddressInClass16(5, 262140, 13), (Address16{6, 1, 1}));
  EXPECT_EQ(AddressInClass16(0, 196605, 1), (Address16{1, 1, 1}));  // 65,535 bytes of three
}

TEST(IndexEnd16, MenOnlyVersionsNumberEveryPositionOnce) {
  for (const PieceCounts c : {PieceCounts{2, 0, 0, 1}, PieceCounts{2, 0, 0, 2}, PieceCounts{3, 0, 0, 1}}) {
    const int key = ClassKey16(c, 12);
    // Both colour orders of the class get the same first block, so the mirrored lookup below finds
    // an entry too. For a symmetric class the two keys are equal.
    const std::vector<std::int32_t> entries = Entries({{key, 4}, {ClassKey16(FlipCounts(c), 12), 4}});
    const std::int64_t last = LastPositionNumber16(c, 12);
    std::vector<bool> seen(static_cast<std::size_t>(last + 1), false);
    std::int64_t count = 0;
    ForEachPlacement(c, [&](const Position& p) {
      for (int side : {kWhite, kBlack}) {
        const Index16 index = index_end16(p, side, entries, 12);
        ASSERT_TRUE(index.indexed);
        ASSERT_LE(index.g, last);
        // The mirror is the same stored position.
        ASSERT_EQ(index_end16(FlipColours(p), -side, entries, 12).g, index.g);
        // In a symmetric class the mirror of a black-to-move position is a white-to-move position
        // of the same class. It has the same number and would look like a duplicate.
        if (IsSymmetric(c) && side == kBlack) continue;
        ASSERT_FALSE(seen[static_cast<std::size_t>(index.g)]);
        seen[static_cast<std::size_t>(index.g)] = true;
        ++count;
      }
    });
    // No number was seen twice and none lies above last, so an equal count proves that the
    // numbering has no gaps.
    EXPECT_EQ(count, last + 1);
  }
}

TEST(IndexEnd16, KeysAndScopeOfTheVersions) {
  EXPECT_EQ(ClassKey16(PieceCounts{5, 0, 0, 4}, 12), 4 * 16 + 5);
  EXPECT_EQ(ClassKey16(PieceCounts{5, 1, 0, 4}, 12), -1);  // men only
  EXPECT_EQ(ClassKey16(PieceCounts{9, 0, 0, 1}, 12), -1);  // at most 8 men a side
  // Here the key is a number in base 12 with the digits white men, black men, white kings, black
  // kings: 5 + 3 * 12 + 1 * 144 + 2 * 1728.
  EXPECT_EQ(ClassKey16(PieceCounts{5, 1, 2, 3}, 13), 5 + 36 + 144 + 3456);
  EXPECT_EQ(ClassKey16(PieceCounts{4, 1, 1, 2}, 13), -1);  // 8 pieces: the 8-piece files' business
  EXPECT_EQ(ClassKey16(PieceCounts{12, 0, 0, 1}, 13), -1);  // 12 white men would collide with a black man
  EXPECT_EQ(ClassKey16(PieceCounts{9, 0, 0, 0}, 13), -1);   // one colour

  // A class entry of -1 is "absent", never a block read.
  Position p = Position::Empty();
  for (int s = 1; s <= 8; ++s) p[s] = kWhiteMan;
  p[30] = kBlackMan;
  EXPECT_FALSE(index_end16(p, kWhite, Entries({}), 13).indexed);
  // Block 0 is a valid first block, so absence has to be tested as -1 and not as zero.
  EXPECT_TRUE(index_end16(p, kWhite, Entries({{ClassKey16(CountPieces(p), 13), 0}}), 13).indexed);
}

TEST(MaxPieces16, KeepsTheLastPositiveEntryTested) {
  // Key 65 is 5 + 5 * 12, five men against five, hence 10 pieces. The last line shows that an
  // entry of 0 does not count here, although the index accepts it as a block.
  EXPECT_EQ(MaxPieces16(Entries({{20, 1}, {65, 3}}), 13), 10);
  EXPECT_EQ(MaxPieces16(Entries({{20, 1}, {78, 3}, {77, -1}}), 12), 12);
  EXPECT_EQ(MaxPieces16(Entries({{69, 5}, {136, 9}}), 11), 16);
  EXPECT_EQ(MaxPieces16(Entries({{20, 0}}), 13), 0);
}

class File16Test : public ::testing::Test {
 protected:
  // Random positions of the classes, each colour order and side, with a
  // digit that depends on the position.
  testing::File16 Sample(int version, const std::vector<PieceCounts>& classes, int per_class) {
    testing::File16 file;
    file.version = version;
    file.classes = classes;
    // The counts are stored in pairs, the first worth 10000: 12 and 3456 read back as 123456, 1
    // and 2 as 10002.
    file.counts = {12, 3456, 1, 2};
    std::mt19937 random(version);
    std::set<std::pair<BoardSquares, int>> stored;
    for (const PieceCounts& c : classes) {
      for (int i = 0; i < per_class; ++i) {
        Position p = RandomPlacement(c, random);
        int side = i % 2 == 0 ? kWhite : kBlack;
        // Every third position is turned round with its side to move, so the file is also asked
        // for classes with the colours exchanged.
        if (i % 3 == 0) {
          p = FlipColours(p);
          side = -side;
        }
        const NormalisedPosition n = Normalise(p, side, CountPieces(p));
        // A position and its mirror share one stored digit. A second random digit for it would
        // contradict the first, so repeats are left out and the sample can be smaller than
        // per_class asks.
        if (!stored.insert({n.position.Squares(), n.side}).second) continue;
        // Digits run from -1 to 2, where 2 means unknown. The cast comes before the subtraction so
        // that 0 becomes -1 and does not wrap.
        file.values.push_back({p, side, static_cast<int>(random() % 4) - 1});
      }
    }
    return file;
  }

  testing::TemporaryFolder folder_;
  RecordingProtocol protocol_;
  std::unique_ptr<WorkerTables> tables_ = WorkerTables::Create();
};

TEST_F(File16Test, ReadsBackEveryVersionFamily) {
  const PieceCounts men_nine{8, 0, 0, 1};
  const PieceCounts king_nine{8, 0, 1, 0};
  const PieceCounts men_ten{5, 0, 0, 5};
  struct Case {
    int version;
    std::vector<PieceCounts> classes;
    bool searched;
  };
  const Case cases[] = {
      {2, {men_nine}, false},             // three values a byte, too old for the search
      {11, {men_nine}, false},            // four a byte, still too old
      {12, {men_nine, men_ten}, true},    // men only, four a byte, symmetric fold
      {13, {king_nine, men_ten}, true},   // kings; symmetric classes without a side digit
      {14, {king_nine, men_ten}, true},   // symmetric classes folded
  };
  for (const Case& c : cases) {
    const testing::File16 file = Sample(c.version, c.classes, 300);
    testing::Write16File(folder_ / kDatabase16FileName, file);
    RecordingProtocol protocol;
    EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol);
    EndgameFiles& db = *opening.databases;
    ASSERT_TRUE(db.database16) << c.version << " " << (protocol.lines().empty() ? "" : protocol.lines().back());
    EXPECT_EQ(db.database16->version(), c.version);
    // An old version is still opened and answers poisk_end16; it is just kept out of the search,
    // which in_db16 reports below.
    EXPECT_EQ(db.use16(), c.searched);
    EXPECT_EQ(db.database16->positions(), 123456);
    EXPECT_EQ(db.database16->second_count(), 10002);
    int unknown = 0;
    for (const testing::Value16& v : file.values) {
      testing::SetUp(*tables_, v.position, v.side);
      EXPECT_EQ(in_db16(db, *tables_, 1), c.searched && CountPieces(v.position).total() <= db.database16->max_pieces());
      const Probe16Result r = poisk_end16(db, *tables_, 1, v.side);
      ASSERT_TRUE(r.answered) << c.version << " " << position_to_fen(v.position, v.side);
      // The digit is seen from the side to move, and multiplying by side turns it into a score
      // with one fixed point of view. Unknown gives -44 whichever side moves.
      const int expected = v.digit == 2 ? -44 : v.digit * v.side * 29200;
      ASSERT_EQ(r.score, expected) << c.version << " " << position_to_fen(v.position, v.side);
      unknown += v.digit == 2;
    }
    EXPECT_EQ(db.counters.unknown16, static_cast<std::uint64_t>(unknown));
    // Compared with the sample's real size, as repeats were dropped. The counters start afresh
    // with each opening.
    EXPECT_EQ(db.counters.probes16, file.values.size());
  }
}

TEST_F(File16Test, TwoProbesInOneBlockReadItOnceAndCountOneHit) {
  testing::File16 file = Sample(13, {PieceCounts{8, 0, 1, 0}}, 2);
  file.first_block = 40;  // the block loaded at opening is not the one probed
  Position p = file.values[0].position;
  testing::Write16File(folder_ / kDatabase16FileName, file);
  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
  EndgameFiles& db = *opening.databases;
  EXPECT_EQ(db.database16->current_block(), 40);
  testing::SetUp(*tables_, p, kWhite);
  poisk_end16(db, *tables_, 1, kWhite);
  poisk_end16(db, *tables_, 1, kBlack);
  EXPECT_EQ(db.counters.probes16, 2u);
  // One hit in two probes means that the first had to load its block, and the second, with the
  // other side to move, found it in place.
  EXPECT_EQ(db.counters.hits16, 1u);
  // The first sample position is one that Sample has turned round, so the key is taken from the
  // pieces as they stand and not from the class passed in.
  EXPECT_EQ(db.counters.class_probes16[static_cast<std::size_t>(ClassKey16(CountPieces(p), 13))], 2u);
  // The switch is read at each probe, so it takes effect without reopening; an unanswered probe
  // carries the score 55.
  db.endgames_db = false;
  EXPECT_FALSE(poisk_end16(db, *tables_, 1, kWhite).answered);
  EXPECT_EQ(poisk_end16(db, *tables_, 1, kWhite).score, 55);
}

TEST_F(File16Test, OpensTheVariantsFileAndLeavesOutOtherPositions) {
  testing::Write16File(folder_ / kDatabase16FileName, Sample(13, {PieceCounts{8, 0, 1, 0}}, 4));
  // The give-away game wants its own file: with only the normal one there is none.
  EndgameOpening giveaway = testing::OpenTestDatabases(folder_.path(), protocol_, true);
  EXPECT_FALSE(giveaway.databases->database16);
  EndgameOpening normal = testing::OpenTestDatabases(folder_.path(), protocol_);
  EndgameFiles& db = *normal.databases;
  ASSERT_TRUE(db.database16);
  Position eight = Position::Empty();
  // Seven men and a king: the same kinds of piece as the stored class with one man fewer, so the
  // piece count decides.
  for (int s = 1; s <= 7; ++s) eight[s] = kWhiteMan;
  eight[30] = kBlackKing;
  testing::SetUp(*tables_, eight, kWhite);
  EXPECT_FALSE(in_db16(db, *tables_, 1));
  EXPECT_FALSE(poisk_end16(db, *tables_, 1, kWhite).answered);  // 8 pieces: not the 16 file's
}

}  // namespace
}  // namespace velmora
