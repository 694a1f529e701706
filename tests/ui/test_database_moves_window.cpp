// The database moves window as a user meets it: F12 shows the stored moves
// of the board's position, Delete removes the selected one after asking,
// and the grid follows the board.
#include "shell/program.h"
#include "ui/database_moves_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QDockWidget>
#include <gtest/gtest.h>

#include "control/game_session.h"
#include "positiondb/position_key.h"
#include "support/temporary_folder.h"
#include "ui/main_window.h"
#include "ui/test_window_options.h"

namespace velmora::ui {
namespace {

class DatabaseMovesWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainWindowOptions options = TestWindowOptions(folder_.path());
    window_ = std::make_unique<MainWindow>(options);
    window_->StartUp();
    db_ = window_->program().position_db();
    ASSERT_NE(db_, nullptr);
    ASSERT_TRUE(db_->usable());
  }
  void TearDown() override {
    if (window_ && !window_->shut_down()) window_->close();
  }

  // Files a move under the opening position with White to move, the position on the board after
  // the start. Squares are numbers: 9 to 13 is a3-b4, 11 to 15 is e3-f4.
  void Store(int fr, int to, int deep, int ocen) {
    PositionRecord record;
    record.key = key_of(Position::Initial(), kWhite);
    record.deep = deep;
    record.ocen = ocen;
    record.ver = 655;
    record.fr = fr;
    record.to = to;
    record.note = "book";
    ASSERT_TRUE(db_->table().Append(record).has_value());
  }
  std::size_t StoredAtStart() {
    // A failed read counts as no records; at most 100 are fetched.
    return db_->table().RecordsWithKey(key_of(Position::Initial(), kWhite), 100).value_or(std::vector<PositionRecord>{}).size();
  }
  QString Cell(int row, int column) {
    QAbstractItemModel* model = window_->database_moves()->grid()->model();
    return model->data(model->index(row, column)).toString();
  }

  testing::TemporaryFolder folder_;
  std::unique_ptr<MainWindow> window_;
  PositionDatabase* db_ = nullptr;
};

TEST_F(DatabaseMovesWindowTest, F12ShowsTheStoredMovesAndDeleteRemovesOne) {
  Store(9, 13, 100, 15);
  Store(10, 14, 40, 20);
  Store(11, 15, 30, -5);
  window_->show();
  QTest::keyClick(window_.get(), Qt::Key_F12);
  DatabaseMovesWindow* moves = window_->database_moves();
  ASSERT_NE(moves, nullptr);
  EXPECT_TRUE(moves->isVisible());
  ASSERT_EQ(moves->grid()->model()->rowCount(), 3);
  EXPECT_EQ(Cell(0, kRowNumber), " 1");
  EXPECT_EQ(Cell(2, kRowNumber), " 3");
  // The column does not show the stored number as it is: 100 becomes "100d" and 40 becomes "41".
  EXPECT_EQ(Cell(0, kDeepColumn), "100d");
  EXPECT_EQ(Cell(1, kDeepColumn), "41");
  EXPECT_EQ(Cell(0, kNoteColumn), "Book");
  EXPECT_FALSE(moves->nothing_label()->isVisible());

  moves->grid()->selectRow(1);
  moves->delete_action()->trigger();
  // The row stays in the grid, marked and emptied, although the record has already left the table;
  // the rows close up at the next filling.
  EXPECT_EQ(Cell(1, kNoteColumn), "deleted...");
  EXPECT_EQ(Cell(1, kOcenColumn), "");
  EXPECT_EQ(StoredAtStart(), 2u);
  const std::vector<std::string>& asked = window_->adapter().shown_messages();
  ASSERT_FALSE(asked.empty());
  // The question is recorded even though it is answered without a dialog.
  EXPECT_NE(asked.back().find("Delete records. Are you sure?"), std::string::npos);

  // The next filling no longer lists it.
  moves->Refresh();
  ASSERT_EQ(moves->grid()->model()->rowCount(), 2);
  EXPECT_EQ(Cell(0, kMoveColumn), "a3-b4");
  EXPECT_EQ(Cell(1, kMoveColumn), "e3-f4");
}

TEST_F(DatabaseMovesWindowTest, TheMenuItemOpensItAndAnEmptyPositionSaysSo) {
  window_->show();
  QAction* item = window_->findChild<QAction*>("View_Databases_Moves");
  ASSERT_NE(item, nullptr);
  item->trigger();
  DatabaseMovesWindow* moves = window_->database_moves();
  ASSERT_NE(moves, nullptr);
  EXPECT_EQ(moves->grid()->model()->rowCount(), 0);
  EXPECT_TRUE(moves->nothing_label()->isVisible());
  EXPECT_EQ(moves->nothing_label()->text(), "No database records");
  EXPECT_EQ(moves->nothing_label()->textFormat(), Qt::PlainText);
  // A move learned for the position shows at the next refresh of the window.
  Store(9, 13, 40, 15);
  // The test raises the write counter itself, since it stored the move directly in the table and
  // RefreshIfChanged has to see a change.
  ++db_->counters.writes;
  moves->RefreshIfChanged();
  EXPECT_EQ(moves->grid()->model()->rowCount(), 1);
}

TEST_F(DatabaseMovesWindowTest, OpensAtStartWhenItWasOpenAtTheLastExit) {
  // Open by default at the first start.
  ASSERT_NE(window_->database_moves(), nullptr);
  EXPECT_TRUE(window_->database_moves()->isVisibleTo(window_.get()));
  QDockWidget* dock = window_->panel_dock("database_moves_dock");
  ASSERT_NE(dock, nullptr);
  dock->close();  // its close button
  window_->close();
  ASSERT_TRUE(window_->shut_down());
  EXPECT_NE(testing::ReadFile(folder_ / "Velmora.ini").find("F12_active=0"), std::string::npos);
  window_.reset();
  SetUp();
  EXPECT_EQ(window_->database_moves(), nullptr);
}

}  // namespace
}  // namespace velmora::ui
