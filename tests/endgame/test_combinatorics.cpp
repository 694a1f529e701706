// The binomial, class-size and digit tables the indexes rest on.
#include "endgame/combinatorics.h"

#include <gtest/gtest.h>

#include "endgame/digit_tables.h"
#include "endgame/material_class.h"
#include "endgame/placements.h"

namespace velmora {
namespace {

TEST(BinomialTable, HoldsPascalsTriangleAndZeroOutside) {
  EXPECT_EQ(Binomial(32, 16), 601080390);
  EXPECT_EQ(Binomial(32, 8), 10518300);
  EXPECT_EQ(Binomial(24, 0), 1);
  EXPECT_EQ(Binomial(32, 20), Binomial(32, 12));  // beyond the table's 16 columns
  EXPECT_EQ(Binomial(3, 4), 0);
  EXPECT_EQ(Binomial(-1, 0), 0);
  EXPECT_EQ(Binomial(5, -1), 0);
  for (int n = 1; n <= 32; ++n)
    for (int k = 1; k <= 16 && k <= n; ++k) EXPECT_EQ(BinomialTable[n][k], BinomialTable[n - 1][k - 1] + BinomialTable[n - 1][k]);
}

TEST(SymmetricClassSize, CountsThePlacementsOfEachSymmetricClass) {
  // One side to move: the number of placements of (k, j, j, k).
  for (const PieceCounts c : {PieceCounts{1, 0, 0, 1}, PieceCounts{0, 1, 1, 0}, PieceCounts{1, 1, 1, 1},
                              PieceCounts{2, 0, 0, 2}}) {
    std::int64_t placements = 0;
    ForEachPlacement(c, [&](const Position&) { ++placements; });
    EXPECT_EQ(SymmetricClassSize[c.wm + 10 * c.wk], placements) << c.wm << " men " << c.wk << " kings";
  }
  EXPECT_EQ(SymmetricClassSize[0], 0);
  EXPECT_EQ(SymmetricSize(95), 0);   // k + j > 8
  EXPECT_EQ(SymmetricSize(100), 0);  // outside the table
}

TEST(TernaryDigitTable, DecodesFiveBalancedDigits) {
  for (int d = 1; d <= 5; ++d) {
    EXPECT_EQ(TernaryDigit(121, d), 1);
    EXPECT_EQ(TernaryDigit(-121, d), -1);
    EXPECT_EQ(TernaryDigit(0, d), 0);
  }
  // 1 - 3 + 9 * 0 + 27 * 1 - 81 = -56
  const int expected[] = {0, 1, -1, 0, 1, -1};
  for (int d = 1; d <= 5; ++d) EXPECT_EQ(TernaryDigit(-56, d), expected[d]);
  // Run codes are not value bytes: they read as draws.
  for (int d = 1; d <= 5; ++d) EXPECT_EQ(TernaryDigit(static_cast<std::int8_t>(134), d), 0);
}

TEST(QuaternaryDigitTable, EveryByteIsOneDigitCombination) {
  for (int b = -128; b <= 127; ++b) {
    int value = 0;
    for (int d = 4; d >= 1; --d) {
      const int digit = QuaternaryDigit(static_cast<std::int8_t>(b), d);
      ASSERT_GE(digit, -1);
      ASSERT_LE(digit, 2);
      value = value * 4 + digit;
    }
    EXPECT_EQ(value & 0xFF, b & 0xFF);
  }
  EXPECT_EQ(QuaternaryDigit(2, 1), 2);   // digit 1 unknown, the rest draws
  EXPECT_EQ(QuaternaryDigit(-1, 1), -1);
  EXPECT_EQ(QuaternaryDigit(-1, 2), 0);
}

}  // namespace
}  // namespace velmora
