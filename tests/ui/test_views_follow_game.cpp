// Every view of the main window shows the game session's state after each
// action a user takes: a table of actions, each followed by a look at the
// board, the moves grid, the information panel, the forecast, the clocks,
// the games statistics of the position and the games browser's list.
// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"

#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "control/clock_control.h"
#include "control/controller_tick.h"
#include "control/game_score.h"
#include "control/game_session.h"
#include "gamesdb/games_db.h"
#include "gamesdb/position_statistics.h"
#include "records/notation.h"
#include "records/moves_grid.h"
#include "support/build_paths.h"
#include "support/temporary_folder.h"
#include "ui/board_widget.h"
#include "ui/clocks_panel.h"
#include "ui/forecast_panel.h"
#include "ui/games_browser_models.h"
#include "ui/games_browser_window.h"
#include "ui/moves_grid.h"
#include "ui/position_statistics_panel.h"
#include "ui/event_waiting.h"
#include "ui/test_window_options.h"

namespace velmora::ui {
namespace {

using velmora::testing::TemporaryFolder;


// The first game of a collection, as a file of its own: a finished game.
constexpr const char* kFinishedGame =
    "[Event \"Test\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n"
    "1. c3-d4 f6-g5 2. b2-c3 g5-h4 3. c3-b4 g7-f6 4. d4-c5 b6xd4 5. e3xc5 1-0\n";

struct Desk {
  explicit Desk(const std::filesystem::path& folder) : folder(folder) {
    MainWindowOptions options = TestWindowOptions(folder);
    window = std::make_unique<MainWindow>(options);
    window->StartUp();
    window->show();
    window->resize(1000, 720);
  }
  ~Desk() {
    if (!window->shut_down()) window->close();
  }

  GameSession& session() { return *window->session(); }
  void Trigger(const char* name) {
    QAction* action = window->findChild<QAction*>(name);
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }
  bool Idle() {
    const ControllerFlags& flags = session().flags;
    return !flags.engine_thinking && !flags.engine_to_move && !flags.tick_busy && !flags.req_new_game &&
           !flags.req_setup && !flags.req_load_game && !flags.req_undo && !flags.req_repeat && !flags.req_drop &&
           !window->board()->animating();
  }
  // Drags the piece of board square `from` to `to`.
  void Drag(int from, int to) {
    BoardWidget& board = *window->board();
    const QPoint start = board.DisplaySquareRect(session().DisplaySquareOf(from)).center();
    const QPoint end = board.DisplaySquareRect(session().DisplaySquareOf(to)).center();
    QTest::mousePress(&board, Qt::LeftButton, {}, start);
    QTest::mouseMove(&board, end);
    QTest::mouseRelease(&board, Qt::LeftButton, {}, end);
  }
  void PlayFirstLegalMove() {
    session().GenerateGameMoves();
    const Move& move = session().tables().record(kGamePly, 1);
    Drag(move.from(), move.to());
  }

  std::filesystem::path folder;
  std::unique_ptr<MainWindow> window;
};

// What each view shows against what the session holds. Returns the
// differences, one line each.
std::string DifferencesFromSession(Desk& desk) {
  GameSession& session = desk.session();
  MainWindow& window = *desk.window;
  std::string differences;
  const auto differ = [&](const std::string& view, const std::string& shown, const std::string& expected) {
    if (shown != expected) differences += view + ": shows \"" + shown + "\", the session \"" + expected + "\"\n";
  };

  // The board, as drawn.
  differ("board", position_to_fen(Position::FromSquares(window.board()->ShownSquares()), session.side_to_move()),
         position_to_fen(session.board(), session.side_to_move()));

  // The moves grid: its rows and the last half-move played selected.
  const GameRecord& record = session.record();
  MovesGrid& grid = *window.moves_grid();
  differ("moves rows", std::to_string(grid.model()->rowCount()), std::to_string(moves_grid_rows(record)));
  const MovesGridCell last = moves_grid_last_played(record);
  if (last.row >= 0) {
    differ("moves current", std::to_string(grid.currentIndex().row()) + "/" + std::to_string(grid.currentIndex().column()),
           std::to_string(last.row) + "/" + std::to_string(last.column));
  }

  // The information panel: material of the board and the game's score.
  ForecastPanel& panel = *window.forecast_panel();
  const InfoPanel info = board_info_panel(session);
  differ("material", panel.material_label()->text().toStdString(), info.material);
  differ("advancement", panel.advancement_label()->text().toStdString(), info.advancement);
  differ("score", panel.panel_score_label()->text().toStdString(), info.score);
  const bool decided = session.last_report && session.last_report->forecast.plies_filled() > 0;
  differ("decided move", panel.current_move_label()->text().toStdString(),
         decided ? session.last_report->forecast.moves.front().text : std::string());

  // The forecast: the session's assessment, and the same distance to a
  // proven end as the score.
  const bool forecast_shown = panel.forecast_label()->isVisibleTo(&window);
  differ("forecast", forecast_shown ? panel.forecast_label()->text().toStdString() : std::string(),
         session.display.forecast_label_shown ? session.display.forecast_label : std::string());
  const GameScore score = game_score(session);
  if (score.moves_to_end >= 0 && !session.display.forecast_label.empty() &&
      session.display.forecast_label.find(std::to_string(score.moves_to_end)) == std::string::npos)
    differences += "forecast \"" + session.display.forecast_label + "\" against " +
                   std::to_string(score.moves_to_end) + " moves to the end\n";

  // The clocks: one tick shows the counters; standing clocks stay.
  ClockTick(session);
  ClocksPanel& clocks = *window.clocks_panel();
  for (const int side : {kWhite, kBlack}) {
    const std::int64_t remaining = session.clocks.RemainingOf(side);
    const ClockFace face = clock_face(remaining + 900, side == kWhite ? remaining + 900 <= 0 : remaining < 0);
    differ(side == kWhite ? "white clock" : "black clock", clocks.Shown(side).toStdString(),
           face.hours + ":" + face.minutes + ":" + face.seconds);
  }

  // The games statistics of the board position.
  GamesDb& db = window.program().games_db();
  if (db.games_count() > 0 && session.settings.games_db) {
    WorkerTables& tables = session.tables();
    const PositionGamesStatistics expected =
        count_position_games(db, session.board(), session.side_to_move(), tables, session.play.notation);
    session.GenerateGameMoves();  // the count lent the game ply's neighbours
    const PositionGamesStatistics& shown = window.position_statistics()->shown();
    differ("games statistics", std::to_string(shown.position.counts.occurrences) + " games, " +
                                   std::to_string(shown.moves.size()) + " moves",
           std::to_string(expected.position.counts.occurrences) + " games, " + std::to_string(expected.moves.size()) +
               " moves");
  }

  // The games browser's list, raised by Ctrl+1, is the list its Refresh
  // button gives: the games of the board as it stands.
  if (db.games_count() > 0) {
    desk.Trigger("dbpdnload2");
    GamesBrowserWindow& browser = *window.GamesBrowser();
    const std::string raised = browser.total_label()->text().toStdString() + " " +
                               std::to_string(browser.list_model().rowCount());
    browser.findChild<QPushButton*>("BitBtn1")->click();
    differ("browser list", raised,
           browser.total_label()->text().toStdString() + " " + std::to_string(browser.list_model().rowCount()));
  }
  return differences;
}

struct Action {
  const char* name;
  std::function<void(Desk&)> run;
  // A game read or pasted starts with fresh clocks that stand.
  bool fresh_clocks = false;
};

TEST(ViewsFollowTheGame, EveryViewShowsTheSessionAfterEachAction) {
  TemporaryFolder home;
  Desk desk(home.path());
  desk.Trigger("QUARNELYou2");  // Player - Player: the engine moves only when asked to
  desk.session().time.game_clock_mode = false;
  desk.session().time.time_for_move_ms = desk.session().time.per_move_setting_ms = 60;
  desk.Trigger("easy");
  ASSERT_TRUE(WaitFor([&] { return desk.Idle(); }));
  const std::filesystem::path game_file = home / "finished.pdn";
  std::ofstream(game_file) << kFinishedGame;
  const std::filesystem::path collection = std::filesystem::path(velmora::testing::TestDataFolder()) / "pdn/mrcd2006.pdn";

  const Action actions[] = {
      {"new game", [](Desk& d) { d.Trigger("Newgame"); }},
      {"import PDN", [&](Desk& d) { LoadRequest(d.session(), collection, false); }, true},
      {"move", [](Desk& d) { d.PlayFirstLegalMove(); }},
      {"undo", [](Desk& d) { d.Trigger("Undo"); }},
      {"redo", [](Desk& d) { d.Trigger("Rep"); }},
      {"engine move",
       [](Desk& d) {
         // Computer - Player with White to move: the engine plays at once.
         d.Trigger("Newgame");
         ASSERT_TRUE(WaitFor([&] { return d.Idle(); }));
         d.Trigger("QUARNELYou3");
         ASSERT_TRUE(WaitFor([&] { return d.session().record().noxoda > 0 || d.session().side_to_move() == kBlack; }));
         ASSERT_TRUE(WaitFor([&] { return d.Idle(); }));
         d.Trigger("QUARNELYou2");
       }},
      {"load game", [&](Desk& d) { LoadRequest(d.session(), game_file, false); }, true},
      {"paste FEN",
       [](Desk& d) {
         Position position = Position::Empty();
         position[10] = kWhiteMan;  // c3, which takes d4 and ends the game
         position[14] = kBlackMan;
         position[30] = kBlackMan;
         QApplication::clipboard()->setText(QString::fromStdString(position_to_fen(position, kWhite)));
         d.Trigger("Paste_game");
       },
       true},
      {"game end",
       [](Desk& d) {
         // Back to one black man, then c3xe5 takes the last piece.
         Position position = Position::Empty();
         position[10] = kWhiteMan;
         position[14] = kBlackMan;
         QApplication::clipboard()->setText(QString::fromStdString(position_to_fen(position, kWhite)));
         d.Trigger("Paste_game");
         ASSERT_TRUE(WaitFor([&] { return d.Idle(); }));
         d.Drag(10, 19);
         ASSERT_TRUE(WaitFor([&] { return d.session().flags.game_over; }));
       }},
      {"set-up and Go",
       [](Desk& d) {
         d.Trigger("setup");
         ASSERT_TRUE(WaitFor([&] { return d.session().display.setup_panel_shown; }));
         d.window->findChild<QPushButton*>("go")->click();
       }},
  };

  for (const Action& action : actions) {
    SCOPED_TRACE(action.name);
    action.run(desk);
    ASSERT_TRUE(WaitFor([&] { return desk.Idle(); })) << action.name;
    QApplication::processEvents();
    if (action.fresh_clocks) {
      const GameSession& session = desk.session();
      EXPECT_FALSE(session.flags.clock_running) << action.name;
      EXPECT_EQ(session.clocks.white_remaining, session.time.active_first_period_ms) << action.name;
      EXPECT_EQ(session.clocks.black_remaining, session.time.active_first_period_ms) << action.name;
    }
    EXPECT_EQ(DifferencesFromSession(desk), "") << "after " << action.name;
  }
}

}  // namespace
}  // namespace velmora::ui
