// The rich notation view of the main window: it opens in the moves grid's
// place (Ctrl+F7, Ctrl+W), the board shows the position it stands on, and
// its close button (or Ctrl+W again) brings the grid and the game's
// position back.

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"

#include <QBoxLayout>
#include <QDockWidget>
#include <QPlainTextEdit>

#include "control/game_session.h"
#include "ui/board_widget.h"
#include "ui/main_window.h"
#include "ui/moves_grid.h"
#include "ui/rich_notation_view.h"

namespace velmora::ui {

void MainWindow::BuildRichView(QWidget* panel) {
  rich_view_ = new RichNotationView(program_->session().record(), panel);
  rich_view_->hide();
  static_cast<QBoxLayout*>(panel->layout())->addWidget(rich_view_, 3);
  connect(rich_view_, &RichNotationView::positionShown, this,
          [this](const BoardSquares& squares, int) {
            board_->ShowViewedPosition(squares);
            ShowGameScore();
          });
  connect(rich_view_, &RichNotationView::closeRequested, this, &MainWindow::CloseRichView);
}

void MainWindow::ShowRichView() {
  GameSession* game = session();
  if (game == nullptr) return;
  rich_view_->SetNotation(game->play.notation);
  moves_grid_->hide();
  rich_view_->show();
  // Its panel may be closed or a tab behind another.
  if (moves_dock_ != nullptr) {
    moves_dock_->show();
    moves_dock_->raise();
  }
  rich_view_->Open();
}

void MainWindow::CloseRichView() {
  rich_view_->hide();
  rich_view_->memo()->hide();
  board_->ShowViewedPosition(std::nullopt);
  ShowGameScore();
  SyncMenus();  // the grid comes back as the settings have it
}

bool MainWindow::RichViewOpen() const { return rich_view_ != nullptr && !rich_view_->isHidden(); }

void MainWindow::ToggleRichView() {
  if (RichViewOpen())
    CloseRichView();
  else
    ShowRichView();
}

void MainWindow::RefreshRichView() {
  if (RichViewOpen()) rich_view_->Refresh();
}

}  // namespace velmora::ui
