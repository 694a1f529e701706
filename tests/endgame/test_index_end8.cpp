// The 8-piece index: one-to-one within each class, the same for a position
// and its colour mirror, and the addressing of blocks, bytes and digits.
#include "endgame/index_end8.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <vector>

#include "endgame/combinatorics.h"
#include "support/board_diagram.h"
#include "endgame/placements.h"

namespace velmora {
namespace {

using testing::FromDiagram;

ClassTable AllClassesAt(std::int32_t first_block) {
  ClassTable table;
  table.fill(first_block);
  return table;
}

TEST(IndexEnd8, NumbersEveryPositionOfAClassOnceFromZero) {
  const ClassTable table = AllClassesAt(0);
  for (const PieceCounts c : {PieceCounts{1, 0, 0, 1}, PieceCounts{1, 0, 1, 0}, PieceCounts{0, 1, 1, 0},
                              PieceCounts{2, 0, 1, 0}, PieceCounts{1, 1, 0, 1}, PieceCounts{0, 2, 1, 0},
                              PieceCounts{2, 0, 0, 2}, PieceCounts{3, 0, 0, 1}, PieceCounts{1, 1, 1, 1}}) {
    const std::int64_t size = ClassPositionCount8(c);
    std::vector<bool> seen(static_cast<std::size_t>(size), false);
    std::int64_t count = 0;
    ForEachPlacement(c, [&](const Position& p) {
      for (int side : {kWhite, kBlack}) {
        if (IsSymmetric(c) && side == kBlack) continue;  // stored with White to move only
        const Index8 index = index_end8(p, side, table);
        ASSERT_TRUE(index.indexed);
        ASSERT_GE(index.g, 0);
        ASSERT_LT(index.g, size);
        ASSERT_FALSE(seen[static_cast<std::size_t>(index.g)]) << "two positions share number " << index.g;
        seen[static_cast<std::size_t>(index.g)] = true;
        ++count;
      }
    });
    EXPECT_EQ(count, size) << "class " << ClassKey8(c);
  }
}

TEST(IndexEnd8, AMirroredPositionHasTheSameAddressAndRelativeValue) {
  const ClassTable table = AllClassesAt(7);
  std::mt19937 random(5);
  for (const PieceCounts c : {PieceCounts{2, 1, 0, 1}, PieceCounts{1, 1, 1, 1}, PieceCounts{3, 0, 2, 2}}) {
    for (int i = 0; i < 200; ++i) {
      const Position p = RandomPlacement(c, random);
      for (int side : {kWhite, kBlack}) {
        const Index8 plain = index_end8(p, side, table);
        const Index8 mirrored = index_end8(FlipColours(p), -side, table);
        ASSERT_TRUE(plain.indexed);
        EXPECT_EQ(plain.address, mirrored.address);
        EXPECT_EQ(plain.flip, -mirrored.flip);
        EXPECT_EQ(mirrored.counts, FlipCounts(plain.counts));  // counts as on the board
      }
    }
  }
}

TEST(IndexEnd8, FlipsEqualMaterialOnlyWithBlackToMove) {
  const Position p = FromDiagram(
      ".......B\n"
      "........\n"
      ".b......\n"
      "........\n"
      ".....W..\n"
      "........\n"
      "...w....\n"
      "........\n");
  const ClassTable table = AllClassesAt(0);
  EXPECT_EQ(index_end8(p, kWhite, table).flip, 1);
  EXPECT_EQ(index_end8(p, kBlack, table).flip, -1);
  // Unequal men: the side with more men is White whoever moves.
  Position more_black = p;
  more_black[20] = kBlackMan;
  EXPECT_EQ(index_end8(more_black, kWhite, table).flip, -1);
  EXPECT_EQ(index_end8(more_black, kBlack, table).flip, -1);
}

TEST(IndexEnd8, SymmetricFoldMapsEvenNumbersOntoTheFirstHalf) {
  // Reproduce the fold through positions of (1, 0, 0, 1) whose unfolded
  // number is 2, H + 2 and 2H: the first, the (H/2 + 1)-th and the last
  // placement in men-index order.
  const PieceCounts c{1, 0, 0, 1};
  const std::int64_t h = SymmetricClassSize[1];
  ASSERT_EQ(h % 2, 0);
  std::vector<std::int64_t> by_men_index(static_cast<std::size_t>(h), -1);
  ForEachPlacement(c, [&](const Position& p) {
    const PlacementIndex placement = PlacementIndexOf(p, c);
    by_men_index[static_cast<std::size_t>(placement.men)] = PositionNumber8(NormalisedPosition{p, kWhite, c, false});
  });
  EXPECT_EQ(by_men_index[0], h - 1);                                // N = 2
  EXPECT_EQ(by_men_index[static_cast<std::size_t>(h / 2)], 2);      // N = H + 2
  EXPECT_EQ(by_men_index[static_cast<std::size_t>(h - 1)], h);      // N = 2H
}

TEST(IndexEnd8, AddressesCrossBlocksAtTwentyThousandFourHundredSeventyFive) {
  struct Case {
    std::int64_t g;
    BlockAddress expected;
  };
  const Case cases[] = {
      {0, {30, 1, 1}},
      {4, {30, 1, 5}},
      {5, {30, 2, 1}},
      {20474, {30, 4095, 5}},
      {20475, {31, 1, 1}},
      {2 * 20475 + 7, {32, 2, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressInClass8(30, c.g), c.expected) << c.g;
}

TEST(IndexEnd8, LeavesOutAbsentClassesAndPositionsNoClassHolds) {
  ClassTable table;
  table.fill(-1);
  Position two_men = Position::Empty();
  two_men[6] = kWhiteMan;
  two_men[21] = kBlackMan;
  EXPECT_FALSE(index_end8(two_men, kWhite, table).indexed);  // entry -1: absent
  table[ClassKey8(PieceCounts{1, 0, 0, 1})] = 0;
  EXPECT_TRUE(index_end8(two_men, kWhite, table).indexed);

  table.fill(0);
  Position white_only = two_men;
  white_only[21] = kEmpty;
  EXPECT_FALSE(index_end8(white_only, kWhite, table).indexed);
  EXPECT_EQ(index_end8(white_only, kWhite, table).class_key, -1);

  Position man_on_last_row = two_men;
  man_on_last_row[30] = kWhiteMan;  // a white man never stands on 29..32
  EXPECT_FALSE(index_end8(man_on_last_row, kWhite, table).indexed);

  Position nine = Position::Empty();
  for (int s = 1; s <= 5; ++s) nine[s] = kWhiteMan;
  for (int s = 28; s <= 31; ++s) nine[s] = kBlackMan;
  EXPECT_FALSE(index_end8(nine, kWhite, table).indexed);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The generator walks classes by number: every number must give back a
// position of the class that the index numbers the same way.
TEST(PositionOfNumber8, InvertsTheIndexOnWholeClasses) {
  std::vector<PieceCounts> classes = StoredClassesUpTo(3);
  classes.push_back(PieceCounts{2, 0, 0, 2});  // symmetric, men on both first rows
  classes.push_back(PieceCounts{0, 2, 2, 0});
  for (const PieceCounts& c : classes) {
    const std::int64_t size = ClassPositionCount8(c);
    for (std::int64_t n = 1; n <= size; ++n) {
      const std::optional<NumberedPosition> p = PositionOfNumber8(c, n);
      ASSERT_TRUE(p) << "n=" << n;
      ASSERT_EQ(CountPieces(p->position), c) << "n=" << n;
      const NormalisedPosition normalised = Normalise(p->position, p->side, c);
      ASSERT_FALSE(normalised.flipped) << "n=" << n;
      ASSERT_EQ(PositionNumber8(normalised), n);
    }
    EXPECT_FALSE(PositionOfNumber8(c, 0));
    EXPECT_FALSE(PositionOfNumber8(c, size + 1));
  }
}

// Counts that are no stored class have no numbering; a made-up one would
// hand out positions of another class.
TEST(PositionOfNumber8, RefusesCountsThatAreNoStoredClass) {
  const PieceCounts not_stored[] = {
      {0, 1, 0, 0},  // one colour only
      {1, 0, 1, 1},  // equal men, fewer white kings: stored colour-flipped as {1, 1, 0, 1}
      {0, 0, 1, 1},  // no white piece
      {3, 2, 2, 2},  // nine pieces
  };
  for (const PieceCounts& c : not_stored) {
    EXPECT_THROW(PositionOfNumber8(c, 1), std::invalid_argument) << c.wm << c.wk << c.bk << c.bm;
    EXPECT_THROW(ClassPositionCount8(c), std::invalid_argument) << c.wm << c.wk << c.bk << c.bm;
  }
}

}  // namespace
}  // namespace velmora
