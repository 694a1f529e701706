#include "records/game_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "positiondb/position_key.h"
#include "records/game_files.h"
#include "records/game_text_writer.h"
#include "records/text_encoding.h"
#include "support/game_reading.h"

namespace velmora {
namespace {

using testing::GameReading;
using testing::TestDataFile;

// Five moves of the main line and three comments, since the bracketed variation is counted as a
// comment too. The closing * disagrees with the Result tag on purpose of the check below.
const char* const kOneGame =
    "[Event \"Cup\"]\n"
    "[White \"Ivanov\"]\n"
    "[Black \"Петров\"]\n"
    "[Date \"5.06.2001\"]\n"
    "[Result \"1-0\"]\n"
    "\n"
    "{Before the game} 1. c3-d4 f6-g5 {after Black's first move}\n"
    "2. b2-c3 (2. e3-f4 g5xe3 3. d2xf4) g7-f6 3. c3-b4 *\n";

TEST(GameReader, ReadsOneGameIntoTheRecord) {
  GameReading reading;
  const ReadReport report = reading.Read(kOneGame);
  ASSERT_EQ(report.outcome, ReadReport::Outcome::Read);
  EXPECT_FALSE(report.imported);
  EXPECT_EQ(report.games, 1);
  EXPECT_EQ(report.errors, 0);
  EXPECT_EQ(report.moves, 5);
  EXPECT_EQ(report.comments, 3);
  const GameHeader& header = reading.record.header;
  EXPECT_EQ(header.event, "Cup");
  EXPECT_EQ(header.white, "Ivanov");
  EXPECT_EQ(header.black, "Петров");
  // The tag says 5.06.2001: day first, one digit. The record keeps year, month and day in that
  // order, padded with zeros.
  EXPECT_EQ(header.date, "2001.06.05");
  // The tag's 1-0 stands although the move text ends with *.
  EXPECT_EQ(header.result, GameResult::WhiteWon);
  EXPECT_EQ(reading.MoveTexts(), (std::vector<std::string>{"c3-d4", "f6-g5", "b2-c3", "g7-f6", "c3-b4"}));
  // Comments keep their braces; the variation's moves are not played.
  EXPECT_EQ(comment_of(reading.record, 0), "{Before the game}");
  // The comment before the first move also becomes the header's note, there without its braces.
  EXPECT_EQ(header.note, "Before the game");
  // Comments are looked up by the number of half-moves played before them: 0 is the start, 2
  // follows f6-g5 and 3 follows b2-c3.
  EXPECT_EQ(comment_of(reading.record, 2), "{after Black's first move}");
  EXPECT_EQ(comment_of(reading.record, 3), "(2. e3-f4 g5xe3 3. d2xf4)");
  // The board stands at the end of the game, Black to move.
  EXPECT_EQ(reading.record.colxod, kBlack);
  EXPECT_EQ(reading.record.npxoda, 3);
  EXPECT_EQ(reading.record.notation_count, 6);
  // Stored move texts carry a trailing space, which has to be allowed for when comparing them. The
  // fifth half-move stands at index 6, which is also the notation count.
  EXPECT_EQ(reading.record.notation[6].move_text, "c3-b4 ");
  EXPECT_EQ(report.board_label, "Game has been loading from file\n" + (reading.folder / "game.pdn").string());
  EXPECT_TRUE(reading.protocol.Contains("Game has been loading from file "));
}

// Finding no game is a normal outcome with zero games, not an error, and must not clear the five
// moves read before.
TEST(GameReader, AFileWithoutAGameLeavesTheGameOnTheBoard) {
  GameReading reading;
  reading.Read(kOneGame);
  for (const char* nothing : {"", "\n  \n\t\n"}) {
    const ReadReport report = reading.Read(nothing);
    EXPECT_EQ(report.outcome, ReadReport::Outcome::Read);
    EXPECT_EQ(report.games, 0);
    EXPECT_EQ(reading.MoveTexts().size(), 5u);
  }
}

TEST(GameReader, AWrongMoveEndsTheGameWithFourProtocolLines) {
  GameReading reading;
  const ReadReport report = reading.Read(
      "[Event \"E\"]\n[Site \"S\"]\n[White \"W\"]\n[Black \"B\"]\n"
      "1. c3-d4 f6-g5 2. a1-h8 b6-a5 3. h2-a1 a7-b6 4. g3-h4 h6-g7 5. h4-g5\n");
  // Reading stops at a1-h8, so only c3-d4 and f6-g5 count. The later moves add no errors of their
  // own: a broken game is reported once.
  EXPECT_EQ(report.errors, 1);
  EXPECT_EQ(report.moves, 2);
  const std::vector<std::string> lines = reading.protocol.lines();
  // Other lines may come before the report, so its first line is searched for by its prefix.
  std::size_t at = 0;
  while (at < lines.size() && lines[at].rfind(" !!!!! ", 0) != 0) ++at;
  ASSERT_LE(at + 3, lines.size() - 1);
  // Event, site, players and result identify the game. The text has no Date tag, so the date shown
  // does not come from it.
  EXPECT_EQ(lines[at], " !!!!! E S 2024.03.09  W - B  *");
  ASSERT_EQ(lines[at + 1].rfind("Wrong move! ", 0), 0u);
  // The marker stands under the place where reading gave up, past the
  // last move read.
  const std::size_t marker = lines[at + 2].find("=?=");
  ASSERT_NE(marker, std::string::npos);
  // Only spaces stand before the marker, so its column can be compared directly with the columns
  // of the line above.
  EXPECT_EQ(lines[at + 2].find_first_not_of(' '), marker);
  // The 5 steps over the text f6-g5 itself; the marker must lie more than 22 columns beyond the
  // end of that last good move.
  EXPECT_GT(marker, lines[at + 1].find("f6-g5") + 5 + 22);
  EXPECT_NE(lines[at + 1][marker], ' ');
  // The legal moves of that place: White's, after 1. c3-d4 f6-g5.
  EXPECT_EQ(lines[at + 3].rfind(" Maybe: ", 0), 0u);
  // Only some of the legal moves are looked for, so the order and the full list are left open.
  for (const char* move : {"d4-e5 ", "g3-h4 ", "b2-c3 "}) EXPECT_NE(lines[at + 3].find(move), std::string::npos) << move;
}

TEST(GameReader, PlainTextSkipsWhatItCannotReadAndTakesAVariationAsTheNote) {
  GameReading reading;
  const ReadReport report = reading.Read("1. c3-d4! f6-g5?? 2. b2-c3 (2. e3-f4!) zzzzzzzzzzzzzzzzzzzzzzzzz g7-f6\n", "game.txt");
  EXPECT_EQ(report.errors, 0);
  EXPECT_EQ(reading.MoveTexts(), (std::vector<std::string>{"c3-d4", "f6-g5", "b2-c3", "g7-f6"}));
  // The note loses the variation's brackets and the exclamation mark.
  EXPECT_EQ(reading.record.header.note, "2. e3-f4");
  EXPECT_EQ(reading.ProtocolLinesContaining("Wrong move!"), 0);
}

// If the line end were simply dropped, 11-15 and the following 2. would join into 11-152. and the
// move would be lost.
TEST(GameReader, AMoveAtTheEndOfALineDoesNotRunIntoTheNextLine) {
  GameReading reading;
  ReaderOptions numeric;
  numeric.notation = Notation::Numeric;
  const ReadReport report = reading.Read("[Event \"x\"]\n1. 22-18 11-15\n2. 18x11 8x15\n", "game.pdn", numeric);
  EXPECT_EQ(report.errors, 0);
  EXPECT_EQ(reading.MoveTexts(), (std::vector<std::string>{"22-18", "11-15", "18x11", "8x15"}));
}

TEST(GameReader, EachGamesNotationIsRecognisedFromItsMovesUnlessOneIsChosen) {
  const std::string numeric = "[Event \"x\"]\n1. 22-18 11-15 2. 18x11 8x15 3. 24-20 15-19 4. 23x16 12x19 1/2-1/2\n";
  const std::string chess = "[Event \"x\"]\n1. c3-d4 f6-g5 2. b2-c3 g7-f6 1-1\n";
  struct Case {
    std::string text;
    Notation fallback;
    std::optional<Notation> chosen;
    int moves;
    int without_moves;
    std::string first_move;  // as recorded, in the fallback notation
  } cases[] = {
      {numeric, Notation::Chess, std::nullopt, 8, 0, "c3-d4 "},
      {chess, Notation::Numeric, std::nullopt, 4, 0, "22-18 "},
      {numeric + "\n" + chess, Notation::Chess, std::nullopt, 12, 0, ""},
      {numeric, Notation::Chess, Notation::Chess, 0, 1, " "},
      {chess, Notation::Numeric, Notation::Numeric, 0, 1, " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GameReading reading;
    ReaderOptions options;
    options.notation = c.fallback;
    options.moves_notation = c.chosen;
    const ReadReport report = reading.Read(c.text, "game.pdn", options);
    EXPECT_EQ(report.moves, c.moves);
    EXPECT_EQ(report.games_without_moves, c.without_moves);
    EXPECT_EQ(report.errors, c.without_moves);
    if (!c.first_move.empty()) {
      EXPECT_EQ(reading.record.pairs[1].white_text, c.first_move);
    }
  }
  // A result or move numbers alone name no moves: no error.
  GameReading reading;
  EXPECT_EQ(reading.Read("[Event \"x\"]\n1. 2. 1/2-1/2\n").errors, 0);
}

// Black's man on 15 takes the one on 18 and lands on 22. White's half of the first pair stays
// blank, and White's reply opens pair 2.
TEST(GameReader, ASetUpPositionWithBlackToMoveStartsWithBlacksHalf) {
  GameReading reading;
  ReaderOptions numeric;
  numeric.notation = Notation::Numeric;
  const ReadReport report = reading.Read("[FEN \"B:W18,29:B15\"]\n1... 15x22 2. 29-25 *\n", "game.pdn", numeric);
  EXPECT_EQ(report.errors, 0);
  const GameRecord& record = reading.record;
  EXPECT_EQ(record.header.fen, "B:W18,29:B15");
  // The skipped half holds a single space, not an empty text.
  EXPECT_EQ(record.pairs[1].white_text, " ");
  EXPECT_EQ(record.pairs[1].black_text, "15x22 ");
  EXPECT_EQ(record.pairs[2].white_text, "29-25 ");
  // The start is in both halves of the first pair, as game files keep it.
  const Position start = fen_to_position("B:W18,29:B15").position;
  EXPECT_TRUE(start.SameSquares(record.pairs[1].before_white));
  EXPECT_TRUE(start.SameSquares(record.pairs[1].before_black));
  EXPECT_TRUE(began_with_black(record));
  EXPECT_EQ(record.notation[2].full_move, 1);
}

// The x is no square number. The moves would be legal from the usual start, so zero moves shows
// that the reader does not fall back to that board.
TEST(GameReader, AnUnreadableSetUpPositionIsReportedAndItsMovesAreNotRead) {
  GameReading reading;
  const ReadReport report = reading.Read("[FEN \"W:W33,x:B\"]\n1. c3-d4 f6-g5\n");
  EXPECT_EQ(report.outcome, ReadReport::Outcome::Read);
  EXPECT_EQ(report.errors, 1);
  EXPECT_EQ(report.moves, 0);
  EXPECT_TRUE(reading.protocol.Contains(" ERROR FEN "));
}

TEST(GameReader, MovesWrittenWithAnArrowSetUpTheBoardOrArePlayedAsWritten) {
  GameReading reading;
  // Without a set-up position an opening written as moves places the men.
  ReadReport report = reading.Read("[Event \"x\"]\n[Opening \"c3-d4 f6-g5\"]\n[Opening \"c3>d4 f6-g5\"]\n1. g3-h4 *\n");
  EXPECT_EQ(report.errors, 0);
  // Builds the board by hand: c3 to d4 and f6 to g5 on the initial position, with all other men
  // left in place.
  Position expected = Position::Initial();
  expected[square_from_text("c3")] = kEmpty;
  expected[square_from_text("d4")] = kWhiteMan;
  expected[square_from_text("f6")] = kEmpty;
  expected[square_from_text("g5")] = kBlackMan;
  EXPECT_TRUE(expected.SameSquares(reading.record.pairs[1].before_white));
  // The text has no FEN tag; the header gets one made from the board reached, so the game can be
  // replayed from there. Two half-moves were made, hence White to move.
  EXPECT_EQ(reading.record.header.fen, position_to_fen(expected, kWhite));
  // The opening's moves belong to the starting position and are not listed as moves of the game.
  EXPECT_EQ(reading.MoveTexts(), (std::vector<std::string>{"g3-h4"}));
  // The opening's name around such moves is no wrong move.
  report = reading.Read("[Event \"x\"]\n[Opening \"c3>d4, the old city opening as the masters played it\"]\n1. g3-h4 *\n");
  EXPECT_EQ(report.errors, 0);
  EXPECT_EQ(reading.ProtocolLinesContaining("Wrong move! "), 0);
  EXPECT_EQ(reading.MoveTexts(), (std::vector<std::string>{"g3-h4"}));
  // With one, such moves are played as they stand.
  ReaderOptions numeric;
  numeric.notation = Notation::Numeric;
  report = reading.Read("[FEN \"W:W22:B9\"]\n1. 22>18 9>13 2. 18>15\n", "game.pdn", numeric);
  // The move texts keep the > sign, so they differ from moves matched in the numeric notation.
  EXPECT_EQ(reading.MoveTexts(), (std::vector<std::string>{"22>18", "9>13", "18>15"}));
}

// Two kings going to and fro: `half_moves` half-moves of a set-up game.
std::string LongGame(int half_moves) {
  std::string moves;
  const char* const round[] = {"a1-b2", "h4-g3", "b2-a1", "g3-h4"};
  for (int i = 0; i < half_moves; ++i) moves += std::string(round[i % 4]) + " ";
  return "[FEN \"W:WK29:BK20\"]\n" + moves + "*\n";
}

TEST(GameReader, AGameOfThousandsOfHalfMovesIsKeptWhole) {
  const std::string game = LongGame(2500);
  GameReading reading;
  ReadReport report = reading.Read(game);
  EXPECT_EQ(report.moves, 2500);
  EXPECT_EQ(report.errors, 0);
  EXPECT_EQ(reading.record.pairs[1250].black_text, "g3-h4 ");
  // Written as PDN and read again, nothing is lost.
  GameTextOptions pdn;
  pdn.format = GameTextFormat::Pdn;
  const std::string written = write_game_text(reading.record, *reading.tables, pdn, reading.protocol);
  EXPECT_EQ(reading.Read(written).moves, 2500);

  report = reading.Read(game + "\n" + game);
  EXPECT_TRUE(report.imported);
  EXPECT_EQ(report.errors, 0);
  EXPECT_EQ(reading.db.moves_count(), 5000);
  EXPECT_EQ(reading.db.moves_of(2).end - reading.db.moves_of(2).first, 2500);
}

TEST(GameReader, AGameLongerThanTheRecordIsCutAndCountedAsAnError) {
  const std::string game = LongGame(kMaxHalfMoves + 4);
  GameReading reading;
  ReadReport report = reading.Read(game);
  EXPECT_EQ(report.moves, kMaxHalfMoves);
  EXPECT_EQ(report.errors, 1);
  EXPECT_TRUE(reading.protocol.Contains(" ERROR READ_GAME half-moves=" + std::to_string(kMaxHalfMoves)));
  report = reading.Read(game + "\n" + game);
  EXPECT_EQ(report.errors, 2);
  EXPECT_EQ(reading.db.moves_count(), 2 * kMaxHalfMoves);
}

TEST(GameReader, AnImportTheGamesDatabaseCannotHoldStopsAndSaysSo) {
  std::string long_game = "[FEN \"W:WK29:BK20\"]\n";
  // 25 rounds of 4 give 100 half-moves a game; the third game would need row 300 of 250.
  for (int i = 0; i < 25; ++i) long_game += "a1-b2 h4-g3 b2-a1 g3-h4 ";
  long_game += "*\n";
  GameReading reading;
  GamesDb small(250);  // room for the rows of two games of 100 half-moves
  // Built by hand instead of with Context(), so that the small database takes the place of the
  // fixture's own.
  ReaderContext context{reading.record, *reading.tables, small, reading.protocol, reading.window, reading.texts};
  const std::filesystem::path file = reading.folder / "long.pdn";
  testing::WriteFile(file, long_game + long_game + long_game);
  const ReadReport report = read_game_file(file, context, ReaderOptions{});
  EXPECT_EQ(report.games, 2);
  EXPECT_EQ(small.games_count(), 2);
  // The two complete games stay, and no rows of the third are left behind.
  EXPECT_EQ(small.moves_count(), 200);
  EXPECT_NE(report.not_stored.find("reading stopped at game 3 of 3"), std::string::npos) << report.not_stored;
  // The reason appears in the box shown to the user as well as in the report's own field.
  EXPECT_NE(report.report_box.find(report.not_stored), std::string::npos);
}

TEST(GameReader, ClipboardTextIsReadLikePdnAndShortTextIsRefused) {
  GameReading reading;
  ReaderContext context = reading.Context();
  std::string fifty = "1. c3-d4 f6-g5 2. b2-c3 g7-f6 3. c3-b4";
  // The moves take 38 characters and resize pads them with spaces to exactly 50, so a text of that
  // length is still refused even though its moves are good.
  fifty.resize(50, ' ');
  const ReadReport refused = read_clipboard_text(fifty, context, {});
  EXPECT_EQ(refused.outcome, ReadReport::Outcome::Refused);
  ASSERT_EQ(reading.window.messages.size(), 1u);
  EXPECT_NE(reading.window.messages[0].find("There is no text on the Clipboard"), std::string::npos);
  // A heading with the players' names before the moves is dropped.
  reading.window.clipboard = "Ivanov Sergei - Petrov Alexander. 1. c3-d4 f6-g5 2. b2-c3 g7-f6";
  const ReadReport read = load_game_from_clipboard(context, {});
  EXPECT_EQ(read.outcome, ReadReport::Outcome::Read);
  EXPECT_EQ(read.errors, 0);
  EXPECT_EQ(reading.MoveTexts(), (std::vector<std::string>{"c3-d4", "f6-g5", "b2-c3", "g7-f6"}));
  EXPECT_TRUE(reading.protocol.Contains("Game has been loading from clipboard"));
  // A game as the program copies it, ending with an empty line, loads as one game.
  reading.window.clipboard = "[Event \"x\"]\r\n[White \"Ann\"]\r\n1. c3-d4 f6-g5 2. b2-c3 g7-f6 *\r\n\r\n";
  const ReadReport copied = load_game_from_clipboard(context, {});
  EXPECT_EQ(copied.outcome, ReadReport::Outcome::Read);
  // The empty line at the end must not be counted as the start of a second game, which would turn
  // the load into an import.
  EXPECT_EQ(copied.games_counted, 1);
}

// The games differ in where the result stands: A has a tag, B and C only the end of the move text.
// C starts from a position with Black to move, where e5:c3 is the capture 15x22 in numbers.
// Together they have six half-moves and two comments.
const char* const kThreeGames =
    "[Event \"A\"]\n[White \"Ann\"]\n[Result \"1-0\"]\n1. c3-d4 {good} f6-g5 {answer} 1-0\n\n"
    "[Event \"B\"]\n[White \"Bob\"]\n1. c3-b4 b6-a5 0-1\n\n"
    "[Event \"C\"]\n[White \"Cid\"]\n[FEN \"B:W18,29:B15\"]\n1... e5:c3 2. a1-b2 1/2-1/2\n";

TEST(GameReader, SeveralGamesAreImportedIntoTheGamesDatabase) {
  GameReading reading;
  const ReadReport report = reading.Read(kThreeGames);
  ASSERT_TRUE(report.imported);
  EXPECT_EQ(report.games_counted, 3);
  EXPECT_EQ(report.games, 3);
  const GamesDb& db = reading.db;
  ASSERT_EQ(db.games_count(), 3);
  EXPECT_EQ(db.capacities().games, 30000);
  EXPECT_EQ(db.capacities().moves, 2100000);
  EXPECT_EQ(db.capacities().comments, 90000);
  EXPECT_EQ(db.game(1).white, "Ann");
  EXPECT_EQ(db.game(1).result, GameResult::WhiteWon);
  EXPECT_EQ(db.game(2).white, "Bob");
  EXPECT_EQ(db.game(2).result, GameResult::BlackWon);  // from the move text
  EXPECT_EQ(db.game(3).result, GameResult::Draw);
  EXPECT_EQ(db.game(3).start_side, kBlack);
  EXPECT_EQ(db.fen_games, 1);
  EXPECT_EQ(reading.StoredMoveTexts(1), (std::vector<std::string>{"c3-d4", "f6-g5"}));
  EXPECT_EQ(reading.StoredMoveTexts(2), (std::vector<std::string>{"c3-b4", "b6-a5"}));
  // Each half-move keeps the key of the position after it.
  const GamesDb::MoveRange first = db.moves_of(1);
  EXPECT_EQ(db.move(first.first).ordinal, 1);
  const std::optional<DecodedKey> after = decode_key(db.move(first.first).key);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->side, kBlack);
  EXPECT_EQ(after->position[square_from_text("d4")], kWhiteMan);
  // A comment belongs to the row of the half-move before it.
  EXPECT_EQ(db.comment_of_move(first.first), "{good}");
  EXPECT_EQ(db.comment_of_move(first.first + 1), "{answer}");
  EXPECT_EQ(report.comments, 2);
  EXPECT_EQ(report.errors, 0);
  EXPECT_TRUE(reading.protocol.Contains(" parts=3 max_moves_in_db=2100000 kol_moves_pdn_db=6 kol_moves_pdn_db_comment=2"));
  EXPECT_EQ(report.report_box,
            "     Games PDN\n\n"
            "                3 games;\n"
            "                    0 errors;\n"
            "                6 moves;\n"
            "                2 comments.");
  EXPECT_TRUE(report.show_games_db);
  EXPECT_EQ(reading.record.header.result, GameResult::Unknown);
}

// The first import finds an empty database and asks nothing. Later ones ask first about replacing
// and, after a No, about adding.
TEST(GameReader, AnImportAsksWhetherToReplaceOrAddToTheStoredGames) {
  GameReading reading;
  reading.Read(kThreeGames);
  // Replace? No. Add? Yes.
  reading.window.yes_no_answers = {false, true};
  EXPECT_EQ(reading.Read(kThreeGames).outcome, ReadReport::Outcome::Read);
  EXPECT_EQ(reading.db.games_count(), 6);
  // Added games follow the stored ones, so the new first game gets number 4 and its rows must be
  // found through its own range.
  EXPECT_EQ(reading.db.game(4).white, "Ann");
  EXPECT_EQ(reading.StoredMoveTexts(4), (std::vector<std::string>{"c3-d4", "f6-g5"}));
  // Replace? No. Add? No: nothing changes.
  reading.window.yes_no_answers = {false, false};
  EXPECT_EQ(reading.Read(kThreeGames).outcome, ReadReport::Outcome::Cancelled);
  EXPECT_EQ(reading.db.games_count(), 6);
  // Replace? Yes.
  reading.window.yes_no_answers = {true};
  reading.Read(kThreeGames);
  EXPECT_EQ(reading.db.games_count(), 3);
  // Two questions for adding, two for cancelling and one for replacing; a Yes to the first
  // question skips the second.
  EXPECT_EQ(reading.window.questions.size(), 5u);
  EXPECT_NE(reading.window.questions[0].find("Replacing current Parts DataBase?"), std::string::npos);
  EXPECT_NE(reading.window.questions[1].find("Adding to current Parts DataBase?"), std::string::npos);
}

// Three games would normally be imported in bulk. With save_to_db each one passes through the
// record instead, and the stored names, moves and comments must match those of an import.
TEST(GameReader, SaveToDatabaseReadsEachGameIntoTheRecordAndStoresIt) {
  GameReading reading;
  ReaderOptions options;
  options.save_to_db = true;
  const ReadReport report = reading.Read(kThreeGames, "game.pdn", options);
  EXPECT_FALSE(report.imported);
  EXPECT_EQ(report.added_to_db, 3);
  EXPECT_EQ(reading.db.games_count(), 3);
  EXPECT_EQ(report.report_box, "Database import report. Added records: 3");
  EXPECT_EQ(reading.db.game(1).white, "Ann");
  EXPECT_EQ(reading.StoredMoveTexts(1), (std::vector<std::string>{"c3-d4", "f6-g5"}));
  EXPECT_EQ(reading.db.comment_of_move(reading.db.moves_of(1).first), "{good}");
}

TEST(GameReader, OnlyGamesWithASetUpPositionCanBeTaken) {
  GameReading reading;
  ReaderOptions options;
  options.only_setup_games = true;
  // After the filter one game is left, which would otherwise be read into the record; this option
  // sends it to the database.
  options.import_always = true;
  const ReadReport report = reading.Read(kThreeGames, "game.pdn", options);
  // Games without a set-up position are left out of the count itself, not just of the database.
  EXPECT_EQ(report.games_counted, 1);
  ASSERT_EQ(reading.db.games_count(), 1);
  EXPECT_EQ(reading.db.game(1).white, "Cid");
}

TEST(GameReader, ReadsTheRealFiles) {
  struct Case {
    const char* file;
    int games;
  };
  const Case cases[] = {
      {"pdn/ussr1947.pdn", 153}, {"pdn/abatsiev.pdn", 56}, {"pdn/mrcd2006.pdn", 44},
      {"pdn/mrcd2007.pdn", 102}, {"pdn/mrdrcd07.pdn", 72},
  };
  for (const Case& c : cases) {
    GameReading reading;
    const ReadReport report = reading.ReadFile(TestDataFile(c.file));
    EXPECT_EQ(report.games, c.games) << c.file;
    EXPECT_EQ(reading.db.games_count(), c.games) << c.file;
    // Their rules differ from ours: some games break off, each reported once.
    EXPECT_GT(report.errors, 0) << c.file;
    EXPECT_LT(report.errors, c.games) << c.file;
    // Ties the count in the report to the protocol: every error has one Wrong move line and one
    // marker line.
    EXPECT_EQ(reading.ProtocolLinesContaining("Wrong move! "), report.errors) << c.file;
    EXPECT_EQ(reading.ProtocolLinesContaining("=?="), report.errors) << c.file;
    // Only moves that were stored are counted, so moves after a break do not show up in the
    // report.
    EXPECT_EQ(report.moves, reading.db.moves_count()) << c.file;
  }
}

TEST(GameReader, EveryGameOfTheRealFilesIsReadToItsEndOrReported) {
  // Their PlyCount tags tell how many half-moves each game has; a forfeit
  // writes its result as its only move ("1. 0-2") and has none.
  for (const char* name : {"pdn/mrcd2006.pdn", "pdn/mrcd2007.pdn", "pdn/mrdrcd07.pdn"}) {
    std::vector<std::size_t> ply_counts;
    std::ifstream in(TestDataFile(name));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // The tag's opening up to and including the quote is 11 characters long. From [PlyCount
      // "61"] that leaves 61"], and stoul stops at the quote.
      if (line.rfind("[PlyCount \"", 0) == 0) ply_counts.push_back(std::stoul(line.substr(11)));
      // Overwrites the count just pushed, which relies on the PlyCount tag standing before the
      // moves of its game.
      if (line == "1. 0-2" || line == "1. 2-0") ply_counts.back() = 0;
    }
    GameReading reading;
    const ReadReport report = reading.ReadFile(TestDataFile(name));
    // The counts are paired with the games by position, so one missing tag would shift all later
    // comparisons.
    ASSERT_EQ(ply_counts.size(), static_cast<std::size_t>(reading.db.games_count())) << name;
    int cut = 0;
    for (int g = 1; g <= reading.db.games_count(); ++g) {
      const std::size_t read = reading.StoredMoveTexts(g).size();
      EXPECT_LE(read, ply_counts[static_cast<std::size_t>(g - 1)]) << name << " game " << g;
      // The comparison adds 1 for each game that has fewer moves than its tag states.
      cut += read < ply_counts[static_cast<std::size_t>(g - 1)];
    }
    // A game that ended early without a report, or a report for a complete game, would make the
    // two numbers differ.
    EXPECT_EQ(report.errors, cut) << name;
  }
}

TEST(GameReader, AWrongMoveNearTheEndOfAGameIsReported) {
  // The last moves break the rules (a capture is compulsory): within a few
  // characters of the end, they are reported like any other.
  GameReading reading;
  // After 1. c3-d4 f6-e5 White must take with d4xf6, so b2-c3 is wrong in the first game. The
  // second game makes that capture and is read in full, which shows that the error does not spill
  // over.
  const ReadReport report = reading.Read(
      "[Event \"E\"]\n[Result \"1-0\"]\n1. c3-d4 f6-e5 2. b2-c3 e7-f6 1-0\n\n"
      "[Event \"F\"]\n1. c3-d4 f6-e5 2. d4xf6 g7xe5 *\n");
  EXPECT_EQ(report.games, 2);
  EXPECT_EQ(report.errors, 1);
  EXPECT_EQ(reading.StoredMoveTexts(1), (std::vector<std::string>{"c3-d4", "f6-e5"}));
  EXPECT_EQ(reading.StoredMoveTexts(2).size(), 4u);
  EXPECT_EQ(reading.ProtocolLinesContaining("Wrong move! "), 1);
  const std::vector<std::string> lines = reading.protocol.lines();
  const auto wrong = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Wrong move! ", 0) == 0; });
  ASSERT_NE(wrong, lines.end());
  ASSERT_NE(wrong + 1, lines.end());
  // The marker stands under the first move not read.
  EXPECT_EQ((wrong + 1)->find("=?="), wrong->find("b2-c3"));
}

TEST(GameReader, GamesWithoutTagsOrBlankLinesAndAnyLineEndsStayApart) {
  struct Case {
    const char* name;
    std::string text;
  };
  // Neither tags nor a blank line part these two games; only the result and the restarted move
  // number do.
  const std::string pdn = "1. c3-d4 f6-g5 2. b2-c3 g7-f6 1-0\n1. e3-f4 b6-a5 *\n\n";
  const std::string tagged = "[Event \"A\"]\n1. c3-d4 f6-g5 2. b2-c3 g7-f6 1-0\n[Event \"B\"]\n1. e3-f4 b6-a5 *\n";
  std::string cr_only = tagged;
  // Line ends made of a lone carriage return, with no line feed anywhere in the text.
  std::replace(cr_only.begin(), cr_only.end(), '\n', '\r');
  std::string cr_lf;
  for (char c : tagged) cr_lf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const Case cases[] = {
      {"game.pdn", pdn},
      {"game.txt", pdn},
      {"game.txt", pdn.substr(0, pdn.size() - 1)},  // no blank line at the end either
      {"game.pdn", cr_only},
      {"game.pdn", cr_lf},
  };
  for (const Case& c : cases) {
    GameReading reading;
    const ReadReport report = reading.Read(c.text, c.name);
    // Names the case in any failure below, since several cases share the same file name.
    SCOPED_TRACE(std::string(c.name) + ": " + c.text);
    EXPECT_EQ(report.games, 2);
    EXPECT_EQ(report.errors, 0);
    ASSERT_EQ(reading.db.games_count(), 2);
    EXPECT_EQ(reading.StoredMoveTexts(1), (std::vector<std::string>{"c3-d4", "f6-g5", "b2-c3", "g7-f6"}));
    EXPECT_EQ(reading.StoredMoveTexts(2), (std::vector<std::string>{"e3-f4", "b6-a5"}));
    EXPECT_EQ(reading.db.game(1).result, GameResult::WhiteWon);
  }
}

TEST(GameReader, KeepsTheTagsOfTheRealFiles) {
  GameReading ussr;
  ussr.ReadFile(TestDataFile("pdn/ussr1947.pdn"));
  const GameEntry& first = ussr.db.game(1);
  EXPECT_EQ(first.white, "Блиндер Б.");
  EXPECT_EQ(first.black, "Миротин Б.");
  EXPECT_EQ(first.event, "X чемпионат СССР");
  // An incomplete date is kept as written, final dot included.
  EXPECT_EQ(first.date, "1950.");
  EXPECT_EQ(first.result, GameResult::WhiteWon);
  EXPECT_EQ(ussr.db.fen_games, 153);  // each game gives the start position as FEN
  EXPECT_EQ(ussr.StoredMoveTexts(1).size(), 61u);

  GameReading abatsiev;
  abatsiev.ReadFile(TestDataFile("pdn/abatsiev.pdn"));
  EXPECT_EQ(abatsiev.db.game(1).white, "Абаулин В.");
  EXPECT_EQ(abatsiev.db.game(1).note, "Новоленинградская защита");
  EXPECT_EQ(abatsiev.db.game(2).result, GameResult::Draw);

  GameReading czech;
  czech.ReadFile(TestDataFile("pdn/mrcd2006.pdn"));
  // The tag must match by its whole name; a match on its first letters would let WhiteClock
  // overwrite the player.
  EXPECT_EQ(czech.db.game(1).white, "Baldangotov,B.");  // not its WhiteClock
  EXPECT_EQ(czech.db.game(1).date, "2006.12.02");
  EXPECT_EQ(czech.db.game(1).round, "1");

  GameReading teams;
  teams.ReadFile(TestDataFile("pdn/mrdrcd07.pdn"));
  EXPECT_EQ(teams.db.game(1).result, GameResult::Draw);  // written 1-1
}

TEST(GameReader, ReadsAFileWrittenInWindows1251) {
  // Binary mode hands over the bytes unchanged, line ends included.
  std::ifstream in(TestDataFile("pdn/abatsiev.pdn"), std::ios::binary);
  const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  GameReading reading;
  // The file is stored in UTF-8 and converted here, so the reader has to recognise the encoding
  // from the bytes alone. Names and events must come back as UTF-8.
  const ReadReport report = reading.Read(utf8_to_windows1251(utf8));
  EXPECT_EQ(report.games, 56);
  EXPECT_EQ(reading.db.game(1).white, "Абаулин В.");
  EXPECT_EQ(reading.db.game(2).event, "7 командное первенство СССР");
}

}  // namespace
}  // namespace velmora
