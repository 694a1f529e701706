// Start-up at the first show and the one orderly shut-down, whichever way
// the window is closed.

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"
#include "ui/damexchange_window.h"
#include "ui/endgame_preparation_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QWindow>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "control/best_lines.h"
#include "control/controller_tick.h"
#include "control/game_session.h"
#include "shell/board_view.h"
#include "shell/endgame_preparation.h"
#include "shell/program_folder.h"
#include "ui/analysis_commands.h"
#include "ui/board_widget.h"
#include "ui/forecast_panel.h"
#include "ui/load_progress_panel.h"
#include "ui/main_window.h"
#include "ui/menu_texts.h"
#include "ui/session_follower.h"
#include "ui/session_game_files.h"
#include "ui/startup_screen.h"

namespace velmora::ui {

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
  endgame_preparation_.reset();  // its threads end first
  StopTimers();
  // The widgets that show the game go before the program that owns it:
  // Qt would delete them only after the members, and the board still
  // watches the window's events on its way out.
  program_->session().SetSearchDisplay(nullptr);
  follower_.reset();
  board_->AttachSession(nullptr);
  delete takeCentralWidget();
  // The panels too; the DamExchange window is its member's to delete.
  if (damexchange_) damexchange_->setParent(nullptr);
  for (QDockWidget* dock : panel_docks_) delete dock;
  panel_docks_.clear();
  statusBar()->removeWidget(load_progress_);
  delete load_progress_;
}

GameSession* MainWindow::session() const { return started_ ? &program_->session() : nullptr; }

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The first activation starts the program, once the window is on screen.
  if (!started_) {
    startup_screen_->show();
    QTimer::singleShot(0, this, &MainWindow::StartUp);
  }
}

// Start-up runs on this thread and paints nothing while it works: the
// start-up screen and the empty window are drawn first, for a short while
// at most (a window system that never shows them does not hold the start).
void MainWindow::DrawBeforeStartUp() {
  constexpr int kMostWaitMs = 400;
  startup_screen_->show();
  QElapsedTimer waited;
  waited.start();
  const auto exposed = [](QWidget* widget) {
    return widget->windowHandle() != nullptr && widget->windowHandle()->isExposed();
  };
  while (waited.elapsed() < kMostWaitMs && !(exposed(startup_screen_) && (!isVisible() || exposed(this))))
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
  startup_screen_->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::CreateProgram() {
  ProgramOptions options;
  options.arguments = options_.arguments;
  program_folder_ = options_.folder.empty() ? program_folder() : options_.folder;
  first_start_ = first_start_of(program_folder_);
  options.folder = program_folder_;
  options.most_table_entries = options_.most_table_entries;
  options.physical_memory_mib = options_.physical_memory_mib;
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    options.screen = ScreenSize{screen->geometry().width(), screen->geometry().height()};
  program_ = std::make_unique<Program>(options, adapter_, clock_);
  program_->hooks.collect_window_settings = [this](Settings& settings) {
    CollectWindowSettings(settings);
    if (program_->session().settings.save_on_exit) SaveWindowLayout();
  };
  program_->hooks.close_window = [this] {
    shut_down_ = true;
    close();
  };
  GameSession& game = program_->session();
  game.hooks.terminate_process = [this] { Terminate(); };
  // The window hears of every half-move after the protocol has it.
  adapter_.ChainHalfMoveObserver(&game.half_move_observer());
  game.SetHalfMoveObserver(&adapter_);
  game_files_ = std::make_unique<SessionGameFiles>(*program_);
  follower_ = std::make_unique<SessionFollower>(game, [this](SessionChange change) { OnSessionChanged(change); });
  game.SetGameFileLoader(game_files_.get());
}

void MainWindow::StartUp() {
  if (started_) return;
  started_ = true;
  board_->AttachSession(&program_->session());
  DrawBeforeStartUp();
  const StartupReport& report = velmora::StartUp(*program_);
  startup_screen_->close();
  if (report.folder_ok && !report.out_of_memory) {
    ApplyStartSettings();
    // A game file opened with the program from the file manager.
    if (const std::optional<std::filesystem::path> file = GameFileArgument(options_.arguments))
      LoadRequest(program_->session(), *file, false);
    QTimer::singleShot(0, this, &MainWindow::OfferEndgameDatabasesAtFirstStart);
  }
  // A folder that is not ours still gets its first tick: it shows error
  // 3314 and ends the program without touching the files.
  controller_timer_.start();
  undo_repeat_timer_.start();
  clock_timer_.start();
  analysis_buttons_timer_.start();
}

void MainWindow::ApplyStartSettings() {
  GameSession& game = program_->session();
  const Settings& settings = program_->settings();
  game.settings.language = static_cast<int>(game.texts.language());
  game.engine().settings().report.language = game.texts.language();
  game.engine().settings().report.notation = game.play.notation;
  game.engine().settings().report.panel_details = settings.details;
  const StartupReport& report = program_->startup_report();
  if (report.sound_available && board_->LoadMoveSound(report.move_sound)) {
    board_->SetSoundOn(game.play.sound);
  } else {
    game.play.sound = false;
    actions_.sound->setEnabled(false);
  }
  board_->SetLook(board_look_from(settings, board_->pictureCount(), board_->backgroundCount()));
  // Without a kept layout (the first start) the window stands where the
  // settings say, as high as they say.
  if (!layout_restored_) {
    move(settings.left, settings.top);
    resize(width(), settings.board_size);
    KeepOnScreen();
  }
  ApplyLanguage();
  SyncWithSession();
  if (best_lines_shown_at_start(game)) {
    ShowBestLinesWindow();
  } else {
    best_lines_dock_->hide();
  }
  RestoreDatabaseMoves(settings);
  // A connection or an analysis is never under way at start.
  damexchange_dock_->hide();
  short_analysis_dock_->hide();
  if (!layout_restored_) {
    moves_dock_->raise();  // the moves in front of the database moves
    ShareFirstRoom();
  }
  ConnectGamesExport();
}

void MainWindow::CollectWindowSettings(Settings& settings) const {
  const GameSession& game = program_->session();
  const Settings& kept = game.settings;
  settings.language = static_cast<int>(game.texts.language());
  settings.save_on_exit = kept.save_on_exit;
  settings.games_db = kept.games_db;
  settings.short_notation = kept.short_notation;
  settings.moves_at_line = kept.moves_at_line;
  settings.details = kept.details;
  settings.chart_of_forecast = kept.chart_of_forecast;
  settings.history_of_moves = kept.history_of_moves;
  settings.bestlines = kept.bestlines;
  settings.dxp_accept_remote = kept.dxp_accept_remote;
  settings.table_size_mb = kept.table_size_mb;
  settings.view_of_tool_bar = kept.view_of_tool_bar;
  store_board_look(board_->look(), settings);
  settings.path_file = kept.path_file;
  settings.index_of_open_game = kept.index_of_open_game;
  settings.index_of_save_game = kept.index_of_save_game;
  settings.sound_on = game.play.sound;
  settings.left = x();
  settings.top = y();
  settings.board_size = height();
  CollectDatabaseMovesSettings(settings);
}

void MainWindow::SaveSettingsNow() {
  if (!started_ || shut_down_ || program_->settings_files().reading()) return;
  Settings window_state = program_->settings();
  CollectWindowSettings(window_state);
  program_->settings_files().Write(program_->SettingsToWrite(window_state));
}

void MainWindow::StopTimers() {
  controller_timer_.stop();
  undo_repeat_timer_.stop();
  clock_timer_.stop();
  analysis_buttons_timer_.stop();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!started_ || shut_down_ || program_->shut_down()) {
    shut_down_ = true;
    StopTimers();
    event->accept();
    return;
  }
  ShutdownOptions options;
  options.ask_questions = adapter_.dialog_mode() == DialogMode::Modal;
  if (RequestClose(*program_, options)) {
    shut_down_ = true;
    StopTimers();
    event->accept();
  } else {
    // The engine is still thinking: the controller tick shuts down once
    // its search has returned and closes the window then.
    event->ignore();
  }
}

void MainWindow::ShutDownQuietly() {
  adapter_.SetDialogMode(DialogMode::AnswerAtOnce);
  // A small window waiting for an answer would hold the shut-down.
  for (int i = 0; i < 8 && QApplication::activeModalWidget() != nullptr; ++i) QApplication::activeModalWidget()->close();
  QTimer::singleShot(0, this, &QWidget::close);
}

void MainWindow::Terminate() {
  // Error 3314: nothing of the folder is touched, no settings are saved.
  shut_down_ = true;
  StopTimers();
  hide();
  if (options_.terminate) {
    options_.terminate();
  } else {
    QCoreApplication::exit(1);
  }
}

}  // namespace velmora::ui
