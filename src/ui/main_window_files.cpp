// Game files and the clipboard from the main window's menus.
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include "control/controller_tick.h"
#include "control/game_session.h"
#include "records/game_files.h"
#include "records/game_header.h"
#include "ui/main_window.h"
#include "ui/session_game_files.h"

namespace velmora::ui {

namespace {

// A search or a long step is on the call stack: the board must not change
// under it. The command stops it and comes back once it has returned.
bool SessionBusy(const GameSession& session) {
  return session.flags.engine_thinking || session.flags.tick_busy || session.record().recording;
}

constexpr int kRetryAfterSearchMs = 100;

}  // namespace

void MainWindow::LoadGame() {
  GameSession* game = session();
  if (game == nullptr || shut_down_) return;
  std::filesystem::path last_folder;
  if (!game->settings.path_file.empty()) last_folder = std::filesystem::path(game->settings.path_file) / "";
  const std::optional<std::filesystem::path> file = choose_game_file(adapter_, game->texts, last_folder);
  if (!file) return;
  // The next controller tick reads it, once the engine has stopped.
  LoadRequest(*game, *file, false);
  SyncMenus();
}

void MainWindow::SaveGame() {
  GameSession* game = session();
  if (game == nullptr || shut_down_) return;
  game->flags.saving_game = true;
  game_files_->SaveGame();
  game->flags.saving_game = false;
}

void MainWindow::PasteGame() {
  GameSession* game = session();
  if (game == nullptr || shut_down_) return;
  if (SessionBusy(*game)) {
    game->AbandonRunningDecision();
    QTimer::singleShot(kRetryAfterSearchMs, this, &MainWindow::PasteGame);
    return;
  }
  game_files_->PasteGame(QGuiApplication::clipboard()->text().toStdString());
  SyncWithSession();
}

void MainWindow::CopyGame() {
  if (session() == nullptr || shut_down_) return;
  QGuiApplication::clipboard()->setText(QString::fromStdString(game_files_->GameText()));
}

void MainWindow::EditHeader() {
  GameSession* game = session();
  if (game == nullptr || shut_down_) return;
  HeaderDialogFields fields = header_dialog_fields(game->record().header);
  if (adapter_.EditGameHeader(fields)) apply_header_dialog(game->record().header, fields);
}

}  // namespace velmora::ui
