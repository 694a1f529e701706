// The study searches in the main window: the keys do nothing without an
// endgame database of four pieces or more; with one, a search runs with
// its counters shown until Escape stops it, and the game is left as it was.
// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "control/game_session.h"
#include "endgame/open_end_db.h"
#include "endgame/placements.h"
#include "support/endgame_file_writers.h"
#include "support/temporary_folder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/main_window.h"
#include "ui/test_window_options.h"

namespace velmora::ui {
namespace {

using testing::TemporaryFolder;

std::unique_ptr<MainWindow> StartWindow(const std::filesystem::path& folder) {
  MainWindowOptions options = TestWindowOptions(folder);
  auto window = std::make_unique<MainWindow>(options);
  window->StartUp();
  return window;
}

std::string ProtocolAfterClosing(std::unique_ptr<MainWindow>& window, const std::filesystem::path& folder) {
  window->close();
  window.reset();
  return testing::ReadFile(folder / "protocol.vmr") + testing::ReadFile(folder / "protocol.all");
}

const char* const kDrawSearchTitle = " Поиск цепочек одновариантных ходов, ведущих к ничьей";

TEST(StudyTools, KeysDoNothingWithoutALargeEnoughDatabase) {
  TemporaryFolder folder;
  auto window = StartWindow(folder.path());
  ASSERT_NE(window->session(), nullptr);
  for (const char* name : {"study_win_chains", "study_draw_chains", "study_branching"}) {
    QAction* item = window->findChild<QAction*>(name);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_FALSE(item->isEnabled()) << name;
  }
  EXPECT_TRUE(window->findChild<QAction*>("autoplay_debuts")->isEnabled());
  QTest::keyClick(window.get(), Qt::Key_F2, Qt::ControlModifier);
  // Ctrl+F4 asks for the lines file; cancelled, nothing happens.
  QTest::keyClick(window.get(), Qt::Key_F4, Qt::ControlModifier);
  const std::string protocol = ProtocolAfterClosing(window, folder.path());
  EXPECT_EQ(protocol.find(kDrawSearchTitle), std::string::npos);
  EXPECT_EQ(protocol.find("autopay_debutes"), std::string::npos);
}

TEST(StudyTools, SearchRunsWithItsCountersUntilEscape) {
  TemporaryFolder folder;
  // Every class of up to four pieces, every position drawn.
  const ClassLayout layout = LayOutClasses(StoredClassesUpTo(4));
  testing::WriteFlatFile(folder / kFlatFileName, layout.table, testing::LogicalBlocks(layout.blocks), 3);
  auto window = StartWindow(folder.path());
  ASSERT_NE(window->session(), nullptr);
  QAction* draw_chains = window->findChild<QAction*>("study_draw_chains");
  ASSERT_TRUE(draw_chains->isEnabled());
  const Position board_before = window->session()->board();

  auto* tried = window->findChild<QLabel*>("sh_Label3");
  bool counted_while_running = false;
  QTimer::singleShot(300, window.get(), [&] {
    counted_while_running = !tried->isHidden() && tried->text().toLongLong() > 0 && !draw_chains->isEnabled();
    QTest::keyClick(window.get(), Qt::Key_Escape);
  });
  QTest::keyClick(window.get(), Qt::Key_F2, Qt::ControlModifier);  // returns once stopped

  EXPECT_TRUE(counted_while_running);
  EXPECT_TRUE(tried->isHidden());
  EXPECT_TRUE(draw_chains->isEnabled());
  EXPECT_TRUE(window->session()->board().SameSquares(board_before));
  const std::string protocol = ProtocolAfterClosing(window, folder.path());
  EXPECT_NE(protocol.find(kDrawSearchTitle), std::string::npos);
}

}  // namespace
}  // namespace velmora::ui
