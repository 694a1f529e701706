/*
 * Checks move generation by counting the positions in the tree below a start position. Each root
 * goes into ply 1 of a WorkerTables, and Perft walks down from there for the given side and depth.
 * One test compares both generators with fixed totals. The other runs them side by side and then
 * checks that count against a run with Records alone.
 */
#include "rules/perft.h"

#include <gtest/gtest.h>

#include "records/notation.h"

namespace velmora {
namespace {

TEST(Perft, StartPositionMatchesTheKnownCounts) {
  const std::uint64_t expected[] = {7, 49, 302, 1469, 7473, 37628, 187302};
  auto tables = WorkerTables::Create();
  tables->position(1) = Position::Initial();
  for (int depth = 1; depth <= 7; ++depth) {
    SCOPED_TRACE(depth);
    // The array begins with depth 1, hence the offset: depth 3 reads expected[2], which is 302.
    EXPECT_EQ(Perft(*tables, 1, kWhite, depth, PerftGenerator::Successors), expected[depth - 1]);
    EXPECT_EQ(Perft(*tables, 1, kWhite, depth, PerftGenerator::Records), expected[depth - 1]);
  }
}

// Positions rich in kings and long captures, where the two generators
// work most differently: at every node they must give the same positions.
TEST(Perft, BothGeneratorsAgreeEverywhereInTheTree) {
  struct Case {
    const char* fen;
    int depth;
  };
  const Case cases[] = {
      {"W:W21,22,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12", 6},
      {"W:WK29,K22,18,27:B6,7,10,14,15,K4", 5},
      {"B:WK1,K32,17,18,26:BK28,K5,9,10,13", 5},
      {"W:WK30,K31,K32:BK1,K2,K3", 5},
      {"W:W22,23,26,27,30:B5,6,10,11,14,15", 6},
      {"B:W18,19,22,23,26,27,K1:B9,10,11,14,15,K32", 5},
  };
  auto tables = WorkerTables::Create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    const FenResult start = fen_to_position(c.fen);
    ASSERT_TRUE(start.ok) << start.error;
    tables->position(1) = start.position;
    // A fresh record for each case, so a difference found in one tree cannot show up under the
    // next.
    PerftMismatch mismatch;
    const std::uint64_t both = Perft(*tables, 1, start.side, c.depth, PerftGenerator::Both, &mismatch);
    EXPECT_FALSE(mismatch.found) << position_to_fen(mismatch.position, mismatch.side);
    EXPECT_EQ(both, Perft(*tables, 1, start.side, c.depth, PerftGenerator::Records));
  }
}

}  // namespace
}  // namespace velmora
