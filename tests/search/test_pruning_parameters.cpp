/*
 * Pins the tables behind the pruning settings: which limits switch ProbCut and MultiCut on, how
 * the plies grow with the depth limit and the game score, and how wide the ProbCut margin is. The
 * functions under test take plain numbers, so no engine or position is set up.
 */
#include "search/pruning_parameters.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PruningParameters, FollowTheDepthLimitAndTheGameScore) {
  struct Case {
    int limit;
    int score;
    bool on;
    // Expected min_ply, probe_depth and margin_plies, in this order.
    int a, b, c;
  };
  // Neighbouring rows mark the steps: pruning is off at limit 7 and on at 8, and min_ply goes from
  // 2 at limit 14 to 3 at 15. A score near level raises the values, as at limit 21 with 8, 8, 5
  // for score 0 against 5, 4, 4 for score 50. The sign of the score makes no difference.
  const Case cases[] = {
      {7, 50, false, 2, 2, 2},  {8, 0, true, 2, 2, 2},    {10, 50, true, 2, 2, 2},  {11, 50, true, 2, 4, 2},
      {14, 50, true, 2, 4, 2},  {15, 50, true, 3, 4, 2},  {16, 50, true, 3, 4, 2},  {17, 50, true, 3, 4, 4},
      {19, 50, true, 3, 4, 4},  {20, 50, true, 5, 4, 4},  {21, 50, true, 5, 4, 4},  {22, 50, true, 6, 6, 4},
      {21, 0, true, 8, 8, 5},   {34, 7, true, 7, 7, 5},   {34, -7, true, 7, 7, 5},  {33, 7, true, 6, 6, 4},
      {34, 8, true, 6, 6, 4},   {48, 5, true, 8, 8, 5},   {48, 6, true, 7, 7, 5},   {4, 0, false, 6, 6, 4},
  };
  for (const Case& c : cases) {
    const PruningParameters p = PruningParametersFor(c.limit, c.score, Variant::Normal);
    EXPECT_EQ(p.probcut, c.on) << c.limit << " " << c.score;
    EXPECT_EQ(p.multicut, c.on) << c.limit << " " << c.score;
    EXPECT_EQ(p.min_ply, c.a) << c.limit << " " << c.score;
    EXPECT_EQ(p.probe_depth, c.b) << c.limit << " " << c.score;
    EXPECT_EQ(p.margin_plies, c.c) << c.limit << " " << c.score;
    EXPECT_EQ(p.multicut_tries, 7);
    EXPECT_EQ(p.multicut_cutoffs, 4);
  }
}

// Ten tries with five cutoffs are asked for here, against seven and four in the normal game.
TEST(PruningParameters, TheGiveAwayGameHasNoProbCutAndAStricterMultiCut) {
  const PruningParameters p = PruningParametersFor(12, 0, Variant::GiveAway);
  EXPECT_FALSE(p.probcut);
  EXPECT_TRUE(p.multicut);
  EXPECT_EQ(p.multicut_tries, 10);
  EXPECT_EQ(p.multicut_cutoffs, 5);
}

TEST(PruningParameters, TheProbCutMarginGrowsWithTheScore) {
  struct Case {
    int depth;
    int previous;
    int margin;
  };
  // The margin is the base times 6, then divided by 4 in whole numbers: 125 gives 750 / 4 = 187.
  // Dividing first would lose the factor, since 6 / 4 is 1. Only the size of the score counts, so
  // -41 gets its base like a positive score.
  const Case cases[] = {
      {30, 150, 175 * 6 / 4},  // the example of the rules
      {10, 0, 150},            // base 100
      {10, 21, 165},           // 110
      {22, -41, 187},          // 125
      {22, 101, 225},          // 150
      {22, 250, 262},          // 175
      {23, 30, 187},           // 125
      {36, 201, 300},          // 200
      {9, 1000, 262},          // S/2 is overtaken by the steps: 175
      {10, 1000, 600},         // far from level below depth 10: 400
      {35, 0, 300},            // deep searches take at least 200
      {37, 500, 600},          // 100, then 200, then 400 for a large score
  };
  for (const Case& c : cases) EXPECT_EQ(ProbCutMargin(c.depth, c.previous), c.margin) << c.depth << " " << c.previous;
}

}  // namespace
}  // namespace velmora
