// The endgame databases the program computes for itself, as a user meets
// them: the offer at the first start of an empty folder, the files it
// computes while the program plays, Stop, and the larger run of Options.
// The core's headers come before Qt's (Qt's `slots` keyword macro).
#include "endgame/open_end_db.h"
#include "shell/program.h"
#include "shell/protocol_log.h"
#include "ui/endgame_preparation_window.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "control/game_session.h"
#include "support/temporary_folder.h"
#include "ui/main_window.h"
#include "ui/event_waiting.h"
#include "ui/test_window_options.h"

namespace velmora::ui {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;


// A main window on a folder as the installed program starts it, with the
// offer on; `pieces` is what the offer computes.
struct OfferedDesk {
  OfferedDesk(const fs::path& folder, int pieces) {
    MainWindowOptions options = TestWindowOptions(folder);
    options.offer_endgame_databases = true;
    options.offer_pieces = pieces;
    options.preparation_threads = 2;
    window = std::make_unique<MainWindow>(options);
    window->StartUp();
    QApplication::processEvents();  // the offer comes once start-up is done
  }
  ~OfferedDesk() {
    if (!window->shut_down()) window->close();
  }
  EndgamePreparationWindow* Offer() const { return window->endgame_preparation(); }
  QPushButton* Button(const char* name) const { return Offer()->findChild<QPushButton*>(name); }
  QString Status() const { return Offer()->findChild<QLabel*>("status")->text(); }

  std::unique_ptr<MainWindow> window;
};

std::vector<std::string> PartFiles(const fs::path& folder) {
  std::vector<std::string> parts;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".part") parts.push_back(entry.path().filename().string());
  return parts;
}

TEST(EndgamePreparation, TheFirstStartComputesBothVariantsWhileTheProgramPlaysAndPutsThemInUse) {
  TemporaryFolder home;
  OfferedDesk desk(home.path(), 3);
  ASSERT_NE(desk.Offer(), nullptr);
  EXPECT_TRUE(desk.Offer()->isVisible());
  EXPECT_FALSE(desk.window->program().startup_report().endgame_databases_found);
  // The note says what they give, the cost is shown before anything runs.
  EXPECT_TRUE(desk.Offer()->findChild<QLabel*>("note")->text().contains("five pieces"));
  EXPECT_TRUE(desk.Offer()->findChild<QLabel*>("cost")->text().contains(" MB"));

  QTest::mouseClick(desk.Button("compute"), Qt::LeftButton);
  EXPECT_FALSE(desk.Button("compute")->isEnabled());
  EXPECT_TRUE(desk.Button("stop")->isEnabled());
  // The window stays responsive meanwhile: the game is still there to play.
  EXPECT_NE(desk.window->session(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return !desk.Offer()->running() && desk.Status().contains("ready"); }, 60000))
      << desk.Status().toStdString();
  EXPECT_EQ(desk.Offer()->findChild<QProgressBar*>("progress")->value(),
            desk.Offer()->findChild<QProgressBar*>("progress")->maximum());

  for (const char* file : {kFlatFileName, kDistanceFileName, kFlatGiveawayFileName, kDistanceGiveawayFileName})
    EXPECT_TRUE(fs::exists(home / file)) << file;
  EXPECT_TRUE(PartFiles(home.path()).empty());
  // The running program opens the new files once its engine is idle.
  ASSERT_TRUE(WaitFor([&] { return desk.window->program().startup_report().endgame_databases_found; }, 5000));
  const std::string protocol = testing::ReadFile(home / std::string(kProtocolFileName));
  EXPECT_NE(protocol.find(" compute endgame databases from user! pieces=3 threads=2"), std::string::npos);
  EXPECT_NE(protocol.find(" endgame databases computed ok=1 stopped=0 variants=2"), std::string::npos) << protocol;
}

TEST(EndgamePreparation, StopEndsTheRunAndLeavesNoHalfWrittenFile) {
  TemporaryFolder home;
  OfferedDesk desk(home.path(), 5);
  ASSERT_NE(desk.Offer(), nullptr);
  QTest::mouseClick(desk.Button("compute"), Qt::LeftButton);
  auto* progress = desk.Offer()->findChild<QProgressBar*>("progress");
  // Midway: once the first classes are solved.
  ASSERT_TRUE(WaitFor([&] { return progress->value() > 0; }, 30000));
  QTest::mouseClick(desk.Button("stop"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return !desk.Offer()->running(); }, 60000));
  ASSERT_TRUE(WaitFor([&] { return desk.Status().contains("Stopped"); }, 5000)) << desk.Status().toStdString();

  EXPECT_TRUE(PartFiles(home.path()).empty());
  // The variant being computed has no file at all.
  EXPECT_FALSE(fs::exists(home / kFlatFileName));
  EXPECT_FALSE(fs::exists(home / kDistanceFileName));
  EXPECT_FALSE(fs::exists(home / kFlatGiveawayFileName));
  // It can be started again.
  EXPECT_TRUE(desk.Button("compute")->isEnabled());
}

TEST(EndgamePreparation, OnlyTheFirstStartOfAnEmptyFolderOffersAndOptionsOffersSixPieces) {
  TemporaryFolder used;
  std::ofstream(used / "Velmora.ini") << "[Regional]\nLanguage=English\n";
  {
    OfferedDesk desk(used.path(), 3);
    EXPECT_EQ(desk.Offer(), nullptr);  // not its first start
    QAction* item = desk.window->findChild<QAction*>("compute_endgames");
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_NE(desk.Offer(), nullptr);
    EXPECT_EQ(desk.Offer()->plan().jobs.size(), 2u);
    EXPECT_EQ(desk.Offer()->plan().jobs[0].max_pieces, 6);
    EXPECT_TRUE(desk.Offer()->findChild<QLabel*>("cost")->text().contains("GB"));
    EXPECT_FALSE(desk.Offer()->running());  // nothing starts before Compute
  }
  TemporaryFolder with_databases;
  std::ofstream(with_databases / kFlatFileName) << "";
  OfferedDesk desk(with_databases.path(), 3);
  EXPECT_EQ(desk.Offer(), nullptr);
}

}  // namespace
}  // namespace velmora::ui
