// The database moves window's rows: stored moves with their numbering,
// depths and notes, the records it leaves out, the endgame rows, and
// deleting a stored move.
#include "positiondb/database_moves.h"

#include <gtest/gtest.h>

#include "endgame/open_end_db.h"
#include "endgame/class_info_table.h"
#include "posdb_fixture.h"
#include "support/endgame_file_writers.h"
#include "support/endgame_probing.h"

namespace velmora {
namespace {

// Starts each test with an empty database and lists its records as the moves window does. A view
// is a copy: after storing or deleting records, Show has to be called again to see the change.
// Squares passed to Store are internal numbers, which the window writes in another numbering.
class DatabaseMoves : public testing::PosDbTest {
 protected:
  DatabaseMovesView Show(const Position& board = Position::Initial(), int side = kWhite,
                         Notation notation = Notation::Numeric) {
    // nullptr leaves out the endgame database, so the rows come from stored records alone.
    return show_f12(*db_, nullptr, *tables_, board, side, notation, texts_);
  }
  static std::vector<std::string> Column(const DatabaseMovesView& view, int column) {
    std::vector<std::string> cells;
    for (const DatabaseMoveRow& row : view.rows) cells.push_back(row.cells[static_cast<std::size_t>(column)]);
    return cells;
  }

  InterfaceTexts texts_;
};

TEST_F(DatabaseMoves, ListsTheStoredMovesInIndexOrderWithTheirFields) {
  const Position start = Position::Initial();
  // Internal squares count up in rows of four from White's side, the numeric notation from
  // Black's: 9 is 21 and 13 is 17, so this record shows as 21-17, or a3-b4 in letters.
  Store(start, kWhite, 9, 13, 100, 15, 655, "kol");
  Store(start, kWhite, 10, 14, 40, -20, 650, "learned");
  Store(start, kWhite, 11, 15, 98, 5, 640, "");
  const DatabaseMovesView view = Show();
  ASSERT_EQ(view.rows.size(), 3u);
  EXPECT_TRUE(view.nothing_listed.empty());
  EXPECT_EQ(Column(view, kRowNumber), (std::vector<std::string>{" 1", " 2", " 3"}));
  EXPECT_EQ(Column(view, kMoveColumn), (std::vector<std::string>{"21-17", "22-18", "23-19"}));
  EXPECT_EQ(Column(view, kOcenColumn), (std::vector<std::string>{"15", "-20", "5"}));
  // An opening entry shows "d"; learned depths are shown one higher below 99.
  EXPECT_EQ(Column(view, kDeepColumn), (std::vector<std::string>{"100d", "41", "99"}));
  // The first letter of a note is shown as a capital; an empty note stays empty.
  EXPECT_EQ(Column(view, kNoteColumn), (std::vector<std::string>{"Kol", "Learned", ""}));
  EXPECT_EQ(Column(view, kVersionColumn), (std::vector<std::string>{"655", "650", "640"}));
  EXPECT_NE(view.rows[0].pk, 0);
  EXPECT_EQ(Show(start, kWhite, Notation::Chess).rows[0].cells[kMoveColumn], "a3-b4");
}

TEST_F(DatabaseMoves, LeavesOutOtherVariantsHiddenOpeningsAndStopsAtUntrustedValues) {
  const Position start = Position::Initial();
  Store(start, kWhite, 9, 13, 1100, 15);      // the give-away game's opening entry
  Store(start, kWhite, 9, 13, 1, 15);         // too shallow
  Store(start, kWhite, 10, 14, 100, -17750);  // a hidden opening entry
  Store(start, kWhite, 10, 14, 40, -17750);   // the band hides opening entries only
  Store(start, kWhite, 11, 15, 30, 29998);    // the listing ends here
  // This record would show as 24-20 were it not behind the one with 29998: that value ends the
  // listing, while the other unwanted records are just passed over.
  Store(start, kWhite, 12, 16, 30, 10);
  const DatabaseMovesView view = Show();
  EXPECT_EQ(Column(view, kMoveColumn), (std::vector<std::string>{"22-18"}));
  // Rows are numbered as they are listed, so the records passed over leave no gap.
  EXPECT_EQ(Column(view, kRowNumber), (std::vector<std::string>{" 1"}));

  // The same file is opened again, so the records stored above are still there; the first 1100
  // entry, left out before, now leads the list.
  SwitchToGiveaway();
  Store(start, kWhite, 9, 13, 1100, 1000);
  const DatabaseMovesView giveaway = show_f12(*db_, nullptr, *tables_, start, kWhite, Notation::Numeric, texts_);
  ASSERT_FALSE(giveaway.rows.empty());
  EXPECT_EQ(giveaway.rows[0].cells[kOcenColumn], "15");  // the first 1100 entry
  EXPECT_EQ(giveaway.rows[0].cells[kDeepColumn], "1100d");
  EXPECT_EQ(giveaway.rows[1].cells[kOcenColumn], "8888");
}

TEST_F(DatabaseMoves, AnEmptyPositionSaysSoAndCapturesUseTheColon) {
  EXPECT_EQ(Show().nothing_listed, "No database records");
  // c3 takes d4.
  const Position board = testing::Board({{10, kWhiteMan}, {14, kBlackMan}, {30, kBlackMan}});
  // The move goes from 10 to 19 across the black man on 14, which makes it a capture and gives the
  // colon.
  Store(board, kWhite, 10, 19, 30, 200);
  EXPECT_EQ(Show(board, kWhite).rows.at(0).cells[kMoveColumn], "22:15");
  // Lookups off: nothing is read.
  db_->switches.SearchinBD = db_->switches.AdvsearchinBD = false;
  // The record is still stored; with both switches off the list stays empty all the same.
  EXPECT_TRUE(Show(board, kWhite).rows.empty());
}

TEST_F(DatabaseMoves, DeletingAsksFirstAndMarksTheRow) {
  const Position start = Position::Initial();
  Store(start, kWhite, 9, 13, 100, 15);
  Store(start, kWhite, 10, 14, 40, 20);
  DatabaseMovesView view = Show();
  ASSERT_EQ(view.rows.size(), 2u);

  window_.yes_no_answers = {false};
  EXPECT_EQ(delete_database_move(*db_, view.rows[0], texts_), DeleteMoveOutcome::Declined);
  ASSERT_EQ(window_.questions.size(), 1u);
  EXPECT_NE(window_.questions[0].find("Delete records. Are you sure?"), std::string::npos);
  EXPECT_EQ(Records(start, kWhite).size(), 2u);

  window_.yes_no_answers = {true};
  EXPECT_EQ(delete_database_move(*db_, view.rows[0], texts_), DeleteMoveOutcome::Deleted);
  // The row stays in the list with its value and depth emptied, so the rows after it keep their
  // index and rows[1] below is still the 22-18 move.
  EXPECT_EQ(view.rows[0].cells[kNoteColumn], "deleted...");
  EXPECT_EQ(view.rows[0].cells[kOcenColumn], "");
  EXPECT_EQ(view.rows[0].cells[kDeepColumn], "");
  EXPECT_TRUE(protocol_.Contains(" Руками удален дебютный ход"));
  ASSERT_EQ(Records(start, kWhite).size(), 1u);
  EXPECT_EQ(Records(start, kWhite)[0].fr, 10);
  // A row already deleted is no record any more; nothing is asked.
  EXPECT_EQ(delete_database_move(*db_, view.rows[0], texts_), DeleteMoveOutcome::NotARecord);
  // Still two questions: the deleted row was turned down before asking.
  EXPECT_EQ(window_.questions.size(), 2u);
  // A row whose record went away meanwhile deletes nothing.
  db_->table().Delete(view.rows[1].pk);
  window_.yes_no_answers = {true};
  // The view still carries the pk of a record deleted straight through the table, so the call has
  // nothing left to delete and says so.
  EXPECT_EQ(delete_database_move(*db_, view.rows[1], texts_), DeleteMoveOutcome::Gone);
  EXPECT_EQ(Show().nothing_listed, "No database records");
}

TEST_F(DatabaseMoves, NothingIsDeletedWhileTheDatabaseIsBusy) {
  Store(Position::Initial(), kWhite, 9, 13, 40, 15);
  DatabaseMovesView view = Show();
  // Yes is prepared so that the deletion would go through if the busy state were not respected.
  window_.yes_no_answers = {true};
  {
    // Busy lasts to the end of this block; the records are counted after it.
    PositionDatabase::BusyGuard busy(*db_);
    EXPECT_EQ(delete_database_move(*db_, view.rows[0], texts_), DeleteMoveOutcome::Busy);
  }
  EXPECT_TRUE(window_.questions.empty());
  EXPECT_EQ(Records(Position::Initial(), kWhite).size(), 1u);
}

TEST_F(DatabaseMoves, APositionInsideTheEndgameDatabaseShowsItsValuesAndNoRecords) {
  const testing::TinySolution& solution = testing::TinySolution::TwoPieces(false);
  const testing::ClassLayout layout = testing::LayOutClasses(solution.classes(), 3);
  // The files have to be written before OpenTestDatabases, which opens them from this folder.
  testing::WritePlainFile(folder_ / kPlainFileName, layout.table, testing::ValueBlocks(layout, solution), {});
  ClassInfoTable info{};
  info.fill(kClassInfoAsStored);
  testing::WriteClassInfoFile(folder_ / kClassInfoFileName, info);
  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
  ASSERT_TRUE(opening.databases);
  // A white man on 13 against a black man on 29: stored moves would not show.
  const Position board = testing::Board({{13, kWhiteMan}, {29, kBlackMan}});
  Store(board, kWhite, 13, 17, 40, 15);
  // Show passes no endgame database, so show_f12 is called directly.
  DatabaseMovesView view = show_f12(*db_, opening.databases.get(), *tables_, board, kWhite, Notation::Numeric, texts_);
  ASSERT_TRUE(view.endgame_rows);
  ASSERT_GE(view.rows.size(), 2u);
  EXPECT_EQ(view.rows[0].cells[kRowNumber], " -");
  EXPECT_EQ(view.rows[0].cells[kMoveColumn], "board");
  EXPECT_EQ(view.rows[0].cells[kDeepColumn], "E2");
  // The man on 13 can step to 17 or 18, which gives two rows below the one for the board.
  EXPECT_EQ(view.rows.size(), 3u);  // the position and its two moves
  EXPECT_EQ(view.rows[1].cells[kRowNumber], " 1");
  EXPECT_EQ(view.rows[1].cells[kDeepColumn], "E2");
  EXPECT_FALSE(view.rows[1].cells[kOcenColumn].empty());
  // Endgame rows hold no record to delete.
  window_.yes_no_answers = {true};
  EXPECT_EQ(delete_database_move(*db_, view.rows[1], texts_), DeleteMoveOutcome::NotARecord);
  // The stored move 13-17 was kept out of the view but remains in the table.
  EXPECT_EQ(Records(board, kWhite).size(), 1u);
}

}  // namespace
}  // namespace velmora
