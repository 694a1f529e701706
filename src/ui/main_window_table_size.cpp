// Options -> "Table size (MB)...": the transposition table's size, kept in
// the settings and used from the next start, when the table is allocated
// (it is never reallocated under a running game).

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>

#include "control/game_session.h"
#include "ui/main_window.h"
#include "ui/ui_texts.h"
#include "ui/menu_texts.h"

namespace velmora::ui {

namespace {

constexpr int kTableSizeEntry = 2135;          // "Table size (MB)..."
constexpr int kTableSizeQuestionEntry = 2140;  // "Transposition table size in MB (now %1 MB); ..."
constexpr int kOkEntry = 2125;                 // "OK"
constexpr int kCancelEntry = 2130;             // "Cancel"
constexpr int kLargestTableMb = 1 << 20;
constexpr int kTableMbStep = 64;

}  // namespace

void MainWindow::BuildTableSizeItem(QMenu* options) {
  QAction* item = options->addAction("Table size (MB)...");
  item->setObjectName("table_size");
  texts_->Add(item, {kTableSizeEntry});
  connect(item, &QAction::triggered, this, &MainWindow::ChooseTableSize);
}

void MainWindow::ChooseTableSize() {
  GameSession* game = session();
  if (game == nullptr || shut_down_ || adapter_.dialog_mode() != DialogMode::Modal) return;
  const std::uint64_t entries = game->engine().table().capacity();
  const auto now_mb = static_cast<long long>(entries * (TranspositionTable::kEntryBytes + 1) >> 20);
  QInputDialog dialog(this);
  dialog.setWindowTitle("Velmora");
  dialog.setLabelText(TextOf(game->texts, kTableSizeQuestionEntry).arg(now_mb));
  dialog.setIntRange(0, kLargestTableMb);
  dialog.setIntStep(kTableMbStep);
  dialog.setIntValue(game->settings.table_size_mb);
  dialog.setOkButtonText(TextOf(game->texts, kOkEntry));
  dialog.setCancelButtonText(TextOf(game->texts, kCancelEntry));
  if (dialog.exec() == QDialog::Accepted) game->settings.table_size_mb = dialog.intValue();
}

}  // namespace velmora::ui
