// The main window's part of the games database: the menu items that open
// the browser and close the database, the "games_db" switch, the browser
// window itself and the statistics of the board position, which follow
// every move played.

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QTimer>

#include "control/clock_control.h"
#include "control/game_session.h"
#include "control/game_start.h"
#include "gamesdb/games_db.h"
#include "ui/analysis_commands.h"
#include "ui/games_browser_window.h"
#include "ui/main_window.h"
#include "ui/menu_texts.h"
#include "ui/position_statistics_panel.h"
#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

constexpr int kRetryAfterSearchMs = 100;

// The name serves as the first text and as the object name. Registering the action with `texts`
// lets a later Apply give it its caption in the current language. The menu owns the action, so
// callers may keep the plain pointer.
QAction* GamesDbItem(QMenu* menu, MenuTexts& texts, const char* name, CaptionText caption, bool checkable = false) {
  QAction* action = menu->addAction(QString::fromUtf8(name));
  action->setObjectName(QString::fromUtf8(name));
  action->setCheckable(checkable);
  texts.Add(action, caption);
  return action;
}

}  // namespace

void MainWindow::BuildGamesDbMenu(QMenu* menu) {
  MenuTexts& t = *texts_;
  menu->addSeparator();
  connect(GamesDbItem(menu, t, "dbpdnload2", {.english_entry = 2000, .key = "Ctrl+1"}), &QAction::triggered, this,
          &MainWindow::OpenGamesBrowser);
  connect(GamesDbItem(menu, t, "dbpdnexit", {2005}), &QAction::triggered, this,
          &MainWindow::CloseGamesDb);
  games_db_switch_ = GamesDbItem(menu, t, "games_db", {2010}, true);
  connect(games_db_switch_, &QAction::triggered, this, [this](bool on) {
    if (GameSession* game = session()) game->settings.games_db = on;
    RefreshGamesStatistics();
  });
}

void MainWindow::BuildGamesStatisticsDock() {
  GameSession& game = program_->session();
  // Its dock is made with the other panels' (BuildDocks).
  position_statistics_ = new PositionStatisticsPanel(program_->games_db(), game.texts, this);
}

GamesBrowserWindow* MainWindow::GamesBrowser() {
  if (games_browser_ != nullptr) return games_browser_;
  GameSession& game = program_->session();
  GamesBrowserContext context{
      program_->games_db(), game.record(), game.tables(), game.texts, game.protocol, game.window,
      [this] {
        const GameSession& s = program_->session();
        BoardOnScreen board{s.board(), s.side_to_move(), s.record().npxoda};
        // While a position is being set up its check box says who moves.
        if (s.display.setup_panel_shown) board.side = s.display.whites_begin ? kWhite : kBlack;
        return board;
      },
      [this] { return program_->games_db_file; }};
  GamesBrowserHooks hooks;
  hooks.before_show = [this] {
    GameSession* s = session();
    if (s == nullptr || shut_down_) return false;
    if (!(s->flags.engine_thinking || s->flags.tick_busy || s->record().recording)) return true;
    // The board must not change under a search: stop it and show the game once it has returned.
    s->AbandonRunningDecision();
    QTimer::singleShot(kRetryAfterSearchMs, games_browser_, &GamesBrowserWindow::ShowSelected);
    return false;
  };
  hooks.game_shown = [this] {
    GameSession& s = program_->session();
    s.game_file.clear();
    ResetClocks(s);
    StartViewingReadGame(s);
  };
  hooks.games_changed = [this] {
    if (position_statistics_ != nullptr) position_statistics_->Forget();
    RefreshGamesStatistics();
  };
  hooks.shut_down = [this] { QTimer::singleShot(0, this, &QWidget::close); };
  hooks.export_games = [this](const std::vector<int>& games, bool export_plus) {
    if (games_export_hook_) games_export_hook_(games, export_plus);
  };
  if (analysis_commands_) hooks.analysis = &analysis_commands_->database_port();
  games_browser_ = new GamesBrowserWindow(std::move(context), std::move(hooks), this);
  return games_browser_;
}

void MainWindow::OpenGamesBrowser() {
  if (session() == nullptr || shut_down_ || program_->games_db().games_count() == 0) return;
  GamesBrowser()->Open();
}

void MainWindow::CloseGamesDb() {
  if (session() == nullptr || shut_down_) return;
  // A false result leaves the browser, the statistics and the dock as they were.
  if (!close_db(program_->games_db())) return;
  if (games_browser_ != nullptr) {
    games_browser_->MarkStale();
    games_browser_->close();
  }
  position_statistics_->Forget();
  RefreshGamesStatistics();
}

void MainWindow::OnGamesImported(const std::filesystem::path& file, const std::string& caption) {
  GameSession* game = session();
  if (game == nullptr) return;
  if (!file.empty()) program_->games_db_file = file;
  // An import turns the statistics of the board position on.
  game->settings.games_db = true;
  position_statistics_->Forget();
  // GamesBrowser() creates the window if this is its first use, which is why the next lines can
  // use the member without a null check.
  GamesBrowser()->MarkStale();
  games_browser_->Open();
  if (!caption.empty()) games_browser_->setWindowTitle(Utf8(caption));
  RefreshGamesStatistics();
}

void MainWindow::RefreshGamesStatistics() {
  GameSession* game = session();
  if (game == nullptr || position_statistics_ == nullptr) return;
  const bool on = game->settings.games_db;
  games_db_switch_->setChecked(on);
  if (position_statistics_->switch_on() != on) position_statistics_->SetSwitchOn(on);
  const bool shown = on && program_->games_db().games_count() > 0;
  // Brought to the front when it appears: it may be a tab behind another panel.
  if (shown && games_statistics_dock_->isHidden()) {
    games_statistics_dock_->show();
    games_statistics_dock_->raise();
  }
  games_statistics_dock_->setVisible(shown);
  if (!on) return;
  position_statistics_->Refresh(game->board(), game->side_to_move(), game->flags.analysis_running,
                                game->play.notation);
}

}  // namespace velmora::ui
