/*
 * Saves a games database as PDN text and reads it back to see that nothing is lost. save_as_pdn
 * asks the window for a file, taking the prepared file_choices in turn, while save_db_to_pdn_file
 * writes to a given path without asking. Each GameReading holds its own database, folder and
 * window, so a second one reads the saved file with no memory of the first.
 */
#include "gamesdb/save_as_pdn.h"

#include <gtest/gtest.h>

#include "records/game_text_writer.h"
#include "support/game_reading.h"

namespace velmora {
namespace {

using testing::GameReading;
using testing::ReadFile;
using testing::TestDataFile;
using testing::WriteFile;

const char* const kThreeGames =
    "[Event \"A\"]\n1. c3-d4 {a} f6-g5 1-0\n\n[Event \"B\"]\n1. c3-b4 b6-a5 0-1\n\n[Event \"C\"]\n1. e3-f4 *\n";

TEST(SaveAsPdn, KeepsTheOldFileAsPrevAndLeavesDeletedGamesOut) {
  GameReading reading;
  reading.Read(kThreeGames);
  const std::filesystem::path file = reading.folder / "db.pdn";
  WriteFile(file, "the old file");
  reading.db.mark_deleted({2});
  // Form 3 is the PDN one; the test below takes 2 and nothing is saved.
  reading.window.file_choices = {FileChoice{file.string(), 3}};
  const SavePdnResult result = save_as_pdn(reading.db, reading.folder / "last.pdn", *reading.tables, reading.window, reading.texts);
  ASSERT_TRUE(result.saved) << result.message;
  EXPECT_EQ(result.games_written, 2);
  EXPECT_EQ(ReadFile(reading.folder / "db.pdn_prev"), "the old file");
  EXPECT_EQ(result.message, "Games Database saved successfully! (3) ");
  ASSERT_EQ(reading.window.file_requests.size(), 1u);
  EXPECT_EQ(reading.window.file_requests[0].filter_index, 3);
  // The last path is proposed by its file name, without its folder.
  EXPECT_EQ(reading.window.file_requests[0].proposed_name, "last.pdn");
  // Saving brings the count of deleted games to zero, yet game 2 stays in memory, which lets
  // recover_deleted bring it back for the second save.
  EXPECT_EQ(reading.db.deleted_games, 0);
  const std::string saved = ReadFile(file);
  EXPECT_NE(saved.find("[Event \"A\"]"), std::string::npos);
  EXPECT_EQ(saved.find("[Event \"B\"]"), std::string::npos);
  // Recovered, the deleted game is written again.
  reading.db.recover_deleted();
  save_db_to_pdn_file(reading.db, file, *reading.tables, reading.window, reading.texts);
  EXPECT_NE(ReadFile(file).find("[Event \"B\"]"), std::string::npos);
}

TEST(SaveAsPdn, OnlyThePdnFormSaves) {
  GameReading reading;
  reading.Read(kThreeGames);
  reading.window.file_choices = {FileChoice{(reading.folder / "db.txt").string(), 2}};
  EXPECT_FALSE(save_as_pdn(reading.db, {}, *reading.tables, reading.window, reading.texts).saved);
  EXPECT_FALSE(std::filesystem::exists(reading.folder / "db.txt"));
  // The single prepared choice was used up by the first call, so this one finds none and counts as
  // cancelled.
  EXPECT_FALSE(save_as_pdn(reading.db, {}, *reading.tables, reading.window, reading.texts).saved);  // cancelled
}

// Texts that writers have cut or spoilt: runs without blanks longer than a
// line, blanks before "[" where a line may break, quotes, brackets and
// backslashes in tag values, names that hold another tag's key word.
std::string NastyGames() {
  std::string run(1000, 'x');
  std::string cyrillic_run;
  // Each letter takes two bytes in UTF-8, so the run is 600 bytes long and a line break in the
  // middle of a letter would spoil it.
  for (int i = 0; i < 300; ++i) cyrillic_run += "ж";
  std::string brackets;
  for (int i = 0; i < 40; ++i) brackets += "see [x" + std::to_string(i) + "] ";
  return "[Event \"White Nights\"]\n[White \"Blackburn\"]\n[Black \"Петров\"]\n"
         "[Note \"He said \"hi\" [x]\"]\n[Site \"C:\\games\"]\n[Result \"1-0\"]\n"
         "1. c3-d4 {" + run + "} f6-g5 {" + brackets + "} 2. b2-c3 {" + cyrillic_run + "} g7-f6 {a  b   c} 1-0\n\n"
         "[Event \"E \\\"escaped\\\" \\\\ too\"]\n[Round \"]\"]\n"
         "1. e3-f4 {" + brackets + run + "} *\n";
}

TEST(SaveAsPdn, NastyTextsSurviveSaveLoadSaveUnchanged) {
  GameReading first;
  first.Read(NastyGames());
  ASSERT_EQ(first.db.games_count(), 2);
  // The tags are checked right after the first read: text lost there would be missing from both
  // saved files, and comparing those would not show it.
  EXPECT_EQ(first.db.game(1).white, "Blackburn");
  EXPECT_EQ(first.db.game(1).event, "White Nights");
  EXPECT_EQ(first.db.game(1).note, "He said \"hi\" [x]");
  EXPECT_EQ(first.db.game(2).round, "]");
  // The games database, as "Save PDN DB to disk" and `pdn convert` write it.
  const std::filesystem::path saved = first.folder / "saved.pdn";
  ASSERT_TRUE(save_db_to_pdn_file(first.db, saved, *first.tables, first.window, first.texts).saved);
  GameReading second;
  second.ReadFile(saved);
  const std::filesystem::path again = second.folder / "again.pdn";
  ASSERT_TRUE(save_db_to_pdn_file(second.db, again, *second.tables, second.window, second.texts).saved);
  // Equal bytes mean that loading a saved file and saving it again changes nothing the writer puts
  // out.
  EXPECT_EQ(ReadFile(again), ReadFile(saved));
  // Row numbers of the first database are used in the second too, which holds as game 1 begins at
  // the same row in both.
  const GamesDb::MoveRange range = first.db.moves_of(1);
  EXPECT_EQ(second.db.comment_of_move(range.first), first.db.comment_of_move(range.first));
  // 1000 letters and the two braces, which are stored with the comment.
  EXPECT_EQ(first.db.comment_of_move(range.first).size(), 1002u);

  // One game, as "Save game" writes it in PDN.
  GameReading one;
  // Cuts after the first newline of the blank line between the games, leaving game 1 with its last
  // line ended.
  one.Read(NastyGames().substr(0, NastyGames().find("\n\n") + 1));
  const std::string written = write_game_text(one.record, *one.tables, {}, one.protocol);
  GameReading one_again;
  one_again.Read(written);
  EXPECT_EQ(write_game_text(one_again.record, *one_again.tables, {}, one_again.protocol), written);
  EXPECT_EQ(comment_of(one_again.record, 1).size(), 1002u);
}

TEST(SaveAsPdn, ASavedDatabaseReadsBackWithTheSameGames) {
  GameReading reading;
  reading.ReadFile(TestDataFile("pdn/ussr1947.pdn"));
  const std::filesystem::path file = reading.folder / "saved.pdn";
  ASSERT_TRUE(save_db_to_pdn_file(reading.db, file, *reading.tables, reading.window, reading.texts).saved);
  GameReading again;
  const ReadReport report = again.ReadFile(file);
  EXPECT_EQ(report.errors, 0);  // the games were cut where their moves left our rules
  // The loops below use the first database's counts to index the second, so a difference here has
  // to stop the test.
  ASSERT_EQ(again.db.games_count(), reading.db.games_count());
  ASSERT_EQ(again.db.moves_count(), reading.db.moves_count());
  for (int g = 1; g <= reading.db.games_count(); ++g) {
    const GameEntry& a = reading.db.game(g);
    const GameEntry& b = again.db.game(g);
    EXPECT_EQ(b.white, a.white) << g;
    EXPECT_EQ(b.black, a.black) << g;
    EXPECT_EQ(b.event, a.event) << g;
    EXPECT_EQ(b.date, a.date) << g;
    EXPECT_EQ(b.result, a.result) << g;
    EXPECT_EQ(again.StoredMoveTexts(g), reading.StoredMoveTexts(g)) << g;
  }
  for (int row = 1; row <= reading.db.moves_count(); ++row) ASSERT_EQ(again.db.move(row).key, reading.db.move(row).key) << row;
}

}  // namespace
}  // namespace velmora
