// The games browser as the user works it: clicks on the players list,
// the sort buttons, and delete and recover.
#include "ui/games_browser_window.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "gamesdb/small_games_db.h"

namespace velmora::ui {
namespace {

// Holds the small sample database, the browser window built on it, and a count of the calls to the
// window's "show" callback. That callback captures `this`, so a Browser must stay where it was
// constructed.
struct Browser {
  Browser() {
    EXPECT_NO_FATAL_FAILURE(testing::ReadSmallGames(reading));
    window = std::make_unique<GamesBrowserWindow>(GamesBrowserContext{
        reading.db, reading.record, *reading.tables, reading.window, reading.protocol, reading.texts,
        [] { return BoardOnScreen{}; }, [this] { ++shown; }});
    // The board callback hands out only a default BoardOnScreen, so the position filter is
    // switched off before a list is read.
    window->position_filter_box()->setChecked(false);
    window->resize(900, 500);
    // Qt reports a child as visible only while its window is shown, and the delete test relies on
    // isVisible() of a label.
    window->show();
  }

  // The game numbers of the listed rows, in order.
  std::string Listed() const {
    // The numbers are joined without a separator, so rows 2 and 4 read "24". This stays
    // unambiguous only while game numbers have one digit.
    std::string games;
    QAbstractItemModel* model = window->list_view()->model();
    for (int row = 0; row < model->rowCount(); ++row) games += model->index(row, 0).data().toString().toStdString();
    return games;
  }

  // Clicks the players list on `name`, in the left or right half.
  void ClickPlayer(const QString& name, bool right_half, bool double_click = false) {
    QTableWidget* players = window->players_list();
    const QList<QTableWidgetItem*> found = players->findItems(name, Qt::MatchExactly);
    // An ASSERT leaves only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(found.size(), 1);
    const QRect cell = players->visualItemRect(found.front());
    const int width = players->viewport()->width();
    // The half is taken from the viewport's width, not from the cell: at 400 pixels the click
    // lands at x = 100 or x = 300, at the height of the player's row.
    const QPoint at(right_half ? width * 3 / 4 : width / 4, cell.center().y());
    if (double_click) {
      QTest::mouseDClick(players->viewport(), Qt::LeftButton, {}, at);
    } else {
      QTest::mouseClick(players->viewport(), Qt::LeftButton, {}, at);
    }
  }

  void ShowListPage() {
    window->pages()->setCurrentIndex(1);
    window->pages()->setCurrentIndex(0);
  }

  testing::GameReading reading;
  // Declared after `reading`, so the window is destroyed first, while the data it was given still
  // exists.
  std::unique_ptr<GamesBrowserWindow> window;
  int shown = 0;
};

TEST(GamesBrowserWindow, ClicksOnThePlayersListFilterTheGames) {
  Browser b;
  EXPECT_EQ(b.Listed(), "1234567");
  EXPECT_EQ(b.window->players_list()->horizontalHeaderItem(0)->text(), "      Players (9)");
  b.window->pages()->setCurrentIndex(1);
  ASSERT_NO_FATAL_FAILURE(b.ClickPlayer("Petrov", false));
  EXPECT_EQ(b.window->browser().filter.white, "Petrov");
  b.window->pages()->setCurrentIndex(0);
  EXPECT_EQ(b.Listed(), "2");
  // One game is listed out of seven.
  EXPECT_EQ(b.window->total_label()->text(), "Total:1(7)");

  b.window->pages()->setCurrentIndex(1);
  // A click in the right half adds a condition on Black and keeps the one on White.
  ASSERT_NO_FATAL_FAILURE(b.ClickPlayer("Ivanov", true));
  b.window->pages()->setCurrentIndex(0);
  EXPECT_EQ(b.Listed(), "2");  // Petrov with White against Ivanov

  b.window->pages()->setCurrentIndex(1);
  // The double click replaces both earlier conditions, so the list grows from game 2 to games 1, 2
  // and 4.
  ASSERT_NO_FATAL_FAILURE(b.ClickPlayer("Petrov", false, true));
  b.window->pages()->setCurrentIndex(0);
  EXPECT_EQ(b.Listed(), "124");  // Petrov with either colour

  b.window->pages()->setCurrentIndex(1);
  // A click on the header drops the player filter, and all seven games return.
  QTest::mouseClick(b.window->players_list()->horizontalHeader()->viewport(), Qt::LeftButton);
  b.window->pages()->setCurrentIndex(0);
  EXPECT_EQ(b.Listed(), "1234567");
}

TEST(GamesBrowserWindow, ASortButtonTogglesItsDirectionAndCaption) {
  Browser b;
  QPushButton* moves = b.window->sort_button(SortButton::Moves);
  QTest::mouseClick(moves, Qt::LeftButton);
  EXPECT_EQ(b.window->browser().sort_state, 8);
  EXPECT_TRUE(moves->font().bold());
  EXPECT_EQ(b.Listed(), "5143267");
  QTest::mouseClick(moves, Qt::LeftButton);
  EXPECT_EQ(b.window->browser().sort_state, 9);
  EXPECT_TRUE(moves->font().italic());
  EXPECT_FALSE(moves->font().bold());
  // This is not the plain reverse of "5143267", which would be "7623415": games 6 and 7 keep their
  // order in both directions, as equal keys do in a stable sort.
  EXPECT_EQ(b.Listed(), "6723415");
  QTest::mouseClick(b.window->sort_button(SortButton::White), Qt::LeftButton);
  EXPECT_EQ(b.window->browser().sort_state, 0);
  EXPECT_FALSE(moves->font().italic());
}

TEST(GamesBrowserWindow, DeletedRowsLeaveTheListAndComeBackOnRecover) {
  Browser b;
  b.window->list_view()->selectRow(0);
  b.window->DeleteSelected();
  EXPECT_EQ(b.Listed(), "234567");
  EXPECT_TRUE(b.window->deleted_label()->isVisible());
  EXPECT_EQ(b.window->deleted_label()->text(), "1");
  EXPECT_TRUE(b.reading.window.questions.empty());  // one row: no question

  // The answer is queued before the double click because the question is asked while the click is
  // handled.
  b.reading.window.yes_no_answers = {true};
  QTest::mouseDClick(b.window->deleted_label(), Qt::LeftButton);
  EXPECT_EQ(b.reading.window.questions.back(), "Velmora: 1 Recover deleted parts?");
  EXPECT_EQ(b.Listed(), "1234567");
  EXPECT_FALSE(b.window->deleted_label()->isVisible());

  // With game 1 recovered, row 1 is game 2 again, the one Petrov plays with White.
  b.window->list_view()->selectRow(1);
  b.window->ShowSelected();
  EXPECT_EQ(b.shown, 1);
  EXPECT_EQ(b.reading.record.header.white, "Petrov");
}

TEST(GamesStatisticsGrid, ShowsThePositionAndItsMovesWithTheBars) {
  testing::GameReading reading;
  ASSERT_NO_FATAL_FAILURE(testing::ReadSmallGames(reading));
  GamesStatisticsGrid grid(reading.texts);
  grid.ShowStatistics(count_position_games(reading.db, Position::Initial(), kWhite, *reading.tables, Notation::Chess));
  // A widget without a parent starts hidden, so this shows that ShowStatistics made it visible;
  // empty statistics hide it again below.
  EXPECT_FALSE(grid.isHidden());
  ASSERT_EQ(grid.grid()->rowCount(), 3);
  EXPECT_EQ(grid.grid()->item(0, 1)->text(), "board");
  EXPECT_EQ(grid.grid()->item(1, 1)->text(), "c3-d4");
  EXPECT_EQ(grid.grid()->item(1, 6)->text(), "3");
  EXPECT_EQ(grid.bar(0)->width(), 20);
  EXPECT_EQ(grid.bar(1)->width(), 40);
  grid.ShowStatistics(PositionGamesStatistics{});
  EXPECT_TRUE(grid.isHidden());
}

}  // namespace
}  // namespace velmora::ui
