// A game file opened with the program from the file manager: the desktop
// passes its path on the command line, and the program loads it once
// start-up is done.
#include "shell/program.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "support/build_paths.h"
#include "support/temporary_folder.h"
#include "ui/games_browser_window.h"

namespace velmora::ui {
namespace {

TEST(OpenedGameFile, TheFileOnTheCommandLineIsLoadedAfterStartUp) {
  velmora::testing::TemporaryFolder folder;
  MainWindowOptions options;
  options.folder = folder.path();
  options.dialogs = DialogMode::AnswerAtOnce;
  options.most_table_entries = 1 << 16;
  options.physical_memory_mib = 512;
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

}  // namespace
}  // namespace velmora::ui
