#include "gamesdb/position_statistics.h"

#include <gtest/gtest.h>

#include "gamesdb/small_games_db.h"

namespace velmora {
namespace {

using testing::GameReading;

// "move score wins draws losses occurrences", as the grid shows a row.
std::string RowText(const PositionStatisticsRow& row) {
  return (row.move_text.empty() ? "board" : row.move_text) + " " + std::to_string(row.score) + " " +
         std::to_string(row.wins) + " " + std::to_string(row.draws) + " " + std::to_string(row.losses) + " " +
         std::to_string(row.counts.occurrences);
}

std::vector<std::string> TableOf(const PositionGamesStatistics& statistics) {
  std::vector<std::string> rows{RowText(statistics.position)};
  for (const PositionStatisticsRow& row : statistics.moves) rows.push_back(RowText(row));
  return rows;
}

class PositionStatistics : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(testing::ReadSmallGames(reading)); }

  PositionGamesStatistics Count(const Position& position, int side) {
    return count_position_games(reading.db, position, side, *reading.tables, Notation::Chess);
  }

  GameReading reading;
};

// Five games start from the start squares (game 7 with Black to move);
// were the mirrored pass run, the symmetric start would count them twice.
TEST_F(PositionStatistics, StartPositionCountsEveryGameFromItWithoutTheMirroredPass) {
  const PositionGamesStatistics statistics = Count(Position::Initial(), kWhite);
  EXPECT_EQ(TableOf(statistics), (std::vector<std::string>{"board -1 1 2 2 5", "c3-d4 0 1 1 1 3", "e3-f4 0 0 1 0 1"}));
  EXPECT_EQ(statistics.win_percent, 20);
  EXPECT_EQ(statistics.draw_percent, 40);
  EXPECT_EQ(statistics.loss_percent, 40);
}

// P is reached directly by games 1, 2 and 4, by game 6's start and game 7's
// first half-move with the colours exchanged (their results exchanged too).
// Black is to move: wins are Black's, and d6-c5 (won by Black) comes first.
TEST_F(PositionStatistics, BothPassesCountFromTheSideToMovesView) {
  const PositionGamesStatistics statistics = Count(testing::PositionAfterC3D4(), kBlack);
  EXPECT_EQ(TableOf(statistics), (std::vector<std::string>{"board 0 2 1 2 5", "d6-c5 1 1 0 0 1",
                                                           "b6-c5 0 1 0 1 2", "f6-g5 -1 0 1 1 2"}));
}

TEST_F(PositionStatistics, AGameReachingThePositionTwiceCountsTwiceAndDeletedGamesNotAtAll) {
  const Position kings = fen_to_position("B:WK26:BK1").position;
  EXPECT_EQ(TableOf(Count(kings, kBlack)), (std::vector<std::string>{"board 0 0 0 0 2", "b8-c7 0 0 0 0 1"}));

  reading.db.mark_deleted({1});
  EXPECT_EQ(TableOf(Count(Position::Initial(), kWhite)),
            (std::vector<std::string>{"board -2 0 2 2 4", "e3-f4 0 0 1 0 1", "c3-d4 -1 0 1 1 2"}));
  reading.db.mark_deleted({5});
  EXPECT_FALSE(Count(kings, kBlack).has_occurrences());
  reading.db.recover_deleted();
  EXPECT_EQ(Count(kings, kBlack).position.counts.occurrences, 2);
  reading.db.set_result(5, GameResult::WhiteWon);  // as the tag editor stores it
  EXPECT_EQ(RowText(Count(kings, kBlack).position), "board -2 0 0 2 2");
}

// Score, then wins, then occurrences; entries that rank alike stay where
// the exchanges leave them, which is not always their first order.
TEST(OrderMovesByScore, RanksByScoreThenWinsThenOccurrences) {
  const auto row = [](const char* name, long long score, long long wins, long long occurrences) {
    PositionStatisticsRow r;
    r.move_text = name;
    r.score = score;
    r.wins = wins;
    r.counts.occurrences = occurrences;
    return r;
  };
  const auto names = [](const std::vector<PositionStatisticsRow>& rows) {
    std::string text;
    for (const PositionStatisticsRow& r : rows) text += r.move_text;
    return text;
  };
  std::vector<PositionStatisticsRow> rows{row("a", 1, 1, 1), row("b", 1, 2, 1), row("c", 1, 2, 5), row("d", 3, 0, 1)};
  order_moves_by_score(rows);
  EXPECT_EQ(names(rows), "dcba");

  std::vector<PositionStatisticsRow> ties{row("B", 3, 0, 0), row("C", 3, 0, 0), row("D", 1, 0, 0), row("A", 5, 0, 0)};
  order_moves_by_score(ties);
  EXPECT_EQ(names(ties), "ACBD");
}

TEST_F(PositionStatistics, ARefreshOfTheSamePositionIsFree) {
  GamesStatisticsState state;
  const Position start = Position::Initial();
  EXPECT_FALSE(position_games_statistics(reading.db, start, kWhite, false, state, *reading.tables, Notation::Chess));
  state.switch_on = true;
  EXPECT_FALSE(position_games_statistics(reading.db, start, kWhite, true, state, *reading.tables, Notation::Chess));
  EXPECT_TRUE(position_games_statistics(reading.db, start, kWhite, false, state, *reading.tables, Notation::Chess));
  EXPECT_FALSE(position_games_statistics(reading.db, start, kWhite, false, state, *reading.tables, Notation::Chess));
  EXPECT_TRUE(position_games_statistics(reading.db, testing::PositionAfterC3D4(), kBlack, false, state,
                                        *reading.tables, Notation::Chess));
}

}  // namespace
}  // namespace velmora
