// The analysis commands in the main window: the items and buttons by
// their names, and a short analysis started from the menu and stopped
// from the Stop item while it runs.
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "analysis/session_analysis.h"
#include "control/game_session.h"
#include "support/temporary_folder.h"
#include "ui/analysis_commands.h"
#include "ui/event_waiting.h"
#include "ui/test_window_options.h"

namespace velmora::ui {
namespace {

using testing::TemporaryFolder;

struct AnalysisDesk {
  explicit AnalysisDesk(const std::filesystem::path& folder) {
    MainWindowOptions options = TestWindowOptions(folder);
    window = std::make_unique<MainWindow>(options);
    window->StartUp();
  }
  ~AnalysisDesk() {
    if (window && !window->shut_down()) window->close();
  }
  GameSession& session() { return *window->session(); }
  QAction* Action(const char* name) { return window->findChild<QAction*>(name); }
  std::unique_ptr<MainWindow> window;
};

TEST(AnalysisCommandsWindow, ItemsAndButtonsFollowTheDatabaseSwitches) {
  TemporaryFolder home;
  AnalysisDesk desk(home.path());
  for (const char* name : {"short_analyze", "middle_analyze", "long_analyze", "game_analyze"})
    EXPECT_NE(desk.Action(name), nullptr) << name;
  for (const char* name : {"ToolButton_short_analyze", "ToolButton_middle_analyze", "ToolButton_long_analyze",
                           "ToolButton_game_analyze", "ToolButton_stop_calculation"})
    EXPECT_NE(desk.window->findChild<QWidget*>(name), nullptr) << name;

  DatabaseSwitches& switches = desk.session().engine().settings().databases;
  // `switches` refers into the engine's settings, so this changes them in place and the menus are
  // synced by hand below. With these three off, the short analysis stays available while the game
  // and middle ones are disabled.
  switches.search_in_db = switches.adv_search_in_db = switches.selfteaching = false;
  desk.Action("analitic")->trigger();
  AnalysisCommands& commands = *desk.window->analysis_commands();
  commands.SyncMenus();
  commands.CopyStatesToButtons();
  EXPECT_TRUE(desk.Action("short_analyze")->isEnabled());
  EXPECT_FALSE(desk.Action("game_analyze")->isEnabled());
  EXPECT_FALSE(commands.button(AnalysisCommand::Middle)->isEnabled());
  switches.search_in_db = switches.adv_search_in_db = switches.selfteaching = switches.endgames_db = true;
  commands.SyncMenus();
  commands.CopyStatesToButtons();
  EXPECT_TRUE(desk.Action("game_analyze")->isEnabled());
  EXPECT_TRUE(commands.button(AnalysisCommand::Long)->isEnabled());
}

TEST(AnalysisCommandsWindow, ShortAnalysisStartsFromTheMenuAndStopEndsIt) {
  TemporaryFolder home;
  AnalysisDesk desk(home.path());
  desk.Action("QUARNELYou2")->trigger();  // Player - Player: the engine waits
  desk.session().time.time_for_move_ms = 300;
  AnalysisCommands& commands = *desk.window->analysis_commands();

  // Stop is pressed as soon as the analysis runs, from inside its event pumps.
  QTimer stopper;
  bool stop_pressed = false;
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    if (commands.analysis().Running() && !commands.analysis().last_short().stopped && !stop_pressed) {
      desk.Action("Stop1")->trigger();
      stop_pressed = true;
    }
  });
  stopper.start(10);
  desk.Action("short_analyze")->trigger();
  ASSERT_TRUE(WaitFor([&] { return stop_pressed && !commands.analysis().Running(); }));
  const ShortAnalysisResult& result = commands.analysis().last_short();
  EXPECT_TRUE(result.stopped);
  EXPECT_LT(result.lines.size(), 7u);
  EXPECT_FALSE(desk.session().flags.short_analysis_running);
  EXPECT_EQ(commands.short_list()->count(), static_cast<int>(result.lines.size()));

  // Started again, it lists every move.
  stop_pressed = true;
  desk.Action("short_analyze")->trigger();
  ASSERT_TRUE(WaitFor([&] { return commands.analysis().last_short().lines.size() == 7u; }));
  EXPECT_FALSE(commands.analysis().last_short().stopped);
  EXPECT_EQ(commands.short_list()->count(), 7);
  EXPECT_FALSE(desk.window->findChild<QLabel*>("predict")->text().isEmpty());
}

}  // namespace
}  // namespace velmora::ui
