// The main window's layout as a user meets it across runs: every panel a
// dock of the window, the window's place kept without creeping and never
// off the screen, and the board whole at every window size.

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"

#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QTabBar>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "control/controller_tick.h"
#include "control/game_session.h"
#include "shell/window_layout.h"
#include "support/build_paths.h"
#include "support/temporary_folder.h"
#include "ui/board_widget.h"
#include "ui/games_browser_window.h"
#include "ui/event_waiting.h"
#include "ui/test_window_options.h"

namespace velmora::ui {
namespace {

using testing::TemporaryFolder;


std::unique_ptr<MainWindow> StartWindow(const std::filesystem::path& folder) {
  MainWindowOptions options = TestWindowOptions(folder);
  auto window = std::make_unique<MainWindow>(options);
  window->StartUp();
  window->show();
  QApplication::processEvents();
  return window;
}

void CloseWindow(std::unique_ptr<MainWindow>& window) {
  window->close();
  ASSERT_TRUE(window->shut_down());
  window.reset();
}

QRect AvailableScreen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

TEST(WindowLayout, AtFirstStartEveryPanelIsADockOfTheWindowAndNoneFloats) {
  TemporaryFolder folder;
  auto window = StartWindow(folder.path());
  const char* panels[] = {"moves_dock",          "forecast_dock",         "forecast_chart_dock",
                          "best_lines_dock",     "database_moves_dock",   "games_statistics_dock",
                          "damexchange_dock",    "short_analysis_dock"};
  QMenu* panels_menu = window->findChild<QMenu*>("panels");
  ASSERT_NE(panels_menu, nullptr);
  for (const char* name : panels) {
    QDockWidget* dock = window->panel_dock(name);
    ASSERT_NE(dock, nullptr) << name;
    EXPECT_FALSE(dock->isFloating()) << name;
    EXPECT_NE(window->dockWidgetArea(dock), Qt::NoDockWidgetArea) << name;
    EXPECT_TRUE(dock->features() & QDockWidget::DockWidgetClosable) << name;
    EXPECT_TRUE(panels_menu->actions().contains(dock->toggleViewAction())) << name;
  }
  // The database moves and the best lines open at start (the settings'
  // defaults), inside the window.
  EXPECT_TRUE(window->panel_dock("database_moves_dock")->isVisibleTo(window.get()));
  EXPECT_TRUE(window->panel_dock("best_lines_dock")->isVisibleTo(window.get()));
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    EXPECT_EQ(top, window.get()) << top->objectName().toStdString();
  }

  // A closed panel comes back from the View menu.
  QDockWidget* moves = window->panel_dock("moves_dock");
  moves->close();
  EXPECT_TRUE(moves->isHidden());
  moves->toggleViewAction()->trigger();
  EXPECT_FALSE(moves->isHidden());
  CloseWindow(window);
}

TEST(WindowLayout, TenRestartsKeepTheSameGeometryInsideTheScreen) {
  TemporaryFolder folder;
  const QRect screen = AvailableScreen();
  const QRect chosen(screen.left() + 60, screen.top() + 40, std::min(720, screen.width() - 80), screen.height() * 3 / 4);
  auto window = StartWindow(folder.path());
  window->setGeometry(chosen);
  // A floating panel is part of the layout too.
  QDockWidget* forecast = window->panel_dock("forecast_dock");
  forecast->setFloating(true);
  forecast->setGeometry(screen.left() + 100, screen.top() + 100, 300, 200);
  QApplication::processEvents();
  const QRect floating = forecast->geometry();
  const QPoint frame = window->frameGeometry().topLeft();
  CloseWindow(window);
  ASSERT_TRUE(read_window_layout(folder.path()).has_value());

  for (int run = 0; run < 10; ++run) {
    window = StartWindow(folder.path());
    EXPECT_EQ(window->geometry(), chosen) << "run " << run;
    EXPECT_TRUE(screen.contains(window->frameGeometry())) << "run " << run;
    forecast = window->panel_dock("forecast_dock");
    EXPECT_TRUE(forecast->isFloating()) << "run " << run;
    EXPECT_EQ(forecast->geometry(), floating) << "run " << run;
    CloseWindow(window);
  }
  // The settings' "Screen" keys are still written: the frame's corner.
  const std::string settings = testing::ReadFile(folder.path() / "Velmora.ini");
  EXPECT_NE(settings.find("Left=" + std::to_string(frame.x()) + "\n"), std::string::npos);
  EXPECT_NE(settings.find("Top=" + std::to_string(frame.y()) + "\n"), std::string::npos);
}

TEST(WindowLayout, AWindowOrPanelKeptOffTheScreenComesBackOntoIt) {
  TemporaryFolder folder;
  const QRect screen = AvailableScreen();
  auto window = StartWindow(folder.path());
  QDockWidget* chart = window->panel_dock("best_lines_dock");
  chart->setFloating(true);
  QApplication::processEvents();
  // As if the last run had ended on a larger screen, or a wider one.
  window->setGeometry(screen.right() + 200, screen.bottom() - 100, screen.width() + 300, 500);
  chart->move(screen.left() - 900, screen.top() - 700);
  CloseWindow(window);

  window = StartWindow(folder.path());
  EXPECT_TRUE(screen.contains(window->frameGeometry())) << "window";
  chart = window->panel_dock("best_lines_dock");
  ASSERT_TRUE(chart->isFloating());
  EXPECT_TRUE(screen.contains(chart->frameGeometry())) << "floating panel";
  CloseWindow(window);
}

TEST(WindowLayout, TheBoardStaysSquareAndWholeWithTheGamesStatisticsShown) {
  TemporaryFolder folder;
  auto window = StartWindow(folder.path());
  window->findChild<QAction*>("QUARNELYou2")->trigger();  // two humans: the engine stays out
  const std::filesystem::path file = std::filesystem::path(testing::TestDataFolder()) / "pdn/mrcd2006.pdn";
  LoadRequest(*window->session(), file, false);
  ASSERT_TRUE(WaitFor([&] { return !window->panel_dock("games_statistics_dock")->isHidden(); }));
  if (GamesBrowserWindow* browser = window->GamesBrowser()) browser->hide();
  QApplication::processEvents();

  // The tabs of the panels stacked beside the board show their titles whole.
  for (QTabBar* bar : window->findChildren<QTabBar*>()) {
    if (!bar->isVisible()) continue;
    const int padding = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i)
      EXPECT_GE(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)) + padding)
          << bar->tabText(i).toStdString();
  }

  BoardWidget* board = window->board();
  const QSize sizes[] = {{1920, 1080}, {1366, 768}, {1024, 700}, {800, 560}, {640, 480}};
  for (const QSize& size : sizes) {
    window->resize(size);
    QApplication::processEvents();
    const QRect labelled = board->LabelledBoardRect();
    EXPECT_EQ(labelled.width(), labelled.height()) << size.width() << "x" << size.height();
    EXPECT_TRUE(board->rect().contains(labelled)) << size.width() << "x" << size.height();
    // On the window and clear of every panel.
    const QRect on_window(board->mapTo(window.get(), labelled.topLeft()), labelled.size());
    EXPECT_TRUE(window->rect().contains(on_window)) << size.width() << "x" << size.height();
    for (QDockWidget* dock : window->panel_docks()) {
      if (!dock->isVisible() || dock->isFloating()) continue;
      EXPECT_FALSE(dock->geometry().intersects(on_window)) << dock->objectName().toStdString();
    }
    // Labels around the board at every size, and square numbers where
    // they still fit.
    EXPECT_FALSE(board->LabelTexts().front().isEmpty()) << size.width() << "x" << size.height();
    EXPECT_GE(board->squareSize(), kSmallestNumberedSquare) << size.width() << "x" << size.height();
  }
  CloseWindow(window);
}

}  // namespace
}  // namespace velmora::ui
