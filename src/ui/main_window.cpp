// The main window's layout, its timers and what it shows of the game.

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"
#include "ui/damexchange_window.h"
#include "ui/endgame_preparation_window.h"

#include "ui/main_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QStatusBar>
#include <QToolBar>

#include "control/clock_control.h"
#include "control/controller_tick.h"
#include "control/game_session.h"
#include "control/human_move.h"
#include "shell/program_folder.h"
#include "ui/board_widget.h"
#include "ui/clocks_panel.h"
#include "ui/analysis_commands.h"
#include "ui/forecast_panel.h"
#include "ui/load_progress_panel.h"
#include "ui/menu_texts.h"
#include "ui/move_input_field.h"
#include "ui/moves_grid.h"
#include "ui/session_follower.h"
#include "ui/session_game_files.h"
#include "velmora_version.h"
#include "ui/setup_panel.h"
#include "ui/startup_screen.h"

namespace velmora::ui {

MainWindow::MainWindow(MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)), adapter_(*this), texts_(std::make_unique<MenuTexts>()) {
  adapter_.SetDialogMode(options_.dialogs);
  setWindowTitle(QString::fromUtf8(kCaptionProgram.data(), static_cast<qsizetype>(kCaptionProgram.size())));
  CreateProgram();
  BuildLayout();
  BuildMenus();
  BuildToolBar();
  BuildGamesStatisticsDock();
  BuildAnalysisCommands();
  BuildDocks();
  BuildTimers();
  qApp->installEventFilter(this);
  resize(1024, 700);
  RestoreWindowLayout();
  startup_screen_ = new StartupScreen(this);
}

void MainWindow::BuildLayout() {
  GameSession& game = program_->session();
  auto* central = new QWidget(this);
  auto* columns = new QHBoxLayout(central);

  // The board with the two clocks above it takes what the panels leave;
  // the set-up panel and the typed-move field stand beside it while in use.
  auto* board_column = new QVBoxLayout;
  clocks_ = new ClocksPanel(game.texts, central);
  board_column->addWidget(clocks_);
  board_ = new BoardWidget(central);
  board_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  board_column->addWidget(board_, 1);
  board_column->addWidget(BuildBoardMessage(central));
  columns->addLayout(board_column, 1);
  columns->addWidget(BuildBoardSideColumn(central));
  setCentralWidget(central);
  moves_panel_ = BuildMovesPanel();
  forecast_ = new ForecastPanel(game.texts, this);
  forecast_display_ = std::make_unique<ForecastDisplay>(*forecast_);
  game.SetSearchDisplay(forecast_display_.get());
  BuildForecastChart(this);

  load_progress_ = new LoadProgressPanel(game.texts, this);
  statusBar()->addPermanentWidget(load_progress_, 1);
  load_progress_->hide();
  game_files_->SetStopQuery(load_progress_->StopQuery());
  game_files_->SetImportFinished(
      [this](const std::filesystem::path& file, const std::string& caption) { OnGamesImported(file, caption); });
}

QWidget* MainWindow::BuildBoardSideColumn(QWidget* parent) {
  GameSession& game = program_->session();
  auto* column = new QWidget(parent);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  setup_panel_ = new SetupPanel(game, column);
  setup_panel_->hide();
  connect(setup_panel_, &SetupPanel::changed, this, &MainWindow::ShowBoardPosition);
  connect(setup_panel_, &SetupPanel::goPressed, this, &MainWindow::SyncWithSession);
  layout->addWidget(setup_panel_);
  move_field_ = new MoveInputField(game, column);
  move_field_->setVisible(false);
  connect(move_field_, &MoveInputField::examined, this, &MainWindow::SyncWithSession);
  layout->addWidget(move_field_);
  layout->addStretch(1);
  return column;
}

// The moves grid, and the rich notation view that stands in its place.
QWidget* MainWindow::BuildMovesPanel() {
  auto* panel = new QWidget(this);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  moves_grid_ = new MovesGrid(program_->session().record(), panel);
  moves_grid_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(moves_grid_, 3);
  BuildRichView(panel);
  return panel;
}

void MainWindow::BuildTimers() {
  controller_timer_.setInterval(kFirstControllerIntervalMs);
  undo_repeat_timer_.setInterval(kUndoRepeatIntervalMs);
  clock_timer_.setInterval(kClockIntervalMs);
  analysis_buttons_timer_.setInterval(kAnalysisButtonsIntervalMs);
  connect(&controller_timer_, &QTimer::timeout, this, &MainWindow::OnControllerTick);
  connect(&undo_repeat_timer_, &QTimer::timeout, this, &MainWindow::OnUndoRepeatTick);
  connect(&clock_timer_, &QTimer::timeout, this, &MainWindow::OnClockTick);
  connect(&analysis_buttons_timer_, &QTimer::timeout, this, &MainWindow::OnAnalysisButtonsTick);
}

// --- The timers ---------------------------------------------------------------

void MainWindow::OnControllerTick() {
  GameSession* game = session();
  if (game == nullptr || shut_down_) return;
  ControllerTick(*game);
  if (shut_down_) return;  // the tick ended the program
  // A requested analysis starts once the engine is idle.
  if (analysis_commands_) analysis_commands_->Tick();
  if (shut_down_) return;
  controller_timer_.setInterval(game->controller_interval_ms);
  SyncWithSession();
}

void MainWindow::OnUndoRepeatTick() {
  GameSession* game = session();
  if (game == nullptr || shut_down_) return;
  const bool requested = game->flags.req_undo || game->flags.req_repeat;
  UndoRepeatTick(*game);
  if (requested && !game->flags.req_undo && !game->flags.req_repeat) SyncWithSession();
}

void MainWindow::OnClockTick() {
  GameSession* game = session();
  if (game == nullptr || shut_down_ || game->flags.stop_exit) return;
  ClockTick(*game);
  SyncMenus();
}

void MainWindow::OnAnalysisButtonsTick() {
  GameSession* game = session();
  if (game == nullptr || !analysis_commands_ || !AnalysisButtonsFollowMenu(*game)) return;
  analysis_commands_->CopyStatesToButtons();
}

// --- What the window shows ------------------------------------------------------

void MainWindow::SyncWithSession() {
  GameSession* game = session();
  if (game == nullptr) return;
  ShowBoardPosition();
  RefreshMovesGrid();
  forecast_->ShowForecast(game->display);
  ShowGameScore();
  setup_panel_->Refresh();
  ShowBoardMessage();
  SyncMenus();
  RefreshEngineWindows();
  RefreshGamesStatistics();
  RefreshDatabaseMoves();
}

void MainWindow::ShowBoardPosition() {
  if (session() != nullptr) board_->RefreshBoard();
}

void MainWindow::ShowHints(const std::vector<int>& display_squares) { board_->ShowHints(display_squares); }

void MainWindow::ShowClocks(const ClockFace& white, const ClockFace& black) { clocks_->ShowClocks(white, black); }

void MainWindow::OnHalfMoveRecorded(const RecordedHalfMove& move) {
  (void)move;
  RefreshMovesGrid();
  if (GameSession* game = session()) forecast_->ShowForecast(game->display);
  // The move's handler enables Undo and the like once the move is in: the
  // menus follow at the next event pump (the engine may be about to think).
  QTimer::singleShot(0, this, &MainWindow::SyncMenus);
}

void MainWindow::PlayMoveSound(int times, int gap_ms) { board_->PlayMoveSound(times, gap_ms); }

void MainWindow::RefreshMovesGrid() {
  moves_grid_->Refresh();
  RefreshRichView();
}

void MainWindow::AfterEventPump() {
  GameSession* game = session();
  if (game == nullptr || !game->flags.req_drop || !game->flags.pondering_now) return;
  // A click-click move made while the engine ponders: the controller tick
  // that would carry it out is the one running the ponder search, so the
  // move is played here, as a drag and drop would be.
  game->flags.req_drop = false;
  DropOnBoard(*game, game->flags.drop_from, game->flags.drop_to);
}

}  // namespace velmora::ui
