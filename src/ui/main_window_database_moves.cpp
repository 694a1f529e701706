// The database moves window from the main window: opened by F12 and its
// menu item, kept up to date while it is open.
#include "shell/program.h"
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

}  // namespace velmora::ui
