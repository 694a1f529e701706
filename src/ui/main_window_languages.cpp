// The window's own titles in the chosen language: the tool bar, the docks
// and the small windows that the menus' relabelling does not reach.

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"

#include <QDockWidget>
#include <QListWidget>
#include <QToolBar>

#include "control/game_session.h"
#include "ui/analysis_commands.h"
#include "ui/best_lines_window.h"
#include "ui/main_window.h"
#include "ui/rich_notation_view.h"
#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

constexpr int kToolbarEntry = 1575;        // "Toolbar"
constexpr int kGamesDbEntry = 1380;        // "Games DB"
constexpr int kBestLinesEntry = 1445;      // "Best lines"
constexpr int kShortAnalysisEntry = 675;   // "Short position analysis"

}  // namespace

void MainWindow::RelabelOwnWindows() {
  const InterfaceTexts& texts = program_->session().texts;
  if (tool_bar_ != nullptr) tool_bar_->setWindowTitle(TextOf(texts, kToolbarEntry));
  if (games_statistics_dock_ != nullptr) games_statistics_dock_->setWindowTitle(TextOf(texts, kGamesDbEntry));
  if (best_lines_ != nullptr) best_lines_->setWindowTitle(TextOf(texts, kBestLinesEntry));
  if (analysis_commands_ && analysis_commands_->short_list() != nullptr)
    analysis_commands_->short_list()->setWindowTitle(TextOf(texts, kShortAnalysisEntry));
  if (rich_view_ != nullptr) rich_view_->Relabel(texts);
}

}  // namespace velmora::ui
