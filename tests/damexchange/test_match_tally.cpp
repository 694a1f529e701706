// The plan and the score of a match: the games handed out, the pairs, the
// stop of the SPRT, a resumed record and the summary.
#include "damexchange/match_tally.h"

#include <gtest/gtest.h>

namespace velmora::dxp {
namespace {

MatchPlan Plan(std::vector<std::string> names, long long games, bool gauntlet = false) {
  MatchPlan plan;
  plan.names = std::move(names);
  plan.games_per_pairing = games;
  plan.gauntlet = gauntlet;
  plan.openings = 3;
  return plan;
}

TEST(MatchTally, PairingsOfAMatchARoundRobinAndAGauntlet) {
  using Pairs = std::vector<std::pair<int, int>>;
  EXPECT_EQ(match_pairings(2, false), (Pairs{{0, 1}}));
  EXPECT_EQ(match_pairings(3, false), (Pairs{{0, 1}, {0, 2}, {1, 2}}));
  EXPECT_EQ(match_pairings(4, true), (Pairs{{0, 1}, {0, 2}, {0, 3}}));
  // Every pairing plays each opening twice, colours swapped, pair by pair.
  MatchTally robin(Plan({"A", "B", "C"}, 4));
  EXPECT_EQ(robin.total_games(), 12);
  std::vector<std::string> seen;
  while (const ScheduledGame* game = robin.TakeGame())
    seen.push_back(robin.name(game->white) + robin.name(game->black) + std::to_string(game->opening));
  EXPECT_EQ(seen, (std::vector<std::string>{"AB0", "BA0", "AC0", "CA0", "BC0", "CB0", "AB1", "BA1", "AC1", "CA1", "BC1",
                                            "CB1"}));
}

TEST(MatchTally, TheSprtStopLetsThePairBegunFinish) {
  MatchPlan plan = Plan({"A", "B"}, 100);
  plan.sprt = std::make_pair(0.0, 10.0);
  MatchTally tally(plan);
  const ScheduledGame* first = tally.TakeGame();
  const ScheduledGame* second = tally.TakeGame();
  const ScheduledGame* third = tally.TakeGame();
  // A loses the first pair: one pair lost twice accepts H0 (llr -3.9).
  tally.Count(*first, RefereeResult::BlackWins);
  tally.Count(*second, RefereeResult::WhiteWins);
  const ScheduledGame* partner = tally.TakeGame();
  ASSERT_NE(partner, nullptr);
  EXPECT_EQ(partner->number, third->number + 1);
  EXPECT_EQ(tally.TakeGame(), nullptr);
  EXPECT_NE(tally.Summary().find("pentanomial pairs 1-0-0-0-0\nllr -3.9"), std::string::npos) << tally.Summary();
}

TEST(MatchTally, AResumedRecordCountsFinishedGamesOfThisMatchOnly) {
  MatchTally tally(Plan({"A", "B"}, 4));
  MatchRecord record;
  record.games = {{1, "A", "B", RefereeResult::WhiteWins}, {2, "B", "A", RefereeResult::Unproven},
                  {2, "B", "A", RefereeResult::Draw}, {9, "A", "B", RefereeResult::Draw}};
  std::string error;
  ASSERT_TRUE(tally.Resume(record, error)) << error;
  EXPECT_EQ(tally.resumed(), 2);
  EXPECT_EQ(tally.TakeGame()->number, 2);
  EXPECT_EQ(tally.Summary().substr(0, 26), "score A 1-1-0 points 1.5/2");

  MatchTally other(Plan({"A", "C"}, 4));
  EXPECT_FALSE(other.Resume(record, error));
  EXPECT_EQ(error, "round 1 of the file is A - B, not a game of this match");
}

TEST(MatchTally, ARoundRobinEndsWithItsCrossTable) {
  MatchTally tally(Plan({"P", "Q", "Longname"}, 2));
  while (const ScheduledGame* game = tally.TakeGame())
    tally.Count(*game, game->white == 0 ? RefereeResult::WhiteWins : RefereeResult::Draw);
  const std::string summary = tally.Summary();
  EXPECT_NE(summary.find("score P vs Q 1-1-0 points 1.5/2\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("score Q vs Longname 0-2-0 points 1.0/2\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("table             P         Q  Longname  points\n"
                         "P                 -       1.5       1.5  3.0/4\n"
                         "Q               0.5         -       1.0  1.5/4\n"
                         "Longname        0.5       1.0         -  1.5/4\n"),
            std::string::npos)
      << summary;
}

}  // namespace
}  // namespace velmora::dxp
