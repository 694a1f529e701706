#include "search/transposition_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "support/board_diagram.h"

namespace velmora {
namespace {

using testing::FromDiagram;

class TranspositionTableTest : public ::testing::Test {
 protected:
  // A failed allocation ends the test here, before its body could mistake an empty table for a
  // missing entry.
  void SetUp() override { ASSERT_TRUE(table_.Allocate(1000, protocol_).ok); }

  RecordingProtocol protocol_;
  TranspositionTable table_;
  const Position start_ = Position::Initial();
};

TEST_F(TranspositionTableTest, BoundsNeedTheDepthButTheHintComesAlways) {
  // After the side come lower bound, upper bound, value, depth, hint and number of moves: this is
  // value 5 at depth 5 with hint 3 out of 7 moves.
  table_.Store(start_, kWhite, -10, 10, 5, 5, 3, 7);
  const TableProbe shallow = table_.Probe(start_, kWhite, 5);
  EXPECT_TRUE(shallow.found);
  EXPECT_EQ(shallow.value, 5);
  EXPECT_EQ(shallow.lower, -10);
  EXPECT_EQ(shallow.upper, 10);
  EXPECT_EQ(shallow.hint, 3);

  const TableProbe deeper = table_.Probe(start_, kWhite, 6);
  EXPECT_TRUE(deeper.found);
  EXPECT_EQ(deeper.value, kNoTableValue);
  EXPECT_EQ(deeper.lower, kTableLowerStart);
  EXPECT_EQ(deeper.upper, kTableUpperStart);
  EXPECT_EQ(deeper.hint, 3);
  // A probe that yields only the hint counts as found too.
  EXPECT_EQ(table_.found_count(), 2u);

  // The other side to move is another position.
  EXPECT_FALSE(table_.Probe(start_, kBlack, 0).found);
}

TEST_F(TranspositionTableTest, AProvenValueServesAnyDepth) {
  table_.Store(start_, kBlack, -30000, 30000, 29500, 2, 1, 4);
  EXPECT_EQ(table_.Probe(start_, kBlack, 40).value, 29500);
  table_.Store(start_, kBlack, -30000, 30000, -29001, 2, 1, 4);
  EXPECT_EQ(table_.Probe(start_, kBlack, 40).value, -29001);
  // Equal depth lets this replace the proven -29001. The new value is an ordinary one of depth 2,
  // so a probe at depth 40 gets no value.
  table_.Store(start_, kBlack, -30000, 30000, 29000, 2, 1, 4);  // not beyond 29000
  EXPECT_EQ(table_.Probe(start_, kBlack, 40).value, kNoTableValue);
}

TEST_F(TranspositionTableTest, AShallowerResultDoesNotReplaceADeeperOne) {
  table_.Store(start_, kWhite, 0, 1, 1, 8, 2, 5);
  EXPECT_EQ(table_.Store(start_, kWhite, -5, 5, -3, 7, 4, 5), TranspositionTable::StoreOutcome::Kept);
  TableProbe probe = table_.Probe(start_, kWhite, 8);
  EXPECT_EQ(probe.value, 1);
  EXPECT_EQ(probe.hint, 2);
  // A proven value replaces it whatever the depth, and so does an equal depth.
  table_.Store(start_, kWhite, -30000, 30000, 29990, 3, 6, 5);
  probe = table_.Probe(start_, kWhite, 3);
  EXPECT_EQ(probe.value, 29990);
  EXPECT_EQ(probe.hint, 6);
  // The proven entry was stored at depth 3, so an ordinary result of the same depth is enough to
  // push it out.
  table_.Store(start_, kWhite, -5, 5, 4, 3, 7, 5);
  EXPECT_EQ(table_.Probe(start_, kWhite, 3).value, 4);
  // All these stores had the same key and reused one slot.
  EXPECT_EQ(table_.used_count(), 1u);
}

TEST_F(TranspositionTableTest, AnEarlierDecisionsEntryGivesItsHintOnlyAndGivesWay) {
  table_.Store(start_, kWhite, -10, 10, 5, 12, 3, 7);
  table_.BeginDecision();
  // The entry's depth 12 would easily serve a request for 4; only its age holds the value back.
  TableProbe probe = table_.Probe(start_, kWhite, 4);
  EXPECT_TRUE(probe.found);
  EXPECT_EQ(probe.hint, 3);
  EXPECT_EQ(probe.value, kNoTableValue);
  EXPECT_EQ(probe.lower, kTableLowerStart);
  // This decision's shallower result replaces the old deeper one, and answers.
  EXPECT_EQ(table_.Store(start_, kWhite, -20, 20, -7, 4, 2, 7), TranspositionTable::StoreOutcome::Updated);
  probe = table_.Probe(start_, kWhite, 4);
  EXPECT_EQ(probe.value, -7);
  EXPECT_EQ(probe.hint, 2);
  // The entry now belongs to this decision, so the depth rule applies again and 3 loses to 4.
  EXPECT_EQ(table_.Store(start_, kWhite, -20, 20, 9, 3, 1, 7), TranspositionTable::StoreOutcome::Kept);
  EXPECT_EQ(table_.used_count(), 1u);
  // After 255 more decisions the count has gone round: the old entry must
  // not pass for a current one, so the slots are freed.
  for (int i = 0; i < 255; ++i) table_.BeginDecision();
  // Before the count went round, an old entry was still found for its hint. Now even that is gone,
  // because the slot itself is free.
  EXPECT_FALSE(table_.Probe(start_, kWhite, 0).found);
  EXPECT_EQ(table_.used_count(), 0u);
}

TEST_F(TranspositionTableTest, NodesWithFewerThanTwoMovesAreNotStored) {
  // The last argument, one move, is what causes the skip.
  EXPECT_EQ(table_.Store(start_, kWhite, 0, 1, 0, 5, 1, 1), TranspositionTable::StoreOutcome::Skipped);
  EXPECT_FALSE(table_.Probe(start_, kWhite, 0).found);
}

TEST_F(TranspositionTableTest, SameSquaresDifferentPiecesShareTheIndexButNeverTheKey) {
  // Every way of filling the same four squares with men and kings of
  // either colour: sixteen positions, one first slot, sixteen keys.
  const int squares[] = {1, 14, 23, 32};
  std::set<std::uint64_t> indices;
  std::set<std::tuple<int, unsigned, unsigned>> keys;
  // Two bits of the mask choose the piece for each square. Mask 6, binary 0110, puts code 2, a
  // black man, on square 1 and code 1, a white king, on square 14; that one is then left out as
  // impossible.
  for (int mask = 0; mask < 256; ++mask) {
    Position position = Position::Empty();
    bool possible = true;
    for (int i = 0; i < 4; ++i) {
      constexpr std::int8_t kCodes[] = {kWhiteMan, kWhiteKing, kBlackMan, kBlackKing};
      position[squares[i]] = kCodes[(mask >> (2 * i)) & 3];
      // A man cannot stand on the row where it becomes a king, which rules out a black man on
      // square 1 and a white man on square 32.
      possible = possible && !(squares[i] == 1 && position[1] == kBlackMan) &&
                 !(squares[i] == 32 && position[32] == kWhiteMan);
    }
    if (!possible) continue;
    indices.insert(TableIndex(position, kWhite, table_.capacity()));
    const TableKey key = MakeTableKey(position, kWhite);
    keys.insert({key.edge, key.low, key.high});
  }
  EXPECT_EQ(indices.size(), 1u);
  // Squares 1 and 32 have three possible pieces each, 14 and 23 have four: 3 x 4 x 4 x 3 = 144
  // different keys.
  EXPECT_EQ(keys.size(), 9u * 16u);
}

// A broken position (bytes that are no piece code) must never make the key
// read past its tables; a debug build stops at it.
TEST(TableKey, BytesThatAreNoPieceCodeCountAsEmptySquares) {
  Position broken = Position::Initial();
  broken[14] = 82;
  broken[20] = -7;
  Position emptied = Position::Initial();
  emptied[14] = kEmpty;
  emptied[20] = kEmpty;
  EXPECT_DEBUG_DEATH((void)MakeTableKey(broken, kWhite), "no piece code");
#ifdef NDEBUG
  // Compared only in builds with NDEBUG, because in a debug build this call would end the test
  // process itself. The death check above runs it in a child process there.
  const TableKey key = MakeTableKey(broken, kWhite);
  const TableKey expected = MakeTableKey(emptied, kWhite);
  EXPECT_EQ(key.edge, expected.edge);
  EXPECT_EQ(key.low, expected.low);
  EXPECT_EQ(key.high, expected.high);
#endif
}

TEST_F(TranspositionTableTest, TheTenthTakenSlotGivesWay) {
  // Twelve positions with the same occupied squares share one probe
  // sequence: nine fill slots, the tenth replaces what lies in slot ten.
  std::vector<Position> positions;
  for (int code_a : {kWhiteMan, kWhiteKing, kBlackMan, kBlackKing})
    for (int code_b : {kWhiteMan, kWhiteKing, kBlackMan})
      positions.push_back([&] {
        Position p = Position::Empty();
        p[10] = static_cast<std::int8_t>(code_a);
        p[20] = static_cast<std::int8_t>(code_b);
        return p;
      }());
  // The loop index is also the stored value, so a later probe shows whose entry it has reached.
  for (int i = 0; i < 10; ++i) table_.Store(positions[i], kWhite, 0, 1, i, 4, 1, 3);
  EXPECT_EQ(table_.used_count(), 10u);
  // The ten stores above took all ten slots of the walk. This eleventh position finds no free one
  // and overwrites the last, so the used count stays at ten.
  EXPECT_EQ(table_.Store(positions[10], kWhite, 0, 1, 10, 4, 1, 3), TranspositionTable::StoreOutcome::ReplacedSlot);
  EXPECT_EQ(table_.used_count(), 10u);
  EXPECT_EQ(table_.longest_store_walk(), 10);
  EXPECT_FALSE(table_.Probe(positions[9], kWhite, 0).found);  // it held slot ten
  EXPECT_EQ(table_.Probe(positions[10], kWhite, 0).value, 10);
  EXPECT_EQ(table_.Probe(positions[8], kWhite, 0).value, 8);
}

TEST_F(TranspositionTableTest, SwitchedOffItNeitherFindsNorStores) {
  table_.Store(start_, kWhite, 0, 1, 1, 5, 2, 3);
  table_.SetEnabled(false);
  EXPECT_FALSE(table_.Probe(start_, kWhite, 0).found);
  // Black's side has no entry yet, so the skip comes from the switch and not from an entry already
  // there.
  EXPECT_EQ(table_.Store(start_, kBlack, 0, 1, 1, 5, 2, 3), TranspositionTable::StoreOutcome::Skipped);
  table_.SetEnabled(true);
  // Switching off only hides the entries; Clear is what removes them.
  EXPECT_TRUE(table_.Probe(start_, kWhite, 0).found);
  table_.Clear();
  EXPECT_FALSE(table_.Probe(start_, kWhite, 0).found);
  // Clear also resets the two table counts, although a store and a successful probe came before.
  // The total is simply the number passed in.
  EXPECT_EQ(table_.StatisticsLine(1234), " kol_poisk_trans=0 kol_put_trans=0 kxod_total=1234");
}

TEST(TranspositionTableAllocation, FailureIsReportedWithItsNumber) {
  RecordingProtocol protocol;
  // Stands in for the real allocator and always fails, so the error path runs without using up
  // memory.
  TranspositionTable table([](std::size_t, std::size_t) -> void* { return nullptr; });
  const TableAllocation allocation = table.Allocate(5000, protocol, MemoryFigures{90000, 1, 2});
  EXPECT_FALSE(allocation.ok);
  EXPECT_EQ(allocation.message, "ERROR 1426 Not enough memory!!!");
  EXPECT_TRUE(protocol.Contains(" ERROR 1426 memory allocated  trans_limit_const=3500 total_memory1=90000"));
  EXPECT_FALSE(table.Probe(Position::Initial(), kWhite, 0).found);  // an empty table answers nothing
  // Three moves would be enough for storing, so the skip is due to the table having no slots.
  EXPECT_EQ(table.Store(Position::Initial(), kWhite, 0, 1, 0, 2, 1, 3), TranspositionTable::StoreOutcome::Skipped);
}

// Resident memory of this process in bytes (Linux), 0 when unknown.
std::uint64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * 4096;
}

TEST(TranspositionTableAllocation, AFreshOrClearedTableTakesNoMemoryUntilTheSearchWrites) {
  RecordingProtocol protocol;
  TranspositionTable table;
  constexpr std::uint64_t kEntries = 12'000'000;  // about 230 MB
  const std::uint64_t before = ResidentBytes();
  ASSERT_TRUE(table.Allocate(kEntries, protocol).ok);
  table.Clear();  // start-up and every new game clear it before the first search
  table.BeginDecision();
  const std::uint64_t table_bytes = kEntries * (TranspositionTable::kEntryBytes + 1);
  if (before > 0) {
    EXPECT_LT(ResidentBytes() - before, table_bytes / 4) << "allocating or clearing touched the pages";
  }

  // Once written to, clearing still frees every slot.
  const Position start = Position::Initial();
  table.Store(start, kWhite, -10, 10, 5, 5, 3, 7);
  ASSERT_TRUE(table.Probe(start, kWhite, 0).found);
  table.Clear();
  EXPECT_FALSE(table.Probe(start, kWhite, 0).found);
  EXPECT_EQ(table.used_count(), 0u);
  table.Store(start, kBlack, -10, 10, 5, 5, 3, 7);
  table.Clear();
  EXPECT_FALSE(table.Probe(start, kBlack, 0).found);
}

}  // namespace
}  // namespace velmora
