// The desktop program as a user meets it: start-up and shut-down in a
// program folder, a second instance, a game played with the mouse, typed
// moves, undo while the engine thinks, the language and the menu states
// kept between runs.
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>

#include "control/game_session.h"
#include "records/notation.h"
#include "shell/protocol_log.h"
#include "support/temporary_folder.h"
#include "ui/board_widget.h"
#include "ui/move_input_field.h"
#include "ui/moves_grid.h"
#include "ui/shutdown_signal_notifier.h"
#include "ui/event_waiting.h"
#include "ui/test_window_options.h"

namespace velmora::ui {
namespace {

using testing::ReadFile;
using testing::TemporaryFolder;

// A main window on a program folder, started and answered without
// dialogs; `terminated` records the end of a start that cannot go on.
struct Desk {
  explicit Desk(const std::filesystem::path& folder) {
    MainWindowOptions options = TestWindowOptions(folder);
    options.terminate = [this] { terminated = true; };
    window = std::make_unique<MainWindow>(options);
    window->StartUp();
  }
  ~Desk() {
    if (window && !window->shut_down()) window->close();
  }

  GameSession& session() { return *window->session(); }
  QAction* Action(const char* name) { return window->findChild<QAction*>(name); }
  void Trigger(const char* name) {
    QAction* action = Action(name);
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }
  // The engine thinks `ms` a move, at the easy level.
  void QuickEngine(int ms) {
    session().time.game_clock_mode = false;
    session().time.time_for_move_ms = session().time.per_move_setting_ms = ms;
    Trigger("easy");
  }
  bool HumanToMove() {
    const ControllerFlags& flags = session().flags;
    return human_plays(flags.mode, session().side_to_move()) && !flags.engine_to_move &&
           !(flags.engine_thinking && !flags.pondering_now) && !flags.req_drop && !flags.game_over;
  }

  std::unique_ptr<MainWindow> window;
  bool terminated = false;
};

// The centre of a display square on the board widget.
QPoint CentreOf(BoardWidget& board, int display_square) {
  return board.DisplaySquareRect(display_square).center();
}

// Squares here and in ClickMove are display squares, so board squares must first go through
// DisplaySquareOf, as FirstLegalMove does.
void DragMove(BoardWidget& board, int from, int to) {
  QTest::mousePress(&board, Qt::LeftButton, {}, CentreOf(board, from));
  QTest::mouseMove(&board, CentreOf(board, to));
  QTest::mouseRelease(&board, Qt::LeftButton, {}, CentreOf(board, to));
}

void ClickMove(BoardWidget& board, int from, int to) {
  QTest::mouseClick(&board, Qt::LeftButton, {}, CentreOf(board, from));
  QTest::mouseClick(&board, Qt::LeftButton, {}, CentreOf(board, to));
}

// The first legal move of the side to move, as display squares.
std::pair<int, int> FirstLegalMove(GameSession& session) {
  // The moves must be generated first, because the record read next is the first entry of that
  // list. The position must have at least one legal move.
  session.GenerateGameMoves();
  const Move& move = session.tables().record(kGamePly, 1);
  return {session.DisplaySquareOf(move.from()), session.DisplaySquareOf(move.to())};
}

TEST(MainWindowLife, StartUpTakesTheFolderAndCloseLeavesSettingsAndProtocol) {
  TemporaryFolder home;
  {
    // The inner scope destroys the Desk before the files it leaves behind are examined.
    Desk desk(home.path());
    desk.window->show();  // a shown window is taken apart with the game it shows
    EXPECT_TRUE(std::filesystem::exists(home / std::string(kProtocolLockName)));
    const std::string protocol = ReadFile(home / std::string(kProtocolFileName));
    EXPECT_NE(protocol.find("Version 6.55.0.14"), std::string::npos) << protocol;
    // The cumulative protocol is absent while the program runs. It appears with the shut-down, and
    // the version line seen in the running protocol is then found in it.
    EXPECT_FALSE(std::filesystem::exists(home / std::string(kCumulativeProtocolName)));
    desk.window->close();
    EXPECT_TRUE(desk.window->shut_down());
  }
  EXPECT_TRUE(std::filesystem::exists(home / "Velmora.ini"));
  EXPECT_TRUE(std::filesystem::exists(home / "Velmora_main.ini"));
  EXPECT_NE(ReadFile(home / std::string(kCumulativeProtocolName)).find("Version 6.55.0.14"), std::string::npos);
}

// An endgame file that is there but cannot be used is named in the
// protocol and in the About window.
TEST(MainWindowLife, AboutAndProtocolNameAnEndgameFileNotUsed) {
  TemporaryFolder home;
  testing::WriteFile(home / "Velmo_e8f.vdb", "");
  Desk desk(home.path());
  EXPECT_NE(ReadFile(home / std::string(kProtocolFileName)).find(" ERROR open_end_db not used file=Velmo_e8f.vdb reason=empty"),
            std::string::npos);
  desk.Trigger("About");
  const std::vector<std::string>& shown = desk.window->adapter().shown_messages();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find("Velmo_e8f.vdb not used: empty (size 0)"), std::string::npos) << shown.back();
}

TEST(MainWindowLife, ASecondInstanceInTheSameFolderStopsWithError3314) {
  TemporaryFolder home;
  Desk first(home.path());
  const std::string protocol_before = ReadFile(home / std::string(kProtocolFileName));
  const std::string settings_before = ReadFile(home / "Velmora.ini");
  {
    Desk second(home.path());
    ASSERT_TRUE(WaitFor([&] { return second.terminated; }));
    const std::vector<std::string>& shown = second.window->adapter().shown_messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().find("ERROR 3314  The program cannot be run twice in the same folder"), std::string::npos);
  }
  EXPECT_EQ(ReadFile(home / std::string(kProtocolFileName)), protocol_before);
  EXPECT_EQ(ReadFile(home / "Velmora.ini"), settings_before);
  EXPECT_FALSE(std::filesystem::exists(home / std::string(kCumulativeProtocolName)));
  EXPECT_FALSE(first.window->shut_down());
}

TEST(MainWindowLife, SigtermRunsTheOrderlyShutDown) {
  TemporaryFolder home;
  {
    Desk desk(home.path());
    ShutdownSignalNotifier termination;
    ASSERT_TRUE(termination.installed());
    QObject::connect(&termination, &ShutdownSignalNotifier::shutdownRequested, desk.window.get(),
                     [&desk] { desk.window->ShutDownQuietly(); });
    std::raise(SIGTERM);
    ASSERT_TRUE(WaitFor([&] { return desk.window->shut_down(); }));
  }
  EXPECT_TRUE(std::filesystem::exists(home / "Velmora.ini"));
  EXPECT_TRUE(std::filesystem::exists(home / std::string(kCumulativeProtocolName)));
}

TEST(MainWindowPlay, AWholeGameAgainstTheEngineWithTheMouse) {
  TemporaryFolder home;
  Desk desk(home.path());
  desk.Trigger("QUARNELYou4");  // Player - Computer
  desk.QuickEngine(40);
  BoardWidget& board = *desk.window->board();
  desk.window->resize(900, 700);
  // Few pieces, so that the game ends within a few moves: White's lone
  // man against three black kings.
  Position position = Position::Empty();
  position[6] = kWhiteMan;
  position[29] = position[30] = position[31] = kBlackKing;
  QApplication::clipboard()->setText(QString::fromStdString(position_to_fen(position, kWhite)));
  desk.Trigger("Paste_game");
  ASSERT_EQ(desk.session().board()[6], kWhiteMan);
  int human_moves = 0;
  while (!desk.session().flags.game_over && human_moves < 40) {
    ASSERT_TRUE(WaitFor([&] { return desk.HumanToMove() || desk.session().flags.game_over; }));
    if (desk.session().flags.game_over) break;
    const auto [from, to] = FirstLegalMove(desk.session());
    // Drags and click-click moves take turns.
    if (human_moves % 2 == 0) DragMove(board, from, to); else ClickMove(board, from, to);
    const int moves_before = desk.session().record().npxoda;
    const int side_before = desk.session().side_to_move();
    ASSERT_TRUE(WaitFor([&] {
      return desk.session().record().npxoda != moves_before || desk.session().side_to_move() != side_before ||
             desk.session().flags.game_over;
    })) << "the move " << from << "-" << to << " was not played";
    ++human_moves;
  }
  EXPECT_TRUE(desk.session().flags.game_over);
  const std::vector<std::string>& shown = desk.window->adapter().shown_messages();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find("Black has won !!!"), std::string::npos) << shown.back();
  // The moves grid shows the game's moves.
  EXPECT_GE(desk.window->moves_grid()->model()->rowCount(), 1);
}

TEST(MainWindowPlay, AClickedPieceStaysPickedUpUntilTheSecondClick) {
  TemporaryFolder home;
  Desk desk(home.path());
  desk.Trigger("QUARNELYou2");  // Player - Player: nothing answers the move
  ASSERT_TRUE(WaitFor([&] { return desk.session().flags.player_player(); }));
  desk.window->show();
  BoardWidget& board = *desk.window->board();
  // c3 has two moves: the click picks it up and waits for the second.
  const int from = desk.session().DisplaySquareOf(square_from_text("c3"));
  const int to = desk.session().DisplaySquareOf(square_from_text("d4"));
  QTest::mouseClick(&board, Qt::LeftButton, {}, CentreOf(board, from));
  ASSERT_EQ(board.picked_up(), from);
  // A second and more of the window's redraws (four a second) leave it marked.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 700) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(board.picked_up(), from);
  QTest::mouseClick(&board, Qt::LeftButton, {}, CentreOf(board, to));
  ASSERT_TRUE(WaitFor([&] { return desk.session().side_to_move() == kBlack; }));
  EXPECT_EQ(board.picked_up(), 0);

  // A change of the game puts a picked-up piece back.
  const int black = desk.session().DisplaySquareOf(square_from_text("f6"));  // f6-e5 or f6-g5
  QTest::mouseClick(&board, Qt::LeftButton, {}, CentreOf(board, black));
  ASSERT_EQ(board.picked_up(), black);
  desk.Trigger("Newgame");
  EXPECT_TRUE(WaitFor([&] { return board.picked_up() == 0; }));
}

TEST(MainWindowPlay, AMoveTypedIntoTheMoveField) {
  TemporaryFolder home;
  Desk desk(home.path());
  desk.Trigger("QUARNELYou2");  // Player - Player: nothing answers the move
  ASSERT_TRUE(WaitFor([&] { return desk.session().flags.player_player(); }));
  desk.Trigger("hand_input");
  QLineEdit& field = *desk.window->move_field();
  ASSERT_TRUE(field.isVisible() || !desk.window->isVisible());
  const Notation notation = desk.session().play.notation;
  const std::string typed = square_text(square_from_text("c3"), notation) + "-" +
                            square_text(square_from_text("d4"), notation) + (notation == Notation::Numeric ? "." : "");
  field.setFocus();
  QTest::keyClicks(&field, QString::fromStdString(typed));
  EXPECT_EQ(desk.session().board()[square_from_text("d4")], kWhiteMan);
  EXPECT_EQ(desk.session().board()[square_from_text("c3")], kEmpty);
  EXPECT_EQ(desk.session().side_to_move(), kBlack);
  EXPECT_TRUE(field.text().isEmpty());
}

TEST(MainWindowPlay, UndoWhileTheEngineThinksTakesTheHumanMoveBack) {
  TemporaryFolder home;
  Desk desk(home.path());
  desk.Trigger("QUARNELYou4");
  desk.QuickEngine(6000);  // the engine would think long
  desk.Trigger("hard");
  ASSERT_TRUE(WaitFor([&] { return desk.HumanToMove(); }));
  const Position start = desk.session().board();
  const auto [from, to] = FirstLegalMove(desk.session());
  DragMove(*desk.window->board(), from, to);
  // Undo is given from inside the engine's search, as a click would be.
  bool undone_while_thinking = false;
  QTimer undo_soon;
  undo_soon.setInterval(50);
  QObject::connect(&undo_soon, &QTimer::timeout, [&] {
    if (!desk.session().flags.engine_thinking || undone_while_thinking) return;
    // The item is enabled as soon as the human's move is in.
    EXPECT_TRUE(desk.Action("Undo")->isEnabled());
    undone_while_thinking = true;
    desk.Trigger("Undo");
  });
  undo_soon.start();
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(WaitFor([&] { return undone_while_thinking && !desk.session().flags.engine_thinking &&
                                        desk.session().side_to_move() == kWhite && desk.HumanToMove(); },
                           10000));
  EXPECT_LT(clock.elapsed(), 5000);  // the search did not run its course
  EXPECT_TRUE(desk.session().board().SameSquares(start));
  EXPECT_EQ(desk.session().record().npxoda, 1);
}

TEST(MainWindowLife, ClosingWhileTheEngineThinksEndsTheSearchThenShutsDown) {
  TemporaryFolder home;
  {
    Desk desk(home.path());
    desk.window->show();
    desk.Trigger("QUARNELYou3");  // Computer - Player: the engine opens
    desk.QuickEngine(6000);
    desk.Trigger("hard");
    bool closed_while_thinking = false;
    QTimer close_soon;
    close_soon.setInterval(50);
    QObject::connect(&close_soon, &QTimer::timeout, [&] {
      if (!desk.session().flags.engine_thinking || closed_while_thinking) return;
      closed_while_thinking = true;
      desk.window->close();
    });
    close_soon.start();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(WaitFor([&] { return desk.window->shut_down(); }, 10000));
    EXPECT_TRUE(closed_while_thinking);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(desk.window->isVisible());
  }
  EXPECT_TRUE(std::filesystem::exists(home / "Velmora.ini"));
  EXPECT_TRUE(std::filesystem::exists(home / std::string(kCumulativeProtocolName)));
}

TEST(MainWindowMenus, RussianRelabelsTheMenus) {
  TemporaryFolder home;
  Desk desk(home.path());
  QAction* new_game = desk.Action("Newgame");
  ASSERT_NE(new_game, nullptr);
  EXPECT_TRUE(new_game->text().startsWith("&New game"));
  desk.Trigger("Russian");
  // The expected caption comes from the program's own text table. Only the start of the action's
  // text is compared, so anything the menu adds after the caption does not matter.
  const QString russian = QString::fromUtf8(std::string(Text(BaseOf(320), Language::Russian)).c_str()).trimmed();
  EXPECT_TRUE(new_game->text().startsWith(russian)) << new_game->text().toStdString();
  // Guards the check above: if the table returned the English caption for Russian, the comparison
  // would pass without any change of language.
  EXPECT_NE(russian, "&New game");
  const QString game_menu = QString::fromUtf8(std::string(Text(BaseOf(315), Language::Russian)).c_str()).trimmed();
  bool found = false;
  // The menu bar is searched as a whole, so the test does not depend on the position of the game
  // menu.
  for (QAction* menu : desk.window->menuBar()->actions()) found = found || menu->text() == game_menu;
  EXPECT_TRUE(found);
  EXPECT_TRUE(desk.Action("Russian")->isChecked());
  EXPECT_FALSE(desk.Action("English")->isChecked());
}

TEST(MainWindowMenus, MenuStatesWrittenAtExitAreReadAtTheNextStart) {
  TemporaryFolder home;
  // Items whose check marks change from their defaults.
  const char* const changed[] = {"QUARNELYou2", "easy", "analitic", "French", "Autocapture", "Rotated", "Toolbar",
                                 "no3", "hand_input", "Ins_del", "details", "forecast", "moves_history",
                                 "Selfteaching", "endgamesDB"};
  std::map<std::string, bool> states;
  {
    Desk desk(home.path());
    for (const char* name : changed) desk.Trigger(name);
    ASSERT_TRUE(WaitFor([&] { return desk.session().flags.player_player(); }));
    for (QAction* action : desk.window->findChildren<QAction*>())
      if (action->isCheckable() && !action->objectName().isEmpty())
        states[action->objectName().toStdString()] = action->isChecked();
    desk.window->close();
  }
  Desk again(home.path());
  for (const auto& [name, checked] : states) {
    QAction* action = again.Action(name.c_str());
    ASSERT_NE(action, nullptr) << name;
    EXPECT_EQ(action->isChecked(), checked) << name;
  }
  EXPECT_TRUE(states.at("QUARNELYou2"));
  EXPECT_TRUE(states.at("French"));
  EXPECT_FALSE(states.at("Rotated"));
}

}  // namespace
}  // namespace velmora::ui
