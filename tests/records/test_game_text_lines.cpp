#include "records/game_text_lines.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

std::vector<GameText> AllGames(std::string_view text, bool blank_line_ends_game = false) {
  const std::vector<std::string_view> lines = split_lines(text);
  GameTextSplitter splitter(lines, blank_line_ends_game);
  std::vector<GameText> games;
  GameText game;
  while (splitter.Next(game)) games.push_back(game);
  return games;
}

TEST(GameTextLines, SplitsLinesAtCarriageReturnsLineFeedsOrBoth) {
  const std::vector<std::string_view> lines = split_lines("a\r\nb\n\r\nc");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "c");
  EXPECT_TRUE(split_lines("").empty());
  // Old Macintosh files end their lines with CR alone.
  EXPECT_EQ(split_lines("[Event \"x\"]\r\r1. c3-d4\rf6-g5\r"),
            (std::vector<std::string_view>{"[Event \"x\"]", "", "1. c3-d4", "f6-g5"}));
}

TEST(GameTextLines, AResultFollowedByTheNextGamesMovesEndsAGame) {
  // No tags, no blank line: the result ends the game when a move list
  // follows; a result inside a comment ends nothing.
  const char* text = "1. c3-d4 f6-g5 2. g3-h4 1-0\n1. e3-f4 {a 1-0\n2 moves later} b6-a5 *\n\n";
  const std::vector<std::string_view> lines = split_lines(text);
  EXPECT_EQ(count_games(lines, SourceKind::Pdn, false), 2);
  EXPECT_EQ(count_games(lines, SourceKind::Txt, false), 2);
  EXPECT_EQ(count_games(split_lines("1. c3-d4 1-0\n1. e3-f4 *"), SourceKind::Txt, false), 2);
  const std::vector<GameText> games = AllGames(text);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].move_text, "1. c3-d4 f6-g5 2. g3-h4 1-0");
  EXPECT_EQ(games[1].move_text, "1. e3-f4 {a 1-0 2 moves later} b6-a5 *");
  // A result with more text after it that is not a move list stays with its game.
  EXPECT_EQ(AllGames("1. c3-d4 1-0\nA fine game.\n").size(), 1u);
}

TEST(GameTextLines, CountsGamesBeforeReading) {
  const std::string pdn =
      "[Event \"a\"]\n[White \"x\"]\n\n1. c3-d4 *\n\n"
      "[Event \"b\"]\n[FEN \"W:W21:B1.\"]\n1. c3-d4 *\n"
      "[PlyCount \"4\"]\n[Event \"c\"]\n1. c3-d4 *\n";
  const std::vector<std::string_view> lines = split_lines(pdn);
  EXPECT_EQ(count_games(lines, SourceKind::Pdn, false), 3);
  EXPECT_EQ(count_games(lines, SourceKind::Pdn, true), 1);
  // Plain text: the blank lines after text; the clipboard: one more than its blank lines.
  const std::vector<std::string_view> text = split_lines("1. c3-d4\n\n\n1. e3-f4\n  \n1. a3-b4");
  EXPECT_EQ(count_games(text, SourceKind::Txt, false), 2);
  EXPECT_EQ(count_games(text, SourceKind::Clipboard, false), 3);
  // Blank lines at the end of the clipboard (a copied game ends with one) begin no game.
  EXPECT_EQ(count_games(split_lines("1. c3-d4 f6-g5 *\r\n\r\n \n"), SourceKind::Clipboard, false), 1);
  // "[Ev" is too short to open a block.
  EXPECT_EQ(count_games(split_lines("[Ev]\n1. c3-d4"), SourceKind::Pdn, false), 0);
}

TEST(GameTextLines, JoinsTheLinesOfAGameWithABlank) {
  // Without the blank the move at the end of a line runs into the next.
  const std::vector<GameText> games = AllGames("[Event \"x\"]\n1. 22-18 5-9\n2. 18-14 9x18\n");
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].move_text, "1. 22-18 5-9 2. 18-14 9x18");
}

TEST(GameTextLines, ATagLineAfterMovesBeginsTheNextGame) {
  const std::vector<GameText> games = AllGames(
      "\n[Event \"a\"]\n\n[Cipher \"Riga\"]\n1. c3-d4\n\n   1-0\n[Event \"b\"]\n1. e3-f4 {x}{y})(z)\n");
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].tag_lines, (std::vector<std::string>{"[Event \"a\"]", "[Site \"Riga\"]"}));
  EXPECT_EQ(games[0].move_text, "1. c3-d4    1-0");
  EXPECT_EQ(games[1].move_text, "1. e3-f4 {x} {y}) (z)");
}

TEST(GameTextLines, InPlainTextOfSeveralGamesABlankLineEndsAGame) {
  const char* text = "[Event \"a\"]\n\n1. c3-d4\n\n1. e3-f4\n";
  EXPECT_EQ(AllGames(text, true).size(), 2u);
  EXPECT_EQ(AllGames(text, false).size(), 1u);
}

}  // namespace
}  // namespace velmora
