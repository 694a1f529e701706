// Position files from the main window's File menu.
#include "control/controller_tick.h"
#include "control/game_session.h"
#include "ui/main_window.h"
#include "ui/position_files.h"

namespace velmora::ui {

PositionFiles& MainWindow::Positions() {
  // The picture styles are read once, when a position tool is first used.
  if (!position_files_) position_files_ = std::make_unique<PositionFiles>(program_folder_, session()->protocol);
  return *position_files_;
}

void MainWindow::LoadPosition() {
  GameSession* game = session();
  if (game == nullptr || shut_down_) return;
  const std::optional<std::filesystem::path> file = Positions().ChooseFileToLoad(*game);
  if (!file) return;
  // The next controller tick reads it, once the engine has stopped.
  LoadRequest(*game, *file, true);
  SyncMenus();
}

void MainWindow::SavePosition() {
  GameSession* game = session();
  if (game == nullptr || shut_down_) return;
  Positions().Save(*game);
}

}  // namespace velmora::ui
