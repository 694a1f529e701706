// The panels beside the board as dock widgets of the main window: the user
// moves them, stacks them as tabs, floats or closes them, and View ->
// "Panels" shows each again. The window's place and the panels'
// arrangement are kept in the layout file between runs; a window or a
// floating panel restored outside the screen is brought back onto it.

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"
#include "shell/window_layout.h"
#include "ui/damexchange_window.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTabBar>

#include <functional>

#include "control/game_session.h"
#include "ui/analysis_commands.h"
#include "ui/best_lines_window.h"
#include "ui/database_moves_window.h"
#include "ui/forecast_chart_view.h"
#include "ui/forecast_panel.h"
#include "ui/main_window.h"
#include "ui/position_statistics_panel.h"
#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

// Bumped when the set of docks changes, so that an older arrangement is
// dropped rather than half applied.
constexpr int kLayoutVersion = 1;
// The width the panels' column takes at the first start, or what the tab
// titles of its first panels need, up to the most; the board gets the rest.
constexpr int kFirstPanelsWidth = 330;
constexpr int kMostFirstPanelsWidth = 440;
// Small enough that the panels give way before the board does.
constexpr int kPanelMinimumWidth = 150;
constexpr int kPanelMinimumHeight = 60;
// The chart's axes need a little more to be read.
constexpr int kChartMinimumHeight = 120;

// The dock titles' text-table entries (English: "&Moves history", ...).
constexpr int kMovesTitle = 355;
constexpr int kForecastTitle = 340;
constexpr int kChartTitle = 345;
constexpr int kBestLinesTitle = 1445;
constexpr int kDatabaseMovesTitle = 960;
constexpr int kGamesStatisticsTitle = 1380;
constexpr int kShortAnalysisTitle = 675;

// Calls `closed` when the user closes a dock with its close button: a
// dock's own visibility also changes when the program shows or hides it.
class DockCloseWatcher : public QObject {
 public:
  DockCloseWatcher(QDockWidget* dock, std::function<void()> closed) : QObject(dock), closed_(std::move(closed)) {
    dock->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && closed_) closed_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> closed_;
};

QString Title(const InterfaceTexts& texts, int entry) { return TextOf(texts, entry).remove('&'); }

// `frame` shrunk to fit `screen` when larger, then moved inside it.
QRect InsideScreen(QRect frame, const QRect& screen) {
  frame.setWidth(std::min(frame.width(), screen.width()));
  frame.setHeight(std::min(frame.height(), screen.height()));
  if (frame.right() > screen.right()) frame.moveRight(screen.right());
  if (frame.bottom() > screen.bottom()) frame.moveBottom(screen.bottom());
  if (frame.left() < screen.left()) frame.moveLeft(screen.left());
  if (frame.top() < screen.top()) frame.moveTop(screen.top());
  return frame;
}

// The screen a window mostly stands on; the primary one when it stands on none.
QRect AvailableScreenOf(const QRect& frame) {
  QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

// Puts a top-level window (the main window, a floating dock) inside the
// screen, keeping the size of its frame around the client area.
void KeepWindowOnScreen(QWidget* window) {
  if (window->isMaximized() || window->isFullScreen()) return;
  const QRect frame = window->frameGeometry();
  const QRect screen = AvailableScreenOf(frame);
  if (screen.isEmpty() || screen.contains(frame)) return;
  const QRect client = window->geometry();
  const QMargins border(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                        frame.bottom() - client.bottom());
  window->setGeometry(InsideScreen(frame, screen).marginsRemoved(border));
}

// What a tab bar needs to show these titles whole.
int TabTitlesWidth(const QStringList& titles) {
  QTabBar bar;
  bar.setElideMode(Qt::ElideNone);
  for (const QString& title : titles) bar.addTab(title);
  return bar.sizeHint().width();
}

}  // namespace

QDockWidget* MainWindow::AddPanelDock(const char* name, QWidget* content, const std::function<void()>& closed) {
  auto* dock = new QDockWidget(this);
  dock->setObjectName(QString::fromUtf8(name));
  dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                    QDockWidget::DockWidgetClosable);
  // Its contents may be cut in a small window; the board may not.
  content->setMinimumSize(kPanelMinimumWidth, kPanelMinimumHeight);
  dock->setWidget(content);
  dock->setMinimumWidth(kPanelMinimumWidth);
  addDockWidget(Qt::RightDockWidgetArea, dock);
  if (closed) {
    new DockCloseWatcher(dock, closed);
    // Unchecking the panel in View -> "Panels" is the same choice.
    connect(dock->toggleViewAction(), &QAction::triggered, this, [closed](bool shown) {
      if (!shown) closed();
    });
  }
  panel_docks_.push_back(dock);
  return dock;
}

void MainWindow::BuildDocks() {
  moves_dock_ = AddPanelDock("moves_dock", moves_panel_, {});
  forecast_dock_ = AddPanelDock("forecast_dock", forecast_, {});
  chart_dock_ = AddPanelDock("forecast_chart_dock", chart_, [this] {
    if (GameSession* game = session()) game->settings.chart_of_forecast = false;
    SyncMenus();
  });
  // The chart hides itself while it has nothing to draw; its dock follows
  // (RefreshEngineWindows).
  chart_->setMinimumHeight(kChartMinimumHeight);
  connect(chart_dock_->toggleViewAction(), &QAction::triggered, this, [this](bool shown) {
    if (!shown) return;
    if (GameSession* game = session()) game->settings.chart_of_forecast = true;
    SyncWithSession();
  });
  best_lines_dock_ = AddPanelDock("best_lines_dock", best_lines_, [this] {
    if (GameSession* game = session()) game->settings.bestlines = false;
    SyncMenus();
  });
  connect(best_lines_dock_->toggleViewAction(), &QAction::triggered, this, [this](bool shown) {
    if (!shown) return;
    if (GameSession* game = session()) game->settings.bestlines = true;
    ShowBestLinesWindow();
  });
  // The database moves window and the DamExchange window are made at
  // their first use; their docks exist from the start so that the layout
  // knows where they stand.
  database_moves_dock_ = AddPanelDock("database_moves_dock", new QWidget, {});
  connect(database_moves_dock_->toggleViewAction(), &QAction::triggered, this, [this](bool shown) {
    if (shown) ShowDatabaseMoves();
  });
  games_statistics_dock_ = AddPanelDock("games_statistics_dock", position_statistics_, [this] {
    if (GameSession* game = session()) game->settings.games_db = false;
    RefreshGamesStatistics();
  });
  connect(games_statistics_dock_->toggleViewAction(), &QAction::triggered, this, [this](bool shown) {
    if (!shown) return;
    if (GameSession* game = session()) game->settings.games_db = true;
    RefreshGamesStatistics();
  });
  // Closing the DamExchange panel ends the connection, as closing its window did.
  damexchange_dock_ = AddPanelDock("damexchange_dock", new QWidget, [this] {
    if (damexchange_) damexchange_->close();
  });
  connect(damexchange_dock_->toggleViewAction(), &QAction::triggered, this, [this](bool shown) {
    if (shown) ShowDamExchange();
  });
  short_analysis_dock_ = AddPanelDock("short_analysis_dock", analysis_commands_->short_list(), {});
  connect(analysis_commands_.get(), &AnalysisCommands::shortListShown, this, [this] {
    short_analysis_dock_->show();
    short_analysis_dock_->raise();
  });
  for (QDockWidget* dock : panel_docks_) panels_menu_->addAction(dock->toggleViewAction());
  ArrangeFirstLayout();
  RelabelDocks();
}

// The first start: the panels in one column right of the board, the
// windows of occasional use stacked as tabs behind the usual ones.
void MainWindow::ArrangeFirstLayout() {
  splitDockWidget(moves_dock_, forecast_dock_, Qt::Vertical);
  splitDockWidget(forecast_dock_, chart_dock_, Qt::Vertical);
  tabifyDockWidget(moves_dock_, database_moves_dock_);
  tabifyDockWidget(database_moves_dock_, games_statistics_dock_);
  tabifyDockWidget(games_statistics_dock_, damexchange_dock_);
  tabifyDockWidget(chart_dock_, best_lines_dock_);
  tabifyDockWidget(best_lines_dock_, short_analysis_dock_);
  for (QDockWidget* dock : {database_moves_dock_, games_statistics_dock_, damexchange_dock_, best_lines_dock_,
                            short_analysis_dock_})
    dock->hide();
  chart_dock_->hide();
  moves_dock_->raise();
  resizeDocks({moves_dock_}, {kFirstPanelsWidth}, Qt::Horizontal);
}

// Once the panels of the first start are open and named in the chosen
// language: the column is as wide as the titles of the moves' tabs need
// (the games database's panel joins them), the moves and the engine's
// lines get the height, the forecast what its few lines need.
void MainWindow::ShareFirstRoom() {
  const int titles = TabTitlesWidth({moves_dock_->windowTitle(), database_moves_dock_->windowTitle(),
                                     games_statistics_dock_->windowTitle()});
  resizeDocks({moves_dock_}, {std::clamp(titles, kFirstPanelsWidth, kMostFirstPanelsWidth)}, Qt::Horizontal);

  const int room = centralWidget()->height();
  std::vector<QDockWidget*> column;
  std::vector<int> heights;
  const std::pair<QDockWidget*, int> shares[] = {{moves_dock_, 42}, {forecast_dock_, 18}, {best_lines_dock_, 40}};
  for (const auto& [dock, percent] : shares) {
    if (dock->isHidden()) continue;
    column.push_back(dock);
    heights.push_back(room * percent / 100);
  }
  resizeDocks(QList<QDockWidget*>(column.begin(), column.end()), QList<int>(heights.begin(), heights.end()),
              Qt::Vertical);
}

void MainWindow::RelabelDocks() {
  const InterfaceTexts& texts = program_->session().texts;
  moves_dock_->setWindowTitle(Title(texts, kMovesTitle));
  forecast_dock_->setWindowTitle(Title(texts, kForecastTitle));
  chart_dock_->setWindowTitle(Title(texts, kChartTitle));
  best_lines_dock_->setWindowTitle(Title(texts, kBestLinesTitle));
  database_moves_dock_->setWindowTitle(Title(texts, kDatabaseMovesTitle));
  games_statistics_dock_->setWindowTitle(Title(texts, kGamesStatisticsTitle));
  damexchange_dock_->setWindowTitle("Damexchange");
  short_analysis_dock_->setWindowTitle(Title(texts, kShortAnalysisTitle));
}

// Before the window is first shown, so that the window system places it
// once, where it stood: a place set after the show is taken for the
// client area on some window systems and creeps by the frame each run.
void MainWindow::RestoreWindowLayout() {
  const std::optional<WindowLayout> layout = read_window_layout(program_folder_);
  if (!layout) return;
  layout_restored_ = restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(layout->geometry)));
  if (!layout->state.empty())
    restoreState(QByteArray::fromBase64(QByteArray::fromStdString(layout->state)), kLayoutVersion);
  KeepOnScreen();
}

void MainWindow::KeepOnScreen() {
  KeepWindowOnScreen(this);
  for (QDockWidget* dock : panel_docks_)
    if (dock->isFloating()) KeepWindowOnScreen(dock);
}

void MainWindow::SaveWindowLayout() const {
  const WindowLayout layout{saveGeometry().toBase64().toStdString(), saveState(kLayoutVersion).toBase64().toStdString()};
  const SaveResult saved = write_window_layout(program_folder_, layout);
  if (!saved.ok) program_->protocol().WriteLine(" ERROR SAVE_WINDOW_LAYOUT " + saved.error);
}

QDockWidget* MainWindow::panel_dock(const char* name) const {
  for (QDockWidget* dock : panel_docks_)
    if (dock->objectName() == QLatin1String(name)) return dock;
  return nullptr;
}

}  // namespace velmora::ui
