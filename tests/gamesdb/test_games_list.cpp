/*
 * Builds lists of games from a small database and checks which games are found, how their
 * remaining moves are written and how the rows are sorted. A listed row holds a game number, the
 * offset in half-moves where the position stood, and whether the colours were exchanged; its text
 * starts at that offset. Sorting works in place, so the final places of rows that compare alike
 * depend on the order before it.
 */
#include "gamesdb/games_list.h"

#include <gtest/gtest.h>

#include "gamesdb/small_games_db.h"

namespace velmora {
namespace {

using testing::GameReading;

class GamesListTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(testing::ReadSmallGames(reading)); }

  // "game offset List" for every listed row.
  std::vector<std::string> Rows(const GamesList& list) {
    std::vector<std::string> rows;
    // The text is kept in the game's entry, not in the row, and differs from one position filter
    // to the next, so call this before another list_games on the same database.
    for (const ListedGame& listed : list.rows)
      rows.push_back(std::to_string(listed.game) + " " + std::to_string(listed.offset) + " " +
                     reading.db.game(listed.game).list_text);
    return rows;
  }

  GameReading reading;
};

TEST_F(GamesListTest, TheStartPositionListsEveryGameFromItAtOffsetZero) {
  // Games 5 and 6 do not start from these squares and stay out. Game 7 is found directly although
  // Black begins it, so there is no mirrored match.
  const GamesList list = list_games(reading.db, {}, PositionFilter{});
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"1 0 c3-d4 f6-g5 b2-c3 g5-h4 ", "2 0 c3-d4 d6-c5 ",
                                                  "3 0 e3-f4 f6-g5 ", "4 0 c3-d4 f6-g5 g3-h4 ", "7 0 f6-e5 g3-f4 "}));
  EXPECT_EQ(list.mirrored_matches, 0);
}

// Game 7 reaches P only with the colours exchanged: it is marked "* " and
// its next half-move g3-f4 is written from the other side (b6-c5).
TEST_F(GamesListTest, APositionIsFoundDirectlyAndWithTheColoursExchanged) {
  PositionFilter filter;
  filter.board = testing::PositionAfterC3D4();
  filter.side = kBlack;
  const GamesList list = list_games(reading.db, {}, filter);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"1 1 f6-g5 b2-c3 g5-h4 ", "2 1 d6-c5 ", "4 1 f6-g5 g3-h4 ",
                                                  "7 1 * b6-c5 "}));
  EXPECT_EQ(list.mirrored_matches, 1);
  EXPECT_EQ(list_row_cells(reading.db, list.rows[0], false),
            (ListRowCells{"1", "Ivanov", "Petrov", " 1-0", "2", "Cup", "", "", "f6-g5 b2-c3 g5-h4 ", ""}));

  // A game reaching the position twice is found at its first visit.
  filter.board = fen_to_position("B:WK26:BK1").position;
  // The four half-moves from offset 1 bring both kings back, so the position stands again at
  // offset 5; one row, with offset 1, is given.
  EXPECT_EQ(Rows(list_games(reading.db, {}, filter)), (std::vector<std::string>{"5 1 >b8-c7 d2-c1 c7-b8 c1-d2 "}));
  filter.on = false;
  EXPECT_EQ(list_games(reading.db, {}, filter).rows.size(), 7u);
}

TEST_F(GamesListTest, TheListColumnNamesTheMoveWhenItIsNotTheGamesCurrentOne) {
  struct Case {
    int offset;
    int current_move;
    bool mirrored;
    const char* expected;
  };
  // The move number is offset / 2 + 1: offsets 2 and 3 give 2, which is written unless the current
  // move is 2 as well. A mirrored row puts "* " before the number and turns the squares, b2-c3 to
  // g7-f6.
  const Case cases[] = {
      {0, 1, false, "c3-d4 f6-g5 b2-c3 g5-h4 "}, {1, 1, false, "f6-g5 b2-c3 g5-h4 "},
      {2, 1, false, "2...b2-c3 g5-h4 "},         {3, 1, false, "2.g5-h4 "},
      {2, 2, false, "b2-c3 g5-h4 "},             {2, 1, true, "* 2...g7-f6 b4-a5 "},
  };
  PositionFilter filter;
  for (const Case& c : cases) {
    filter.current_move_number = c.current_move;
    EXPECT_EQ(list_column_text(reading.db, ListedGame{1, c.offset, c.mirrored}, filter), c.expected) << c.offset;
  }
  // current_move_number is still 1 from the last case, which would write "2..."; with the filter
  // off no number appears.
  filter.on = false;
  EXPECT_EQ(list_column_text(reading.db, ListedGame{1, 2, false}, filter), "b2-c3 g5-h4 ");
}

// A numbered square n becomes 33 - n, so 22-18 gives 11-15; in letters a changes places with h and
// 1 with 8. Text without squares comes back unchanged.
TEST(TurnedMoveText, TurnsBothSquaresAndKeepsTheSeparatorAndNotation) {
  EXPECT_EQ(turned_move_text("c3-d4"), "f6-e5");
  EXPECT_EQ(turned_move_text("c3:e5"), "f6:d4");
  EXPECT_EQ(turned_move_text("22-18"), "11-15");
  EXPECT_EQ(turned_move_text("9x18"), "24x15");
  EXPECT_EQ(turned_move_text("a1>b2"), "h8>g7");
  EXPECT_EQ(turned_move_text("???"), "???");
}

TEST(GamePassesFilter, PlayersByColourOrEitherColourAndEvents) {
  GameEntry game;
  game.white = "Ivanov";
  game.black = "Petrov";
  game.event = "Cup";
  struct Case {
    GamesFilter filter;
    bool passes;
  };
  // Empty fields set no condition and the filled ones must hold together: Ivanov passes alone but
  // fails with League, as the event is Cup.
  const Case cases[] = {
      {{}, true},
      {{"Ivanov", "", ""}, true},
      {{"Petrov", "", ""}, false},
      {{"", "Petrov", ""}, true},
      {{"Petrov", "Petrov", ""}, true},  // either colour
      {{"Ivanov", "Petrov", ""}, true},
      {{"Petrov", "Ivanov", ""}, false},
      {{"ivanov", "", ""}, false},  // exact, letter case included
      {{"", "", "Cup"}, true},
      {{"Ivanov", "", "League"}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game_passes_filter(game, c.filter), c.passes)
        << c.filter.white << "/" << c.filter.black << "/" << c.filter.event;
}

TEST(SortStates, AButtonChoosesDescendingFirstThenToggles) {
  // The states are fixed numbers that cannot be worked out from one another: Moves alternates
  // between 8 and 9, while White goes from 0 to 2. A press while another column sorts starts at
  // the button's first state.
  EXPECT_EQ(next_sort_state(kUnsorted, SortButton::Moves), 8);
  EXPECT_EQ(next_sort_state(8, SortButton::Moves), 9);
  EXPECT_EQ(next_sort_state(9, SortButton::Moves), 8);
  EXPECT_EQ(next_sort_state(9, SortButton::White), 0);
  EXPECT_EQ(next_sort_state(0, SortButton::White), 2);
  EXPECT_EQ(next_sort_state(kUnsorted, SortButton::Result), 5);
  EXPECT_EQ(next_sort_state(kUnsorted, SortButton::List), 6);
  EXPECT_EQ(caption_style(SortButton::Moves, 8), CaptionStyle::Bold);
  EXPECT_EQ(caption_style(SortButton::Moves, 9), CaptionStyle::Italic);
  EXPECT_EQ(caption_style(SortButton::White, 9), CaptionStyle::Plain);
}

TEST_F(GamesListTest, SortingByMovesAndByNamesIgnoringLetterCase) {
  GamesList list = list_games(reading.db, {}, PositionFilter{.on = false});
  const auto games = [&] {
    std::string order;
    for (const ListedGame& listed : list.rows) order += std::to_string(listed.game);
    return order;
  };
  sort_games_list(reading.db, list, 8, false);  // moves descending
  EXPECT_EQ(games(), "5143267");
  // This starts from the order just made. Games 6 and 7 have equally many moves, so here they keep
  // their order instead of being reversed.
  sort_games_list(reading.db, list, 9, false);  // then ascending
  EXPECT_EQ(games(), "6723415");

  // "Ivanov" (1) and "ivanov" (3) compare alike; the comb sort happens to
  // exchange them.
  list = list_games(reading.db, {}, PositionFilter{.on = false});
  // The list was made afresh because the places of the two equal names depend on the order before
  // sorting.
  sort_games_list(reading.db, list, 2, false);  // White ascending
  EXPECT_EQ(games(), "6731524");
}

TEST(CombSort, ShrinksTheGapByTenThirteenthsWithElevenForNineAndTen) {
  std::vector<std::size_t> gaps;
  std::vector<int> items{5, 1, 4, 2, 3, 9, 8, 7, 6, 0, 11, 10, 13, 12, 15, 14};
  comb_sort(
      items.size(),
      [&](std::size_t i, std::size_t j) {
        // Passes that repeat a gap are noted once. The subtraction is unsigned, so it relies on i
        // being below j.
        if (gaps.empty() || gaps.back() != j - i) gaps.push_back(j - i);
        return items[i] > items[j];
      },
      [&](std::size_t i, std::size_t j) { std::swap(items[i], items[j]); });
  EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
  ASSERT_GE(gaps.size(), 3u);
  EXPECT_EQ(gaps[0], 12u);  // 16 * 10 / 13
  EXPECT_EQ(gaps[1], 11u);  // 12 * 10 / 13 = 9, taken as 11
  // 11 * 10 / 13 = 8, the fraction dropped.
  EXPECT_EQ(gaps[2], 8u);
}

}  // namespace
}  // namespace velmora
