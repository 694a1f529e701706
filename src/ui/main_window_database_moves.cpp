// The database moves window from the main window: opened by F12 and its
// menu item, kept up to date while it is open.
#include "shell/program.h"
#include "shell/settings.h"
#include "ui/database_moves_window.h"
#include "ui/main_window.h"

#include <QDockWidget>

namespace velmora::ui {

void MainWindow::ShowDatabaseMoves(bool to_front) {
  if (session() == nullptr || shut_down_) return;
  if (database_moves_ == nullptr) {
    database_moves_ = new DatabaseMovesWindow(*program_, this);
    delete database_moves_dock_->widget();
    database_moves_dock_->setWidget(database_moves_);
  }
  database_moves_->Refresh();
  database_moves_->show();
  database_moves_dock_->show();
  if (to_front) database_moves_dock_->raise();
}

void MainWindow::RefreshDatabaseMoves() {
  if (database_moves_ != nullptr && session() != nullptr && !shut_down_) database_moves_->RefreshIfChanged();
}

// Its place is the dock's, kept with the window's layout; "F12_active"
// says whether it is open.
void MainWindow::RestoreDatabaseMoves(const Settings& settings) {
  if (settings.f12_active) {
    ShowDatabaseMoves(false);
  } else {
    database_moves_dock_->hide();
  }
}

void MainWindow::CollectDatabaseMovesSettings(Settings& settings) const {
  settings.f12_active = database_moves_ != nullptr && !database_moves_dock_->isHidden();
  // Where it stands on the screen, docked or floating; a tab behind
  // another has no place of its own and keeps the one stored.
  if (database_moves_ == nullptr || database_moves_dock_->visibleRegion().isEmpty()) return;
  const QPoint place = database_moves_dock_->isFloating() ? database_moves_dock_->pos()
                                                           : database_moves_dock_->mapToGlobal(QPoint(0, 0));
  settings.f12_x = place.x();
  settings.f12_y = place.y();
}

}  // namespace velmora::ui
