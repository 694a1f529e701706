#include "rules/geometry.h"

#include <gtest/gtest.h>

#include "rules/position.h"

namespace velmora {
namespace {

TEST(Geometry, NeighboursOfCornerEdgeAndCentreSquares) {
  struct Case {
    int square;
    int up_left, up_right, down_right, down_left;
  };
  const Case cases[] = {
      {1, 0, 5, 0, 0},       // a1 has only b2
      {32, 0, 0, 0, 28},     // h8 has only g7
      {14, 18, 19, 11, 10},  // d4
      {4, 7, 8, 0, 0},       // g1
      {29, 0, 0, 26, 25},    // b8
      {0, 0, 0, 0, 0},       // off the board
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.square);
    EXPECT_EQ(Neighbour[c.square][kUpLeft], c.up_left);
    EXPECT_EQ(Neighbour[c.square][kUpRight], c.up_right);
    EXPECT_EQ(Neighbour[c.square][kDownRight], c.down_right);
    EXPECT_EQ(Neighbour[c.square][kDownLeft], c.down_left);
  }
}

TEST(Geometry, JumpFitsOnlyWhenTheLandingSquareIsOnTheBoard) {
  EXPECT_EQ(JumpFits[1][kUpRight], 1);  // a1 over b2 to c3
  EXPECT_EQ(JumpFits[4][kUpRight], 0);  // g1 over h2 leaves the board
  EXPECT_EQ(JumpFits[8][kUpLeft], 1);   // h2 over g3 to f4
  EXPECT_EQ(JumpFits[25][kUpRight], 0); // a7 over b8 leaves the board
}

TEST(Geometry, NeighboursAreSymmetric) {
  for (int s = 1; s <= 32; ++s)
    for (int d = 1; d <= 4; ++d) {
      const int n = Neighbour[s][d];
      if (n != 0) {
        EXPECT_EQ(Neighbour[n][Opposite[d]], s) << s << ' ' << d;
      }
    }
}

TEST(Geometry, NextDirectionsNeverReverse) {
  for (int d = 1; d <= 4; ++d) {
    EXPECT_EQ(NextDirections[d][3], d) << "the same direction comes last";
    for (int i = 1; i <= 3; ++i) EXPECT_NE(NextDirections[d][i], Opposite[d]);
  }
}

TEST(Geometry, PromotionCodeCrownsOnlyOnTheLastRow) {
  EXPECT_EQ(PromotionCode(kWhite, 29), 2);
  EXPECT_EQ(PromotionCode(kWhite, 28), 1);
  EXPECT_EQ(PromotionCode(kBlack, 4), -2);
  EXPECT_EQ(PromotionCode(kBlack, 5), -1);
}

}  // namespace
}  // namespace velmora
