// The export of selected games in every form, the selection it writes, and
// Export++ with its reference comment.
#include "gamesdb/games_export.h"

#include <gtest/gtest.h>

#include "gamesdb/db_game_writer.h"
#include "gamesdb/export_continuation.h"
#include "support/game_reading.h"

namespace velmora {
namespace {

using testing::GameReading;
using testing::ReadFile;

// Each game ends with a different result. The first carries a comment, the second has an unknown
// result, and the third starts from a set-up position and gives its result only after the moves,
// not in a tag.
const char* const kThreeGames =
    "[Event \"A\"]\n[White \"Ann\"]\n[Black \"Bob\"]\n[Result \"1-0\"]\n1. c3-d4 {well played} f6-g5 1-0\n\n"
    "[Event \"B\"]\n[Result \"*\"]\n1. c3-b4 b6-a5 *\n\n"
    "[Event \"C\"]\n[FEN \"W:W22:B9\"]\n1. c3-d4 b6-a5 1/2-1/2\n";

// The first game of the test data up to Black's fifth move, and the whole game.
const char* const kOpening =
    "[Event \"current\"]\n[Site \"Home\"]\n[White \"Me\"]\n[Black \"You\"]\n"
    "1. c3-b4 b6-c5 2. b2-c3 f6-e5 3. e3-f4 g7-f6 4. a1-b2 h8-g7 5. b4-a5 *\n";
// Game 1 plays the nine half-moves of kOpening and goes on with c7-b6. Game 2 plays the same nine
// turned by half a board and goes on with f2-g3, which is c7-b6 turned. Game 3 shares nothing with
// kOpening but the start position.
const char* const kStoredGames =
    "[Event \"m-CR-q\"]\n[Site \"Praha\"]\n[Date \"2007.11.24\"]\n[Round \"1\"]\n[White \"Krista,V.\"]\n"
    "[Black \"Bajusz,O.\"]\n[Result \"1/2-1/2\"]\n"
    "1. c3-b4 b6-c5 2. b2-c3 f6-e5 3. e3-f4 g7-f6 4. a1-b2 h8-g7 5. b4-a5 c7-b6 {ok}\n"
    "6. a5xc7 d8xb6 7. f2-e3 b6-a5 1/2-1/2\n\n"
    // The same opening with colours exchanged: Black begins and plays White's moves turned.
    "[Event \"Turned\"]\n[White \"Wa\"]\n[Black \"Bl\"]\n[Result \"1-0\"]\n[FEN \"B:W21-32:B1-12\"]\n"
    "1. ... f6-g5 2. g3-f4 g7-f6 3. c3-d4 d6-c5 4. b2-c3 h8-g7 5. a1-b2 g5-h4 6. f2-g3 {hidden} 1-0\n\n"
    "[Event \"Other\"]\n1. c3-d4 f6-g5 *\n";

// The search goes on one character after each hit, so overlapping matches would be counted too.
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class GamesExport : public ::testing::Test {
 protected:
  // With current left null the selected games are written as they are stored; a record given here
  // asks for Export++, which puts each of them after the current game.
  ExportResult Export(const std::vector<SelectedGame>& selection, ExportForm form, const std::string& name,
                      const GameRecord* current = nullptr) {
    ExportRequest request;
    request.form = form;
    request.file = reading_.folder / name;
    request.current = current;
    return export_selected(reading_.db, selection, request, *reading_.tables, reading_.window, reading_.texts,
                           reading_.protocol);
  }

  GameReading reading_;
};

TEST_F(GamesExport, ThreeGamesAsPdnEachEndWithTheirResultAndAnEmptyLine) {
  reading_.Read(kThreeGames);
  const ExportResult result = Export(all_games(reading_.db), ExportForm::Pdn, "out.txt");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.games, 3);
  // The form decides the extension, whatever name was given: .txt becomes .pdn here.
  EXPECT_EQ(result.file.filename(), "out.pdn");
  EXPECT_EQ(result.message, "Database export. Ok (3) ");
  const std::vector<std::string> lines = testing::LinesOf(ReadFile(result.file));
  std::vector<std::string> endings;
  // Collects the line before each empty one, which is the last line of a game.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i + 1].empty()) endings.push_back(lines[i]);
  EXPECT_EQ(endings, (std::vector<std::string>{" 1-0", " *", " 1/2-1/2"}));
  const std::string text = ReadFile(result.file);
  EXPECT_EQ(Count(text, "[Result *]"), 1);
  EXPECT_EQ(Count(text, "[Fen \"W:W22:B9.\"]"), 1);
  EXPECT_EQ(Count(text, "{well played}"), 1);
  // The first line feed must directly follow a carriage return, so the file has Windows line ends.
  EXPECT_EQ(text.find('\n') - 1, text.find("\r\n"));
}

TEST_F(GamesExport, PlainTextKeepsTheSetUpStartAndDeletedGamesAreLeftOut) {
  reading_.Read(kThreeGames);
  const std::vector<SelectedGame> selection = all_games(reading_.db);
  // Game 1 is deleted after the selection was made. The export has to look at the mark again while
  // writing, since the selection still names three games.
  reading_.db.mark_deleted({1});
  const ExportResult result = Export(selection, ExportForm::Txt, "out");
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.games, 2);
  // Plain text drops the tags and the result line; the set-up start stays, because without it the
  // moves of the third game could not be replayed.
  EXPECT_EQ(testing::LinesOf(ReadFile(reading_.folder / "out.txt")),
            (std::vector<std::string>{"1.c3-b4 b6-a5 ", "", "[Fen \"W:W22:B9.\"]", "1.c3-d4 b6-a5 ", ""}));
}

TEST_F(GamesExport, AColourMirroredRowIsExportedWithoutItsComments) {
  reading_.Read(kThreeGames);
  // The selection takes its flags from the row text of the browser: a star stands for exchanged
  // colours and ">" for a set-up start, and a row can carry both.
  reading_.db.game(1).list_text = "* 2.f6-g5";
  const std::vector<SelectedGame> selection = selected_from_list(reading_.db, {1});
  ASSERT_EQ(selection.size(), 1u);
  EXPECT_TRUE(selection[0].colour_mirrored);
  EXPECT_FALSE(selection[0].set_up_start);
  EXPECT_TRUE(selected_from_list_row(3, "*>", 0).set_up_start);
  const ExportResult result = Export(selection, ExportForm::Pdn, "mirrored.pdn");
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(ReadFile(result.file).find("well played"), std::string::npos);
}

TEST_F(GamesExport, DocumentAndAppletFormsWriteEveryGameWithoutTouchingTheCurrentGame) {
  reading_.Read(kThreeGames);
  // Kept for the comparison at the end of the test: the board in these tables belongs to the
  // current game and must survive both exports.
  const BoardSquares board_before = reading_.tables->position(kGamePly).Squares();
  const ExportResult document = Export(all_games(reading_.db), ExportForm::Document, "games.pdn");
  ASSERT_TRUE(document.ok) << document.message;
  EXPECT_EQ(document.file.filename(), "games.doc");
  const std::string rtf = ReadFile(document.file);
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  // Three games share one RTF document, so the header may appear once only and the closing brace
  // must be the last character.
  EXPECT_EQ(Count(rtf, "{\\rtf1"), 1);
  EXPECT_EQ(rtf.back(), '}');
  EXPECT_EQ(Count(rtf, "Ann - Bob"), 1);
  EXPECT_EQ(Count(rtf, "1.c3"), 3);

  const ExportResult applet = Export(all_games(reading_.db), ExportForm::Applet, "games");
  ASSERT_TRUE(applet.ok);
  EXPECT_EQ(applet.file.filename(), "games.app");
  EXPECT_EQ(testing::LinesOf(ReadFile(applet.file)).size(), 9u);  // three lines a game
  // Writing the document form loads each game into a record of its own.
  EXPECT_EQ(reading_.tables->position(kGamePly).Squares(), board_before);
  // Two exports of three games each, with at least one repaint per game.
  EXPECT_GE(reading_.window.pumps, 6);  // the window repaints after every game
}

TEST_F(GamesExport, AnEmptySelectionAndAFileThatCannotBeWrittenAreReported) {
  reading_.Read(kThreeGames);
  EXPECT_EQ(Export({}, ExportForm::Pdn, "x.pdn").message, "No select item(s)!");
  // The folder does not exist, and the export must report the failure instead of creating it.
  const ExportResult result = Export(all_games(reading_.db), ExportForm::Pdn, "missing/folder/x.pdn");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("cannot write"), std::string::npos);
}

TEST_F(GamesExport, TheDialogChoosesTheFormAndAStopKeepsWhatWasWritten) {
  reading_.Read(kThreeGames);
  const std::vector<SelectedGame> all = all_games(reading_.db);
  // An empty selection is answered before the file dialog opens, which the empty list of file
  // requests confirms.
  EXPECT_EQ(export_selected_with_dialog(reading_.db, {}, {}, nullptr, *reading_.tables, reading_.window,
                                        reading_.texts, reading_.protocol)
                .message,
            "No select item(s)!");
  EXPECT_TRUE(reading_.window.file_requests.empty());

  reading_.window.file_choices = {FileChoice{(reading_.folder / "picked").string(), 2}};
  // The last file ends in .pdn, so the dialog proposes PDN and the bare file name without its
  // folder. The user then picks filter 2, and that choice wins: the file becomes picked.txt.
  const ExportResult text = export_selected_with_dialog(reading_.db, all, reading_.folder / "last.pdn", nullptr,
                                                        *reading_.tables, reading_.window, reading_.texts,
                                                        reading_.protocol);
  ASSERT_TRUE(text.ok) << text.message;
  EXPECT_EQ(text.file.filename(), "picked.txt");
  ASSERT_EQ(reading_.window.file_requests.size(), 1u);
  EXPECT_EQ(reading_.window.file_requests[0].filter_index, 3);  // PDN proposed
  EXPECT_EQ(reading_.window.file_requests[0].proposed_name, "last.pdn");
  // The program's own game file is no export form.
  reading_.window.file_choices = {FileChoice{(reading_.folder / "own.vgm").string(), 1}};
  // The refusal must come before the file is opened, since no own.vgm may be left behind.
  EXPECT_FALSE(export_selected_with_dialog(reading_.db, all, {}, nullptr, *reading_.tables, reading_.window,
                                           reading_.texts, reading_.protocol)
                   .ok);
  EXPECT_FALSE(std::filesystem::exists(reading_.folder / "own.vgm"));

  ExportRequest request;
  request.file = reading_.folder / "stopped.pdn";
  int asked = 0;
  // The first question is answered with no and the second with yes, so one game is written before
  // the stop. A stopped export still counts as ok, and the file keeps that game.
  request.stop_requested = [&asked] { return ++asked > 1; };
  const ExportResult stopped =
      export_selected(reading_.db, all, request, *reading_.tables, reading_.window, reading_.texts, reading_.protocol);
  EXPECT_TRUE(stopped.ok);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.games, 1);
  EXPECT_EQ(Count(ReadFile(stopped.file), "[Gametype"), 1);
}

TEST(ExportSelection, FindsGamesThroughThePositionDirectlyAndWithColoursExchanged) {
  GameReading stored;
  stored.Read(kStoredGames);
  ASSERT_EQ(stored.db.games_count(), 3);
  GameReading current;
  current.Read(kOpening, "current.pdn");
  go_to_end(current.record, *current.tables);
  // Five White and four Black half-moves have been played, so Black is to move. The side to move
  // is part of the search and has to match the board.
  ASSERT_EQ(current.record.colxod, kBlack);
  const std::vector<SelectedGame> found =
      games_at_position(stored.db, current.tables->position(kGamePly), current.record.colxod);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].game, 1);
  EXPECT_EQ(found[0].found_offset, 9);
  EXPECT_FALSE(found[0].colour_mirrored);
  // Game 2 began with Black, so after its nine half-moves White is to move on the turned board,
  // and that equals the searched position with colours exchanged.
  EXPECT_EQ(found[1].game, 2);
  EXPECT_EQ(found[1].found_offset, 9);
  EXPECT_TRUE(found[1].colour_mirrored);
  // From the standard start every game that begins there is found at once.
  const std::vector<SelectedGame> at_start = games_at_position(stored.db, Position::Initial(), kWhite);
  // Game 2 belongs here although its FEN has Black to move: the start position with White to move,
  // turned with colours exchanged, is exactly that.
  ASSERT_EQ(at_start.size(), 3u);
  EXPECT_EQ(at_start[2].found_offset, 0);
}

TEST(ExportPlusPlus, ContinuesTheCurrentGameWithTheStoredGameAfterItsOffset) {
  GameReading stored;
  stored.Read(kStoredGames);
  GameReading current;
  current.Read(kOpening, "current.pdn");
  go_to_end(current.record, *current.tables);
  // Continues from game 1 at offset 9 with neither flag set; the argument after the record asks
  // for PDN, where false gives plain text.
  const std::string text =
      write_db_game_continuing(stored.db, SelectedGame{1, 9, false, false}, current.record, true, *stored.tables,
                               stored.texts);
  // Names, event and moves up to the position come from the current game, whose site gets a star;
  // the result is that of the stored game. The exact comparison needs the same date and time on
  // every run. Offset 9 gives move 4 in the reference, as 9 / 2 rounded down does. Black is to
  // move there, so the continuation opens with dots, and numbering resumes at 6.
  EXPECT_EQ(testing::LinesOf(text),
            (std::vector<std::string>{
                "[White \"Me\"]", "[Black \"You\"]", "[Event \"current\"]", "[Site \"*Home\"]",
                "[Date \"2024.03.09\"]", "[Result \"1/2-1/2\"]", "[Time \"12:05\"]", "[Gametype \"26\"]",
                "1.c3-b4 b6-c5 2.b2-c3 f6-e5 3.e3-f4 g7-f6 4.a1-b2 h8-g7 5.b4-a5 ",
                "{ From game: Krista,V.-Bajusz,O., ", "m-CR-q, Praha, 2007.11.24 1,1/2, after move №4 }",
                "...c7-b6 {ok}", "6.a5:c7 d8:b6 7.f2-e3 b6-a5 ", " 1/2-1/2", ""}))
      << text;
}

TEST(ExportPlusPlus, AColourMirroredGameIsContinuedTurnedWithoutComments) {
  GameReading stored;
  stored.Read(kStoredGames);
  GameReading current;
  current.Read(kOpening, "current.pdn");
  go_to_end(current.record, *current.tables);
  const std::string text = write_db_game_continuing(stored.db, SelectedGame{2, 9, true, false}, current.record,
                                                    false, *stored.tables, stored.texts);
  const std::vector<std::string> lines = testing::LinesOf(text);
  ASSERT_GE(lines.size(), 4u);
  // Plain text keeps the tags of the current game but not the PDN-only ones.
  EXPECT_EQ(Count(text, "[Gametype"), 0);
  EXPECT_EQ(Count(text, "[Result \"0-1\"]"), 1);  // its White won: Black here
  EXPECT_NE(text.find("{ Transposition from game*: Wa-Bl, "), std::string::npos);
  // The reference quotes the result as the stored game has it, 1-0, while the Result tag above is
  // turned to 0-1.
  EXPECT_NE(text.find(", 1-0, after move №4 }"), std::string::npos);
  // The stored game goes on with f2-g3; turned, f2 becomes c7 and g3 becomes b6.
  EXPECT_NE(text.find("...c7-b6 "), std::string::npos) << text;
  EXPECT_EQ(text.find("hidden"), std::string::npos);
  // Turning swaps a with h and 1 with 8, so c3 becomes f6 and d4 becomes e5. Numbered squares are
  // taken from 33: 22 becomes 11 and 15 becomes 18. The capture sign is kept.
  EXPECT_EQ(turned_route_text("c3-d4"), "f6-e5");
  EXPECT_EQ(turned_route_text("22x15"), "11x18");
}

TEST(ExportPlusPlus, ACurrentGameFromASetUpPositionKeepsItsFen) {
  GameReading stored;
  stored.Read("[Event \"x\"]\n[FEN \"W:W22,23:B9,10\"]\n1. c3-d4 b6-a5 2. d4-c5 *\n\n[Event \"y\"]\n1. c3-d4 *\n");
  GameReading current;
  current.Read("[FEN \"W:W22,23:B9,10\"]\n1. c3-d4 b6-a5 *\n", "current.pdn");
  go_to_end(current.record, *current.tables);
  const std::vector<SelectedGame> found =
      games_at_position(stored.db, current.tables->position(kGamePly), current.record.colxod);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].set_up_start);
  const std::string text = write_db_game_continuing(stored.db, found[0], current.record, false, *stored.tables,
                                                    stored.texts);
  // Unlike the set-up line of write_db_game, this one has no dot after the last square.
  EXPECT_NE(text.find("[Fen \"W:W22,23:B9,10\"]"), std::string::npos) << text;  // as the game holds it
  // The ">" after the word game marks the set-up start, as the star marks exchanged colours. The
  // stored game names no players, so a bare hyphen stands between them.
  EXPECT_NE(text.find("{ From game>: -, "), std::string::npos) << text;
  // The position comes after two half-moves, which is move 1 complete. White is to move, so the
  // continuation starts with its own number and without dots.
  EXPECT_NE(text.find("after move №1 }\r\n2.d4-c5 \r\n"), std::string::npos) << text;
}

TEST(ExportPlusPlus, TheExportWritesEveryFoundGameAfterTheCurrentOne) {
  GameReading stored;
  stored.Read(kStoredGames);
  GameReading current;
  current.Read(kOpening, "current.pdn");
  go_to_end(current.record, *current.tables);
  ExportRequest request;
  request.form = ExportForm::Pdn;
  request.file = stored.folder / "plus.pdn";
  // Setting the current game turns an ordinary export into Export++. Only a pointer is handed
  // over, so the record must live until export_selected returns.
  request.current = &current.record;
  const std::vector<SelectedGame> found =
      games_at_position(stored.db, current.tables->position(kGamePly), current.record.colxod);
  const ExportResult result =
      export_selected(stored.db, found, request, *stored.tables, stored.window, stored.texts, stored.protocol);
  ASSERT_TRUE(result.ok);
  const std::string text = ReadFile(result.file);
  // Both found games, the direct one and the turned one, are written in full with the current game
  // in front, so its starred site and the reference each appear twice.
  EXPECT_EQ(Count(text, "[Site \"*Home\"]"), 2);
  EXPECT_EQ(Count(text, "after move №4 }"), 2);
}

}  // namespace
}  // namespace velmora
