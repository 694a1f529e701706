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
  bool chosen = false;
  const int mb = QInputDialog::getInt(
      this, "Velmora", TextOf(game->texts, kTableSizeQuestionEntry).arg(now_mb),
      game->settings.table_size_mb, 0, kLargestTableMb, kTableMbStep, &chosen);
  if (chosen) game->settings.table_size_mb = mb;
}

}  // namespace velmora::ui
