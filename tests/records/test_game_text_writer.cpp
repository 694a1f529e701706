/*
 * Reads small games from text, writes them out again and compares the result line by line or as a
 * whole. GameReading supplies the record, tables and protocol that the writer needs, so a test can
 * change the header or comments between reading and writing. Where the exact layout matters less
 * than the content, the output is read into a second record and the two games are compared.
 */
#include "records/game_text_writer.h"

#include <gtest/gtest.h>

#include "records/text_encoding.h"
#include "support/game_reading.h"

namespace velmora {
namespace {

using testing::GameReading;
constexpr auto Lines = testing::LinesOf;

// The reading is passed by reference because writing can change it: the plain text test finds the
// header's fen filled in and a line in the protocol afterwards.
std::string Write(GameReading& reading, GameTextOptions options = {}) {
  return write_game_text(reading.record, *reading.tables, options, reading.protocol);
}

// The text between the tags and the result line.
std::string MovesOf(const std::string& text) {
  // Only empty lines and lines that begin with a bracket are dropped. A written result such as 0-1
  // would stay in, so the tests that compare this text exactly use games ending in *.
  std::string moves;
  for (const std::string& line : Lines(text))
    if (!line.empty() && line[0] != '[') moves += line + "\n";
  return moves;
}

const char* const kTwelveMoves =
    "1. c3-b4 b6-c5 2. g3-h4 c5-d4 3. e3:c5 f6-e5 4. b2-c3 e5-d4 5. c3:e5 d6:f4 6. h4-g5 f4-g3 "
    "7. h2:f4 c7-d6 8. g1-h2 d8-c7 9. c1-b2 g7-f6 10. c5-b6 c7:c3 11. d2:b4 f6:h4 12. b4-c5 d6:b4 *";

TEST(GameTextWriter, WritesTheTagsThatAreSet) {
  GameReading reading;
  GameHeader& header = reading.record.header;
  header.white.clear();
  header.black = "B\r\nlack";
  header.date = "2023.05.00";
  header.event = "Cup";
  header.result = GameResult::BlackWon;
  header.fen = "W:W21-32:B1-12";
  header.note = "note";
  header.time.clear();
  const std::vector<std::string> lines = Lines(Write(reading));
  const std::vector<std::string> tags(lines.begin(), lines.begin() + 8);
  EXPECT_EQ(tags, (std::vector<std::string>{"[Black \"Black\"]", "[Result \"0-1\"]", "[Gametype \"26\"]",
                                            "[Event \"Cup\"]", "[Date \"2023.05.??\"]", "[SetUp \"1\"]",
                                            "[Fen \"W:W21-32:B1-12\"]", "[Note \"note\"]"}));
  // The moves (none) and the result line, then an empty line.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.end()), (std::vector<std::string>{"", "0-1", ""}));
}

TEST(GameTextWriter, PutsTheChosenNumberOfMovesOnALine) {
  GameReading reading;
  reading.Read(std::string("[Event \"x\"]\n") + kTwelveMoves);
  GameTextOptions options;
  options.moves_per_line = 1;
  EXPECT_EQ(MovesOf(Write(reading, options)).substr(0, 30), "1.c3-b4 b6-c5 \n2.g3-h4 c5-d4 \n");
  // Six moves go on a line by default, so the second line begins with move 7.
  options.moves_per_line = kDefaultMovesPerLine;
  const std::vector<std::string> lines = Lines(MovesOf(Write(reading, options)));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 8), "1.c3-b4 ");
  EXPECT_EQ(lines[1].substr(0, 8), "7.h2:f4 ");
}

TEST(GameTextWriter, AGameThatBeginsWithBlackStartsWithTheDots) {
  GameReading reading;
  reading.Read("[FEN \"B:W18,29:B15\"]\n1... e5:c3 2. a1-b2 *\n");
  // The dots stand in for White's missing half-move, and the numbering goes on with 2 for White's
  // first real move.
  EXPECT_EQ(MovesOf(Write(reading)), "1. ...e5:c3 2.a1-b2 \n");
}

TEST(GameTextWriter, ALongCommentIsWrittenInLinesOfAtMost76Characters) {
  GameReading reading;
  const std::string comment =
      "{A long comment that goes on and on about the position, the plans of both sides and what "
      "a strong player would consider here before choosing a quiet move}";
  reading.Read("[Event \"x\"]\n1. c3-d4 " + comment + " f6-g5 2. b2-c3 *\n");
  const std::string text = Write(reading);
  for (const std::string& line : Lines(text)) EXPECT_LE(character_count(line), 76u) << line;
  // Read back, the comment is the same.
  GameReading again;
  again.Read(text);
  // Slot 1 belongs to White's first move. The line breaks put in for the width must come back as
  // blanks, or the text would differ here.
  EXPECT_EQ(comment_of(again.record, 1), comment);
}

TEST(GameTextWriter, ShortNotationNamesOnlyTheFileWhereThatIsEnough) {
  struct Case {
    const char* game;
    const char* short_form;
  };
  const Case cases[] = {
      {"[Event \"men\"]\n1. c3-b4 f6-g5 *", "1.cb4 fg5 \n"},
      {"[FEN \"W:WK31:B4\"]\n1. e1-f2 h8-g7 *", "1.e1-f2 hg7 \n"},  // a king keeps both squares
      {"[FEN \"W:W22:B18\"]\n1. c3:e5 *", "1.c:e5 \n"},
  };
  GameTextOptions options;
  options.short_notation = true;
  for (const Case& c : cases) {
    GameReading reading;
    reading.Read(c.game);
    EXPECT_EQ(MovesOf(Write(reading, options)), c.short_form) << c.game;
  }
  // Short notation is a form of chess notation only.
  GameReading reading;
  reading.Read(cases[0].game);
  options.notation = Notation::Numeric;
  // The recorded texts come out as they stand: asking for numbers switches the short form off but
  // does not turn c3-b4 into 21-17 or the like.
  EXPECT_EQ(MovesOf(Write(reading, options)), "1.c3-b4 f6-g5 \n");
}

TEST(GameTextWriter, ACaptureThatSharesStartAndEndIsWrittenWithItsRoute) {
  // The king on c1 takes three pieces and lands on a3 one of two ways; the
  // record keeps "c1:a3" only, the positions tell which way it went.
  GameReading reading;
  // Both ways take e3 and b4. Through h6 and f8 the king also takes g7 and leaves f6; through g5
  // and e7 it takes f6 and leaves g7. The board after the move therefore settles the route.
  reading.Read("[FEN \"W:WK30:B23,17,11,8\"]\n1. c1:h6:f8:a3 *\n");
  ASSERT_EQ(reading.MoveTexts(), (std::vector<std::string>{"c1:a3"}));
  EXPECT_EQ(MovesOf(Write(reading)), "1.c1:h6:f8:a3 \n");
  GameTextOptions options;
  options.short_notation = true;
  EXPECT_EQ(MovesOf(Write(reading, options)), "1.c1:h6:f8:a3 \n");
  // Read back, the game reaches the same position.
  GameReading again;
  again.Read(Write(reading));
  EXPECT_EQ(again.record.pairs[1].before_black, reading.record.pairs[1].before_black);
}

TEST(GameTextWriter, PlainTextKeepsTheNoteInParenthesesAndASetUpStartInTheHeader) {
  GameReading reading;
  reading.Read("[FEN \"W:W22:B9\"]\n[Note \"about it\"]\n1. c3-d4 *\n");
  // Without a fen the writer has to build one from the stored start position. It puts it into the
  // header, with a closing period, while the plain text itself shows no tags.
  reading.record.header.fen.clear();
  GameTextOptions options;
  options.format = GameTextFormat::Txt;
  const std::string text = Write(reading, options);
  EXPECT_EQ(text, "1.c3-d4 \r\n(about it)\r\n");
  EXPECT_TRUE(reading.protocol.Contains("(about it)"));
  EXPECT_EQ(reading.record.header.fen, "W:W22:B9.");
}

TEST(GameTextWriter, PdnWrittenAndReadBackGivesTheSameGame) {
  GameReading reading;
  reading.Read(
      "[Event \"Чемпионат\"]\n[Site \"Рига\"]\n[White \"Ivanov\"]\n[Black \"Петров\"]\n[Date \"1999.03.12\"]\n"
      "[Round \"3\"]\n[Result \"1/2-1/2\"]\n{Before} " +
      std::string(kTwelveMoves) + "\n");
  GameHeader& header = reading.record.header;
  header.comments[4] = "{Black's second move}";
  // White's move n has slot 2n - 1 and Black's has 2n, so this variation on White's fourth move
  // goes to slot 7 and Black's second move has slot 4.
  header.comments[7] = "(4. e3-f4 g5xe3 5. d2xf4)";
  const std::string text = Write(reading);
  GameReading again;
  const ReadReport report = again.Read(text);
  EXPECT_EQ(report.errors, 0);
  EXPECT_EQ(again.MoveTexts(), reading.MoveTexts());
  for (int slot = 0; slot < kCommentSlots; ++slot)
    EXPECT_EQ(comment_of(again.record, slot), comment_of(reading.record, slot)) << slot;
  const GameHeader& read = again.record.header;
  EXPECT_EQ(read.event, header.event);
  EXPECT_EQ(read.site, header.site);
  EXPECT_EQ(read.white, header.white);
  EXPECT_EQ(read.black, header.black);
  EXPECT_EQ(read.date, header.date);
  EXPECT_EQ(read.round, header.round);
  EXPECT_EQ(read.result, header.result);
  EXPECT_EQ(read.note, header.note);
}

}  // namespace
}  // namespace velmora
