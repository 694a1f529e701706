/*
 * Puts the game at hand into the games database and takes it out again. Reading a text with two
 * games fills the database, while a single game goes to the record alone, so tests that need both
 * read kTwoGames and then kGame; the added game is then number 3. add_current_game and edit_entry
 * ask through the header dialog, whose answers are prepared in window.header_answers, where
 * std::nullopt stands for cancelling.
 */
#include "gamesdb/store_game.h"

#include <gtest/gtest.h>

#include "support/game_reading.h"

namespace velmora {
namespace {

using testing::GameReading;

const char* const kTwoGames = "[Event \"A\"]\n1. c3-d4 f6-g5 *\n\n[Event \"B\"]\n1. c3-b4 b6-a5 *\n";
// The Result tag says 0-1 and the moves end in *; the tag is the one that gets stored. There are
// five half-moves, so White moved last.
const char* const kGame =
    "[Event \"Cup\"]\n[White \"Ann\"]\n[Black \"Velmora v.655\"]\n[Date \"2024.01.02\"]\n[Result \"0-1\"]\n"
    "1. c3-d4 {White's} f6-g5 {Black's} 2. b2-c3 g7-f6 3. c3-b4 *\n";

TEST(StoreGame, AddCurrentGameIsRefusedWithoutALoadedDatabase) {
  GameReading reading;
  reading.Read(kGame);
  const AddGameResult result =
      add_current_game(reading.record, reading.db, {}, false, reading.window, reading.texts, reading.protocol);
  EXPECT_FALSE(result.stored);
  EXPECT_EQ(reading.db.games_count(), 0);
  reading.Read(kTwoGames);
  reading.Read(kGame);
  // The database is loaded now and the same call with false succeeds in later tests, so the flag
  // alone causes this refusal.
  EXPECT_FALSE(add_current_game(reading.record, reading.db, {}, true, reading.window, reading.texts, reading.protocol).stored);
}

TEST(StoreGame, AddCurrentGameStoresItsMovesCommentsAndTags) {
  GameReading reading;
  reading.Read(kTwoGames);
  reading.Read(kGame);
  // The dialog is cancelled: the game is stored with its tags as they were.
  reading.window.header_answers = {std::nullopt};
  // Both tags now hold the engine's name, so it takes human_plays_white to tell which side was the
  // human's.
  reading.record.header.white = "Velmora v.655";
  const AddGameResult result = add_current_game(reading.record, reading.db, {.human_plays_white = true}, false,
                                                reading.window, reading.texts, reading.protocol);
  ASSERT_TRUE(result.stored) << result.refusal;
  ASSERT_EQ(reading.db.games_count(), 3);
  ASSERT_EQ(reading.window.headers_shown.size(), 1u);
  EXPECT_EQ(reading.window.headers_shown[0].event, "Cup");
  const GameEntry& entry = reading.db.game(3);
  EXPECT_EQ(entry.event, "Cup");
  EXPECT_EQ(entry.result, GameResult::BlackWon);
  EXPECT_EQ(entry.date, "2024.01.02");
  // The human played White against the engine: the engine's name goes to
  // Black and the human's side gets the other name.
  EXPECT_EQ(entry.white, "???");
  EXPECT_EQ(entry.black, "Velmora v.655");
  EXPECT_EQ(reading.StoredMoveTexts(3), (std::vector<std::string>{"c3-d4", "f6-g5", "b2-c3", "g7-f6", "c3-b4"}));
  // Rows follow the half-moves: White's first move is in range.first and Black's reply in the next
  // row.
  const GamesDb::MoveRange range = reading.db.moves_of(3);
  EXPECT_EQ(reading.db.comment_of_move(range.first), "{White's}");
  EXPECT_EQ(reading.db.comment_of_move(range.first + 1), "{Black's}");
  EXPECT_EQ(reading.db.changes, 1);
  // The protocol gives the number of games before the addition, 2 and not 3.
  EXPECT_TRUE(reading.protocol.Contains("save_game_from_parts_to_DB_dialog you_w=1 you_b=0 kol_parts_pdn_db=2 first_black=0"));
  EXPECT_NE(reading.window.messages.back().find("This game has been saved to the database"), std::string::npos);
}

TEST(StoreGame, TheHeaderDialogsEditsAreStored) {
  GameReading reading;
  reading.Read(kTwoGames);
  reading.Read(kGame);
  // Starting from the record's own fields leaves Black and the other tags as they were read.
  HeaderDialogFields edited = header_dialog_fields(reading.record.header);
  edited.event = "Final";
  edited.white = "Eve";
  reading.window.header_answers = {edited};
  ASSERT_TRUE(add_current_game(reading.record, reading.db, {}, false, reading.window, reading.texts, reading.protocol).stored);
  EXPECT_EQ(reading.db.game(3).event, "Final");
  EXPECT_EQ(reading.db.game(3).white, "Eve");
  EXPECT_EQ(reading.db.game(3).black, "Velmora v.655");
}

TEST(StoreGame, AStoredGameLoadsBackStandingBeforeItsLastHalfMove) {
  GameReading reading;
  reading.Read(kTwoGames);
  reading.Read(kGame);
  ASSERT_TRUE(store_record_in_db(reading.record, reading.db, reading.protocol));
  // The fifth half-move is White's third, so the board before it is before_white of pair 3; the
  // loaded game must stand there with White to move.
  const BoardSquares before_last = reading.record.pairs[3].before_white;

  GameReading shown;
  ASSERT_TRUE(load_game(reading.db, 3, shown.record, *shown.tables, shown.protocol));
  EXPECT_EQ(shown.record.header.event, "Cup");
  EXPECT_EQ(shown.record.header.result, GameResult::BlackWon);
  EXPECT_EQ(shown.record.header.fen, "");
  EXPECT_EQ(shown.record.recorded_moves, 3);
  EXPECT_EQ(shown.MoveTexts(), (std::vector<std::string>{"c3-d4", "f6-g5", "b2-c3", "g7-f6", "c3-b4"}));
  EXPECT_EQ(comment_of(shown.record, 1), "{White's}");
  EXPECT_EQ(comment_of(shown.record, 2), "{Black's}");
  EXPECT_EQ(shown.record.colxod, kWhite);
  EXPECT_EQ(shown.record.npxoda, 3);
  EXPECT_TRUE(shown.tables->position(kGamePly).SameSquares(before_last));
  // The database holds three games, so number 4 is refused.
  EXPECT_FALSE(load_game(reading.db, 4, shown.record, *shown.tables, shown.protocol));
}

TEST(StoreGame, AGameFromASetUpPositionKeepsItsStartAndSide) {
  GameReading reading;
  reading.Read(kTwoGames);
  reading.Read("[FEN \"B:W18,29:B15\"]\n1... e5:c3 2. a1-b2 *\n");
  ASSERT_TRUE(store_record_in_db(reading.record, reading.db, reading.protocol));
  EXPECT_EQ(reading.db.game(3).start_side, kBlack);
  EXPECT_EQ(reading.db.fen_games, 1);
  GameReading shown;
  ASSERT_TRUE(load_game(reading.db, 3, shown.record, *shown.tables, shown.protocol));
  // The FEN is written anew from the stored start: 29 comes before 18 and a dot ends it, unlike
  // the text that was read.
  EXPECT_EQ(shown.record.header.fen, "B:W29,18:B15.");
  EXPECT_EQ(shown.MoveTexts(), (std::vector<std::string>{"e5:c3", "a1-b2"}));
  EXPECT_TRUE(began_with_black(shown.record));
}

TEST(StoreGame, DeletedGamesComeBackAfterTheQuestion) {
  GameReading reading;
  reading.Read(kTwoGames);
  reading.db.mark_deleted({1, 2});
  // The first question is answered no and must leave both games deleted; the second, answered yes,
  // recovers them.
  reading.window.yes_no_answers = {false, true};
  EXPECT_FALSE(ask_to_recover_deleted(reading.db, reading.window, reading.texts));
  EXPECT_EQ(reading.db.deleted_games, 2);
  EXPECT_TRUE(ask_to_recover_deleted(reading.db, reading.window, reading.texts));
  EXPECT_EQ(reading.db.deleted_games, 0);
  EXPECT_NE(reading.window.questions[0].find("2 Recover deleted parts?"), std::string::npos);
}

TEST(StoreGame, EditEntryTakesTheDialogsTexts) {
  GameReading reading;
  reading.Read(kTwoGames);
  // White is passed back as stored, so players_changed comes from the new Black name. The -1 at
  // the end means that no result is chosen.
  HeaderDialogFields edited{"2020.01.01", "New event", "Site", reading.db.game(1).white, "Bob", "a note", -1};
  reading.window.header_answers = {edited};
  const EditEntryResult result = edit_entry(reading.db, 1, reading.window);
  EXPECT_TRUE(result.confirmed);
  EXPECT_TRUE(result.events_changed);
  EXPECT_TRUE(result.players_changed);
  const GameEntry& entry = reading.db.game(1);
  EXPECT_EQ(entry.event, "New event");
  EXPECT_EQ(entry.black, "Bob");
  EXPECT_EQ(entry.note, "a note");
  EXPECT_EQ(entry.result, GameResult::WhiteWon);  // no item chosen stores 0
  EXPECT_EQ(reading.db.changes, 1);
  // A cancelled dialog leaves the entry as it was.
  reading.window.header_answers = {std::nullopt};
  EXPECT_FALSE(edit_entry(reading.db, 2, reading.window).confirmed);
  EXPECT_EQ(reading.db.game(2).event, "B");
}

}  // namespace
}  // namespace velmora
