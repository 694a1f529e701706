// The database moves window from the main window: opened by F12 and its
// menu item, kept up to date while it is open.
#include "shell/program.h"
#include "shell/settings.h"
#include "ui/database_moves_window.h"
#include "ui/main_window.h"

namespace velmora::ui {

void MainWindow::ShowDatabaseMoves() {
  if (session() == nullptr || shut_down_) return;
  if (database_moves_ == nullptr) database_moves_ = new DatabaseMovesWindow(*program_, this);
  database_moves_->Refresh();
  database_moves_->show();
  database_moves_->raise();
}

void MainWindow::RefreshDatabaseMoves() {
  if (database_moves_ != nullptr && session() != nullptr && !shut_down_) database_moves_->RefreshIfChanged();
}

void MainWindow::RestoreDatabaseMoves(const Settings& settings) {
  if (!settings.f12_active) return;
  ShowDatabaseMoves();
  if (database_moves_ != nullptr) database_moves_->move(settings.f12_x, settings.f12_y);
}

void MainWindow::CollectDatabaseMovesSettings(Settings& settings) const {
  settings.f12_active = database_moves_ != nullptr && database_moves_->isVisible();
  if (database_moves_ == nullptr) return;
  settings.f12_x = database_moves_->x();
  settings.f12_y = database_moves_->y();
}

}  // namespace velmora::ui
