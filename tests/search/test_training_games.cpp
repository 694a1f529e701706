#include "search/training_games.h"

#include <gtest/gtest.h>

#include <set>

#include "records/notation.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

// Four games as `match` writes them: one from the start, one from a FEN
// with a comment that looks like a result, one with an illegal move and
// one without a result.
constexpr const char* kGames =
    "[Event \"t\"]\n[Result \"1-0\"]\n"
    "1. 22-18 11-15 2. 18x11 8x15 1-0\n\n"
    "[Event \"t\"]\n[Result \"0-1\"]\n"
    "[FEN \"B:W29,30,31,32,26,27,28,21,22,23,24,17:B16,9,10,11,5,6,7,8,1,2,3,4.\"]\n"
    "1... 16-20 2. 17-13 {a comment 1-0} 8-12 0-1\n\n"
    "[Event \"t\"]\n[Result \"1/2-1/2\"]\n"
    "1. 22-18 11-14 1/2-1/2\n\n"
    "[Event \"t\"]\n[Result \"*\"]\n"
    "1. 22-18 *\n";

TEST(TrainingGames, KeepsTheQuietPositionsOfReadableGamesWithTheirResult) {
  std::vector<TrainingPosition> positions;
  const TrainingReport report = ReadTrainingGames(kGames, {.skip_half_moves = 0, .fewest_pieces = 0}, positions, 10);
  EXPECT_EQ(report.games, 2);
  EXPECT_EQ(report.games_unreadable, 2);
  ASSERT_EQ(report.positions, 5);
  ASSERT_EQ(positions.size(), 5u);
  // The first game: the start and the position after 22-18; the two
  // positions where a capture waits are left out.
  EXPECT_TRUE(positions[0].position.SameSquares(Position::Initial()));
  EXPECT_EQ(positions[0].side_to_move, kWhite);
  EXPECT_EQ(positions[1].side_to_move, kBlack);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(positions[i].white_score, 1.0f);
    EXPECT_EQ(positions[i].game, 10);
  }
  // The second game starts from its FEN with Black to move; the comment's
  // "1-0" is no move and no result.
  EXPECT_TRUE(positions[2].position.SameSquares(fen_to_position(
      "B:W29,30,31,32,26,27,28,21,22,23,24,17:B16,9,10,11,5,6,7,8,1,2,3,4.").position));
  EXPECT_EQ(positions[2].side_to_move, kBlack);
  for (int i = 2; i < 5; ++i) {
    EXPECT_EQ(positions[i].white_score, 0.0f);
    EXPECT_EQ(positions[i].game, 11);
    EXPECT_FALSE(HasCapture(positions[i].position, positions[i].side_to_move));
  }
}

TEST(TrainingGames, TheOpeningMovesAndSmallEndgamesAreLeftOut) {
  struct Case {
    TrainingSelection selection;
    long long positions;
  };
  for (const Case c : {Case{{.skip_half_moves = 1, .fewest_pieces = 0}, 3},    // both starts left out
                       Case{{.skip_half_moves = 3, .fewest_pieces = 0}, 0},    // beyond both quiet parts
                       Case{{.skip_half_moves = 0, .fewest_pieces = 23}, 5},   // 24 pieces everywhere
                       Case{{.skip_half_moves = 0, .fewest_pieces = 24}, 0}}) {
    std::vector<TrainingPosition> positions;
    EXPECT_EQ(ReadTrainingGames(kGames, c.selection, positions).positions, c.positions)
        << c.selection.skip_half_moves << ' ' << c.selection.fewest_pieces;
  }
}

TEST(TrainingGames, OfTwoCapturesWithTheSameEndsTheOneTheGameGoesOnFromIsTaken) {
  // 20x32 can take two different sets of pieces; only one of them leaves
  // the man on 6 that White moves next.
  const std::string game =
      "[Result \"1/2-1/2\"]\n"
      "[FEN \"B:W29,30,31,32,25,26,27,21,22,23,24,20:B13,10,11,12,5,6,7,8,1,2,3,4.\"]\n"
      "1... 11-15 2. 22-17 13x22 3. 25x11 8x15 4. 21-17 5-9 5. 17-13 4-8 6. 29-25 10-14 7. 25-21 7-10 "
      "8. 23-18 15x22 9. 26x17 8-11 10. 27-23 11-15 11. 24-19 15x24 12. 20x27 12-16 13. 31-26 16-20 14. "
      "26-22 2-7 15. 32-28 7-11 16. 28-24 11-16 17. 30-26 3-8 18. 24-19 8-12 19. 22-18 20-24 20. 27x11 "
      "10-15 21. 19x10 6x31 22. 17x10 31-20 23. 13x6 20x32 24. 6-2 1/2-1/2\n";
  std::vector<TrainingPosition> positions;
  const TrainingReport report = ReadTrainingGames(game, {.skip_half_moves = 0, .fewest_pieces = 0}, positions);
  EXPECT_EQ(report.games, 1);
  EXPECT_EQ(report.games_unreadable, 0);
}

TEST(TrainingGames, RandomOpeningsAreDifferentBalancedQuietAndRepeatable) {
  const std::vector<std::string> openings = RandomOpenings(200, 8, 7);
  ASSERT_EQ(openings.size(), 200u);
  EXPECT_EQ(RandomOpenings(200, 8, 7), openings);
  EXPECT_NE(RandomOpenings(200, 8, 8), openings);
  std::set<std::string> distinct(openings.begin(), openings.end());
  EXPECT_EQ(distinct.size(), openings.size());
  for (const std::string& fen : openings) {
    const FenResult opening = fen_to_position(fen);
    ASSERT_TRUE(opening.ok) << fen;
    EXPECT_EQ(opening.position.CountPieces(kWhite), opening.position.CountPieces(kBlack)) << fen;
    EXPECT_FALSE(HasCapture(opening.position, opening.side)) << fen;
  }
  // One half-move from the start has only seven openings.
  EXPECT_EQ(RandomOpenings(20, 1, 1).size(), 7u);
}

}  // namespace
}  // namespace velmora
