// What the desktop and the user see of the program as a whole: the game
// file the file manager passes on the command line, loaded once start-up
// is done; the one version in the title bar and About; the program folder
// About names.
#include "shell/program.h"
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "support/build_paths.h"
#include "support/temporary_folder.h"
#include "ui/games_browser_window.h"
#include "ui/test_window_options.h"
#include "velmora_version.h"

namespace velmora::ui {
namespace {

TEST(InstalledProgram, AGameFileOnTheCommandLineIsLoadedAfterStartUp) {
  velmora::testing::TemporaryFolder folder;
  MainWindowOptions options = TestWindowOptions(folder.path());
  const std::filesystem::path file = std::filesystem::path(velmora::testing::TestDataFolder()) / "pdn/mrcd2006.pdn";
  options.arguments = {"/deb", file.string()};
  MainWindow window(options);
  window.StartUp();
  QElapsedTimer timer;
  timer.start();
  // A collection goes into the games database, whose browser opens.
  while (window.program().games_db().games_count() == 0 && timer.elapsed() < 10000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(5);
  }
  EXPECT_GT(window.program().games_db().games_count(), 0);
  window.close();
}

TEST(InstalledProgram, TheTitleBarAndAboutShowTheOneVersionAndAboutTheFolder) {
  velmora::testing::TemporaryFolder folder;
  MainWindowOptions options = TestWindowOptions(folder.path());
  MainWindow window(options);
  window.StartUp();
  EXPECT_TRUE(window.windowTitle().startsWith(QString::fromUtf8(kCaptionProgram.data()) + "  "))
      << window.windowTitle().toStdString();
  QAction* about = window.findChild<QAction*>("About");
  ASSERT_NE(about, nullptr);
  about->trigger();
  const std::vector<std::string>& shown = window.adapter().shown_messages();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find("VELMORA. " + std::string(kVersionWords) + " "), std::string::npos) << shown.back();
  EXPECT_NE(shown.back().find("Program folder: " + folder.path().string() + "\n"), std::string::npos)
      << shown.back();
  window.close();
}

}  // namespace
}  // namespace velmora::ui
