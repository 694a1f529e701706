// The games browser's "Экспорт" and "Экспорт++": the selected games go
// to the core's export, Export++ continuing the game on the board.
#include "shell/program.h"
#include "gamesdb/games_export.h"
#include "ui/main_window.h"

namespace velmora::ui {

void MainWindow::ConnectGamesExport() {
  SetGamesExport([this](const std::vector<int>& games, bool export_plus) {
    GameSession* game = session();
    if (game == nullptr || shut_down_) return;
    GamesDb& db = program_->games_db();
    export_selected_with_dialog(db, selected_from_list(db, games), program_->games_db_file,
                                export_plus ? &game->record() : nullptr, game->tables(), adapter_, game->texts,
                                program_->protocol());
  });
}

}  // namespace velmora::ui
