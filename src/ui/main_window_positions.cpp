// Position files from the main window's File menu and tool bar, and the
// label under the board that reports a loaded position.
#include "control/controller_tick.h"
#include "control/game_session.h"
#include "ui/main_window.h"
#include "ui/position_files.h"
#include "ui/tool_icons.h"
#include "ui/ui_texts.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>

#include <tuple>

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

void MainWindow::AddPositionToolButtons() {
  // The buttons carry the menu items themselves: same command, same hint,
  // same enabled state.
  const std::tuple<const char*, const char*, ToolIcon> buttons[] = {
      {"Save1", "ToolButton_save_position", ToolIcon::SavePosition},
      {"Open1", "ToolButton_loadposition", ToolIcon::LoadPosition},
  };
  for (const auto& [item, button, icon] : buttons) {
    QAction* action = findChild<QAction*>(item);
    if (action == nullptr) continue;
    action->setIcon(DrawToolIcon(icon));
    tool_bar_->addAction(action);
    tool_bar_->widgetForAction(action)->setObjectName(button);
  }
}

QWidget* MainWindow::BuildBoardMessage(QWidget* parent) {
  board_message_ = new QLabel(parent);
  board_message_->setObjectName("board_message");
  // The message holds a file name from outside: never read as rich text.
  board_message_->setTextFormat(Qt::PlainText);
  // A long file name must not widen the window.
  board_message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return board_message_;
}

void MainWindow::ShowBoardMessage() {
  const GameSession* game = session();
  if (game == nullptr || board_message_ == nullptr) return;
  board_message_->setText(Utf8(game->display.last_message));
}

}  // namespace velmora::ui
