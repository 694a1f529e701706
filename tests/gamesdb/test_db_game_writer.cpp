/*
 * Stores PDN text in a games database through GameReading, writes one game back with write_db_game
 * and checks the result. Two tests compare the written lines exactly. The other two read the
 * written text into a second GameReading, so that a fault in line breaking or move notation shows
 * as a changed comment, move or key. Games and move rows are counted from 1.
 */
#include "gamesdb/db_game_writer.h"

#include <gtest/gtest.h>

#include "records/text_encoding.h"
#include "support/game_reading.h"

namespace velmora {
namespace {

using testing::GameReading;
constexpr auto Lines = testing::LinesOf;

const char* const kGames =
    "[Event \"Cup\"]\n[Site \"Riga\"]\n[White \"Ann\"]\n[Black \"Bob\"]\n[Date \"2001.05.??\"]\n[Round \"2\"]\n"
    "[Time \"12:00\"]\n[Result \"1-0\"]\n[Whitetitle \"GM\"]\n[Whiterate \"2400\"]\n[Blackrate \"2100\"]\n"
    "1. c3-d4 f6-g5 2. b2-c3 g7-f6 1-0\n\n"
    "[Black \"Bob\"]\n[FEN \"W:W22:B9\"]\n1. c3-d4 b6-a5 *\n";

TEST(DbGameWriter, WritesTheStoredTagsInItsOwnOrder) {
  GameReading reading;
  reading.Read(kGames);
  const std::vector<std::string> lines = Lines(write_db_game(reading.db, 1, *reading.tables, {}));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "[White \"Ann\"]", "[Black \"Bob\"]", "[Event \"Cup\"]", "[Site \"Riga\"]",
                       "[Date \"2001.05.??\"]", "[Round \"2\"]", "[Time \"12:00\"]", "[Result \"1-0\"]",
                       "[Whitetitle \"GM\"]", "[Whiterate \"2400\"]", "[Blacrate \"2100\"]", "[Gametype \"26\"]",
                       "1.c3-d4 f6-g5 2.b2-c3 g7-f6 ", " 1-0", ""}));
}

TEST(DbGameWriter, AnUnknownResultAndASetUpStartHaveTheirLines) {
  GameReading reading;
  reading.Read(kGames);
  // No White tag was read, so no White line is expected. The unknown result stands without quotes,
  // and the set-up start gets a dot after its last square.
  EXPECT_EQ(Lines(write_db_game(reading.db, 2, *reading.tables, {})),
            (std::vector<std::string>{"[Black \"Bob\"]", "[Result *]", "[Fen \"W:W22:B9.\"]", "[Gametype \"26\"]",
                                      "1.c3-d4 b6-a5 ", " *", ""}));
  // Plain text has no tags but the set-up start.
  EXPECT_EQ(Lines(write_db_game(reading.db, 2, *reading.tables, {.format = DbGameFormat::Txt})),
            (std::vector<std::string>{"[Fen \"W:W22:B9.\"]", "1.c3-d4 b6-a5 ", ""}));
}

TEST(DbGameWriter, LongCommentsAreBrokenIntoLinesThatReadBackTheSame) {
  const std::string comment =
      "{This comment is long enough to need several lines. It says that the game was well played, "
      "that both sides had chances in the middle game and that the end was a fine study}";
  GameReading reading;
  reading.Read("[Event \"x\"]\n1. c3-d4 f6-g5 " + comment + " 2. b2-c3 g7-f6\n\n[Event \"y\"]\n1. c3-b4 *\n");
  const std::string text = write_db_game(reading.db, 1, *reading.tables, {});
  for (const std::string& line : Lines(text)) EXPECT_LE(character_count(line), 81u) << line;
  GameReading again;
  again.Read(text);
  // Line breaks put in by the writer must not add or lose a space: the comment after half-move 2
  // has to equal the original string.
  EXPECT_EQ(comment_of(again.record, 2), comment);
  EXPECT_EQ(again.MoveTexts(), (std::vector<std::string>{"c3-d4", "f6-g5", "b2-c3", "g7-f6"}));
  // A game found with colours exchanged is written without its comments.
  EXPECT_EQ(write_db_game(reading.db, 1, *reading.tables, {.colour_mirrored = true}).find("{This"), std::string::npos);
}

TEST(DbGameWriter, ACaptureThatSharesStartAndEndIsWrittenWithItsRoute) {
  GameReading reading;
  // From c1 the king can reach a3 through h6 and f8, taking e3, g7 and b4, or through g5 and e7,
  // taking e3, f6 and b4. The stored text c1:a3 fits both, so the writer has to spell out the
  // route.
  reading.Read("[FEN \"W:WK30:B23,17,11,8\"]\n1. c1:h6:f8:a3 *\n\n[Event \"y\"]\n1. c3-b4 *\n");
  ASSERT_EQ(reading.StoredMoveTexts(1), (std::vector<std::string>{"c1:a3"}));
  const std::string text = write_db_game(reading.db, 1, *reading.tables, {});
  EXPECT_NE(text.find("1.c1:h6:f8:a3 "), std::string::npos) << text;
  GameReading again;
  again.Read(text + "[Event \"y\"]\n1. c3-b4 *\n");
  // The short text is the same for both captures, so the keys are compared.
  EXPECT_EQ(again.db.move(1).key, reading.db.move(1).key);
}

}  // namespace
}  // namespace velmora
