// The main window's engine windows: the forecast chart beside the board,
// the best-lines window (Ctrl+4) and the DamExchange window (View ->
// "Damexchange") that plays another engine over the network.

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"
#include "control/best_lines.h"
#include "control/forecast_chart.h"
#include "ui/damexchange_window.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>

#include "control/game_session.h"
#include "shell/board_view.h"
#include "ui/best_lines_window.h"
#include "ui/board_widget.h"
#include "ui/forecast_chart_view.h"
#include "ui/main_window.h"
#include "ui/menu_texts.h"
#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

constexpr int kBestLinesCaptionEntry = 1445;  // "Best lines"
constexpr int kPanelsEntry = 2145;            // "Panels"

}  // namespace

QWidget* MainWindow::BuildForecastChart(QWidget* parent) {
  chart_ = new ForecastChartView(parent);
  chart_->on_point_clicked = [this](int entry) {
    RunGameCommand([entry](GameSession& s) { GoToChartEntry(s, entry); });
  };
  return chart_;
}

void MainWindow::BuildEngineWindowItems(QMenu* view) {
  best_lines_ = new BestLinesWindow(this);
  // The item's own handler has flipped the setting: the window follows.
  connect(actions_.best_lines, &QAction::triggered, this, [this] {
    GameSession* game = session();
    if (game != nullptr && game->settings.bestlines) {
      ShowBestLinesWindow();
    } else {
      best_lines_dock_->hide();
    }
  });
  // Every panel beside the board, to show again one that was closed.
  panels_menu_ = view->addMenu("Panels");
  panels_menu_->setObjectName("panels");
  texts_->Add(panels_menu_, {kPanelsEntry});
  QAction* damexchange = view->addAction("Damexchange");
  damexchange->setObjectName("Damexchange");
  connect(damexchange, &QAction::triggered, this, &MainWindow::ShowDamExchange);
  // The mode switches seat the peer where the human sat.
  const std::array<PlayingMode, 2> modes = {PlayingMode::PlayerComputer, PlayingMode::ComputerPlayer};
  for (std::size_t i = 0; i < modes.size(); ++i) {
    const PlayingMode mode = modes[i];
    connect(actions_.modes[i], &QAction::triggered, this, [this, mode] {
      if (damexchange_) damexchange_->FollowMode(mode);
    });
  }
}

void MainWindow::ShowBestLinesWindow() {
  GameSession* game = session();
  if (game == nullptr) return;
  best_lines_->SetCaption(TextOf(game->texts, kBestLinesCaptionEntry));
  best_lines_dock_->show();
  best_lines_dock_->raise();
  RefreshEngineWindows();
}

DamExchangeWindow* MainWindow::ShowDamExchange() {
  GameSession* game = session();
  if (game == nullptr || shut_down_) return nullptr;
  if (!damexchange_) {
    damexchange_ = std::make_unique<DamExchangeWindow>(*game, this);
    delete damexchange_dock_->widget();
    damexchange_dock_->setWidget(damexchange_.get());
    // The window's caption says whom it is connected to: the dock shows it.
    connect(damexchange_.get(), &QWidget::windowTitleChanged, damexchange_dock_, &QDockWidget::setWindowTitle);
  }
  // A peer's GAMEEND is judged with the databases the engine plays with.
  damexchange_->link().SetEndgameFiles(program_ ? program_->endgame_files() : nullptr);
  damexchange_dock_->show();
  damexchange_dock_->raise();
  damexchange_->Open();
  return damexchange_.get();
}

void MainWindow::RefreshEngineWindows() {
  GameSession* game = session();
  if (game == nullptr) return;
  // The information panel counts from the side shown at the bottom.
  game->engine().settings().report.panel_side = white_at_bottom(game->play.rotated) ? kWhite : kBlack;
  chart_->ShowChart(forecast_chart_of(*game));
  // The chart hides itself while it has nothing to draw: so does its dock.
  chart_dock_->setVisible(!chart_->isHidden());
  if (!best_lines_dock_->isHidden()) best_lines_->ShowView(best_lines_view(*game), game->play.rotated);
}

}  // namespace velmora::ui
