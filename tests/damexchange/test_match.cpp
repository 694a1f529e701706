// The match's referee, openings and figures.
#include <gtest/gtest.h>

#include <cmath>

#include "damexchange/match_statistics.h"
#include "damexchange/refereed_game.h"
#include "records/notation.h"

namespace velmora::dxp {
namespace {

const std::array<std::string, 2> kNames = {"A", "B"};

// The figures are wins, draws and losses. A score of 75% gives 400 * log10(0.75 / 0.25), about
// 190.85, and an even score gives 0 however many games were played.
TEST(DxpMatch, EloAndItsErrorBarsFollowTheScore) {
  const EloEstimate even = estimate_elo({10, 0, 10});
  EXPECT_NEAR(even.elo, 0, 1e-9);
  EXPECT_LT(even.lower, -100);
  EXPECT_GT(even.upper, 100);
  const EloEstimate ahead = estimate_elo({15, 0, 5});  // 75%
  EXPECT_NEAR(ahead.elo, 190.85, 0.1);
  EXPECT_LT(ahead.lower, ahead.elo);
  EXPECT_GT(ahead.upper, ahead.elo);
  // More games, narrower bars.
  const EloEstimate longer = estimate_elo({150, 0, 50});
  EXPECT_LT(longer.upper - longer.lower, ahead.upper - ahead.lower);
}

// The two numbers after the score are the Elo differences of H0 and H1. The bounds are plus and
// minus ln(0.95 / 0.05), about 2.944, which is a 5% error rate on either side; the test goes on
// while the evidence lies between them.
TEST(DxpMatch, SprtDecidesOnlyOnClearEvidence) {
  EXPECT_EQ(sprt({300, 100, 100}, 0, 10).verdict, SprtVerdict::AcceptH1);
  EXPECT_EQ(sprt({100, 100, 300}, 0, 10).verdict, SprtVerdict::AcceptH0);
  const SprtResult unsure = sprt({5, 10, 5}, 0, 10);
  EXPECT_EQ(unsure.verdict, SprtVerdict::Continue);
  EXPECT_NEAR(unsure.upper_bound, 2.944, 0.001);
  EXPECT_NEAR(unsure.lower_bound, -2.944, 0.001);
}

TEST(DxpMatch, OpeningsAreBalancedAndReadFromMovesOrFen) {
  const std::vector<Opening> openings = built_in_openings();
  ASSERT_GT(openings.size(), 10u);
  for (const Opening& opening : openings) {
    EXPECT_EQ(opening.side_to_move, kBlack);
    EXPECT_EQ(opening.position.CountPieces(kWhite), opening.position.CountPieces(kBlack));
  }
  Opening read;
  std::string error;
  // 18x11 takes the man on 15 and 8x15 takes the one now on 11. That leaves 18 and 11 empty, a
  // black man on 15 and each side one man short.
  ASSERT_TRUE(read_opening("1. 22-18 11-15 2. 18x11 8x15", read, error)) << error;
  EXPECT_EQ(read.side_to_move, kWhite);
  EXPECT_EQ(read.position[square_from_number(18)], kEmpty);
  EXPECT_EQ(read.position[square_from_number(11)], kEmpty);
  EXPECT_EQ(read.position[square_from_number(15)], kBlackMan);
  EXPECT_EQ(read.position.CountPieces(kWhite), 11);
  // From 22 a white man can step only to 17 or 18.
  EXPECT_FALSE(read_opening("22-19", read, error));
  EXPECT_FALSE(read_opening("22-18 11-15 24-19", read, error));  // the capture 18x11 is compulsory
  EXPECT_FALSE(read_opening("W:W99:B1", read, error));
  // In a FEN the first letter sets the side to move, here Black.
  ASSERT_TRUE(read_opening("B:W18:B14", read, error)) << error;
  EXPECT_EQ(read.side_to_move, kBlack);
}

TEST(DxpMatch, TheRefereePassesLegalMovesOnAndScoresTheRest) {
  Opening start;
  RefereedGame game(start, 1, kNames);  // B plays White
  const std::vector<Outgoing> requests = game.Start();
  ASSERT_EQ(requests.size(), 2u);
  // The colour follows "R01" and the 32-character name, so it is at offset 35. Six digits of time
  // and moves come next, which puts the start field at 42: "B" for a position sent along, then "W"
  // for White to move.
  EXPECT_EQ(requests[0].message.substr(35, 1), "Z");  // A plays Black
  EXPECT_EQ(requests[1].message.substr(35, 1), "W");
  EXPECT_EQ(requests[1].message.substr(42, 2), "BW");
  const std::string answer = "A" + padded_name("x") + "0";
  game.FromEngine(0, answer);
  game.FromEngine(1, answer);
  const std::vector<Outgoing> passed = game.FromEngine(1, "M00012217" "00");
  ASSERT_EQ(passed.size(), 1u);
  EXPECT_EQ(passed[0].engine, 0);
  EXPECT_EQ(passed[0].message, "M00012217" "00");
  EXPECT_FALSE(game.finished());
  // A not on move, then a wrong move: each loses at once.
  RefereedGame out_of_turn(start, 1, kNames);
  out_of_turn.FromEngine(0, "M00010914" "00");
  EXPECT_EQ(out_of_turn.result(), RefereeResult::WhiteWins);
  // It is Black's turn now, so the move itself is at fault: 9 to 18 would be a jump over 14, which
  // is empty.
  game.FromEngine(0, "M00010918" "00");
  EXPECT_EQ(game.result(), RefereeResult::WhiteWins);
  EXPECT_EQ(game.points_of(1), 1.0);
  // The rejected move is left out of the game text, which ends after White's move with the result.
  EXPECT_NE(game.Pdn("m", 1).find("1. 22-17 1-0"), std::string::npos);
}

TEST(DxpMatch, AnEngineAnnouncedEndCountsOnlyInsideTheGame) {
  RefereedGame game(Opening{}, 0, kNames);
  game.FromEngine(0, "E21");  // left over from a game before
  EXPECT_FALSE(game.finished());
  const std::string answer = "A" + padded_name("x") + "0";
  game.FromEngine(0, answer);
  game.FromEngine(1, answer);
  // Both engines have accepted by now, so the same message that was ignored above ends the game,
  // and one side's word is enough for the draw.
  game.FromEngine(1, "E21");
  EXPECT_EQ(game.result(), RefereeResult::Draw);
  EXPECT_EQ(game.points_of(0), 0.5);
}

}  // namespace
}  // namespace velmora::dxp
