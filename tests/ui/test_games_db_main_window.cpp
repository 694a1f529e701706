// The games database in the main window: an import opens the browser and
// turns the statistics of the board position on, and a move played on the
// board brings that panel to the new position.
// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"

#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "control/game_session.h"
#include "control/controller_tick.h"
#include "records/notation.h"
#include "gamesdb/position_statistics.h"
#include "support/build_paths.h"
#include "support/temporary_folder.h"
#include "ui/board_widget.h"
#include "ui/games_browser_models.h"
#include "ui/games_browser_window.h"
#include "ui/position_statistics_panel.h"
#include "ui/event_waiting.h"
#include "ui/test_window_options.h"

namespace velmora::ui {
namespace {


TEST(MainWindowGamesDb, ImportOpensTheBrowserAndTheStatisticsFollowTheMove) {
  velmora::testing::TemporaryFolder folder;
  MainWindowOptions options = TestWindowOptions(folder.path());
  MainWindow window(options);
  window.StartUp();
  window.show();
  window.findChild<QAction*>("QUARNELYou2")->trigger();  // two humans: the engine stays out
  GameSession& session = *window.session();

  // File -> Load game with a collection: the controller's tick reads it.
  const std::filesystem::path file = std::filesystem::path(velmora::testing::TestDataFolder()) / "pdn/mrcd2006.pdn";
  LoadRequest(session, file, false);
  ASSERT_TRUE(WaitFor([&] {
    auto* browser = window.findChild<GamesBrowserWindow*>("form7");
    return browser != nullptr && browser->isVisible();
  }));

  const int games = window.program().games_db().games_count();
  GamesBrowserWindow* browser = window.GamesBrowser();
  EXPECT_EQ(browser->list_model().rowCount(), games);
  EXPECT_TRUE(window.findChild<QAction*>("games_db")->isChecked());
  QTableView* grid = window.position_statistics()->grid();
  ASSERT_TRUE(grid->isVisibleTo(&window));
  EXPECT_EQ(grid->model()->index(0, 6).data().toString(), QString::number(games));

  // The best-scoring move of the grid, played with the mouse.
  const auto cell = [&](int row, int column) { return grid->model()->index(row, column).data().toString(); };
  const std::string best = cell(1, 1).toStdString();
  const QString best_count = cell(1, 6);
  const int legal = session.GenerateGameMoves();
  int chosen = 0;
  for (int number = 1; number <= legal && chosen == 0; ++number)
    if (move_text(session.tables(), kGamePly, number, session.play.notation).text == best) chosen = number;
  ASSERT_NE(chosen, 0) << best;
  const Move& move = session.tables().record(kGamePly, chosen);
  const int from = session.DisplaySquareOf(move.from());
  const int to = session.DisplaySquareOf(move.to());
  BoardWidget& board = *window.board();
  QTest::mouseClick(&board, Qt::LeftButton, {}, board.DisplaySquareRect(from).center());
  QTest::mouseClick(&board, Qt::LeftButton, {}, board.DisplaySquareRect(to).center());
  ASSERT_TRUE(WaitFor([&] { return session.side_to_move() == kBlack; }));
  // The panel now counts the position after the move: as often as the move was played.
  EXPECT_TRUE(WaitFor([&] { return cell(0, 6) == best_count; })) << cell(0, 6).toStdString();
  EXPECT_TRUE(grid->isVisibleTo(&window));

  // A position no stored game reaches: the panel says so in place of the grid.
  QLabel* no_games = window.position_statistics()->no_games_label();
  EXPECT_FALSE(no_games->isVisibleTo(&window));
  Position lone_men = Position::Empty();
  lone_men[10] = kWhiteMan;
  lone_men[14] = kBlackMan;
  lone_men[30] = kBlackMan;
  QApplication::clipboard()->setText(QString::fromStdString(position_to_fen(lone_men, kWhite)));
  window.findChild<QAction*>("Paste_game")->trigger();
  EXPECT_TRUE(WaitFor([&] { return no_games->isVisibleTo(&window); }));
  EXPECT_FALSE(grid->isVisibleTo(&window));
  EXPECT_EQ(no_games->text().toStdString(), "No game of the database reaches this position.");
}

}  // namespace
}  // namespace velmora::ui
