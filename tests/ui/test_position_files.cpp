// "Save position" and "Load position" in the main window.
#include "ui/position_files.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "control/controller_tick.h"
#include "control/game_session.h"
#include "records/notation.h"
#include "records/position_file.h"
#include "modal_helpers.h"
#include "support/temporary_folder.h"
#include "ui/main_window.h"
#include "ui/event_waiting.h"
#include "ui/test_window_options.h"

namespace velmora::ui {
namespace {

using velmora::testing::ReadFile;
using velmora::testing::TemporaryFolder;
using velmora::ui::testing::WhenModalShown;

struct PositionDesk {
  explicit PositionDesk(const std::filesystem::path& folder) {
    MainWindowOptions options = TestWindowOptions(folder);
    window = std::make_unique<MainWindow>(options);
    window->StartUp();
  }
  ~PositionDesk() {
    if (!window->shut_down()) window->close();
  }
  GameSession& session() { return *window->session(); }
  std::unique_ptr<MainWindow> window;
};

// Keeps only the squares; the side to move in the text is dropped, so tests set or check it
// separately.
Position FromFen(const char* fen) { return fen_to_position(fen).position; }

TEST(PositionFilesWindow, TheFileMenuOffersSaveAndLoadPosition) {
  TemporaryFolder home;
  PositionDesk desk(home.path());
  for (const char* name : {"Open1", "Save1"}) {
    QAction* action = desk.window->findChild<QAction*>(name);
    ASSERT_NE(action, nullptr) << name;
    action->trigger();  // the dialog is cancelled at once: nothing changes
  }
  EXPECT_FALSE(desk.session().flags.setup_mode);
  EXPECT_EQ(desk.window->findChild<QAction*>("Open1")->text(), "&Load position...");
}

TEST(PositionFilesWindow, ASavedPositionLoadsIntoTheSetUpPanel) {
  TemporaryFolder home;
  PositionDesk desk(home.path());
  GameSession& session = desk.session();
  PositionFiles files(home.path(), session.protocol);
  const Position position = FromFen("B:W21,K29:B9,10");
  session.board() = position;
  session.SetSideToMove(kBlack);
  const pictures::SavedPosition saved = files.SaveAs(session, home / "study", 1);
  ASSERT_TRUE(saved.saved) << saved.error;
  EXPECT_EQ(saved.file, home / "study.vpo");

  session.board() = Position::Initial();
  session.SetSideToMove(kWhite);
  LoadRequest(session, saved.file, true);
  ASSERT_TRUE(WaitFor([&] { return session.display.setup_panel_shown; }));
  EXPECT_TRUE(session.board().SameSquares(position));
  EXPECT_EQ(session.side_to_move(), kBlack);
  EXPECT_FALSE(session.display.whites_begin);
}

TEST(PositionFilesWindow, APngPictureAlsoGoesToTheClipboard) {
  TemporaryFolder home;
  PositionDesk desk(home.path());
  PositionFiles files(home.path(), desk.session().protocol);
  // Emptied first, so that an image found afterwards must come from SaveAs.
  QGuiApplication::clipboard()->clear();
  const pictures::SavedPosition saved = files.SaveAs(desk.session(), home / "board.png", 3);
  ASSERT_TRUE(saved.saved) << saved.error;
  // A PNG file begins with one non-text byte followed by the letters "PNG", hence the offset of 1.
  EXPECT_EQ(ReadFile(home / "board.png").substr(1, 3), "PNG");
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(220, 218));

  const pictures::SavedPosition text = files.SaveAs(desk.session(), home / "board.png", 2);
  ASSERT_TRUE(text.saved) << text.error;
  // The chosen format outweighs the extension in the name: "board.png" saved with format 2 becomes
  // "board.txt". Number 8 is refused below.
  EXPECT_EQ(text.file, home / "board.txt");
  EXPECT_FALSE(files.SaveAs(desk.session(), home / "x", 8).saved);
}

TEST(PositionFilesWindow, TheLoadButtonLoadsAFileAndTheLabelUnderTheBoardSaysFromWhere) {
  TemporaryFolder home;
  PositionDesk desk(home.path());
  EXPECT_NE(desk.window->findChild<QToolButton*>("ToolButton_save_position"), nullptr);
  auto* button = desk.window->findChild<QToolButton*>("ToolButton_loadposition");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), "Load position...");

  // A name that would be markup if the label guessed rich text.
  const std::filesystem::path file = home / "<i>study.vpo";
  const Position position = FromFen("W:WK5,18:B23,K27");
  std::string error;
  ASSERT_TRUE(write_position_file(file, PositionFileRecord{.position = position}, error)) << error;

  desk.window->adapter().SetDialogMode(DialogMode::Modal);
  WhenModalShown([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) {
      modal->close();
      return;
    }
    dialog->selectFile(QString::fromStdString(file.string()));
    static_cast<QDialog*>(dialog)->accept();  // as the Open button does
  });
  button->click();
  desk.window->adapter().SetDialogMode(DialogMode::AnswerAtOnce);

  GameSession& session = desk.session();
  ASSERT_TRUE(WaitFor([&] { return session.display.setup_panel_shown; }));
  EXPECT_TRUE(session.board().SameSquares(position));
  auto* label = desk.window->findChild<QLabel*>("board_message");
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !label->text().isEmpty(); }));
  EXPECT_EQ(label->text().toStdString(), "Position has been loading from file\n" + file.string());
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

}  // namespace
}  // namespace velmora::ui
