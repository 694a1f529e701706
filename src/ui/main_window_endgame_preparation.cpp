// The endgame databases the program computes for itself: the offer at the
// first start, the Options item for more pieces, and the new files put
// into the running engine once it is idle.

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"

#include <QMenu>
#include <QTimer>

#include <thread>

#include "control/game_session.h"
#include "shell/endgame_preparation.h"
#include "shell/preparation_texts.h"
#include "ui/endgame_preparation_window.h"
#include "ui/main_window.h"

namespace velmora::ui {

namespace {

// How long the new files wait for a search or tool to end.
constexpr int kIdleRetryMs = 500;

int ThreadsOf(const MainWindowOptions& options) {
  if (options.preparation_threads > 0) return options.preparation_threads;
  return preparation_threads(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

}  // namespace

void MainWindow::BuildEndgamePreparationItem(QMenu* options) {
  compute_endgames_ = options->addAction("compute_endgames");
  compute_endgames_->setObjectName("compute_endgames");
  connect(compute_endgames_, &QAction::triggered, this, [this] { ShowEndgamePreparation(kLargerRunPieces); });
  RelabelEndgamePreparationItem();
}

void MainWindow::RelabelEndgamePreparationItem() {
  if (compute_endgames_ == nullptr) return;
  const Language language = session() != nullptr ? session()->texts.language() : Language::English;
  const std::string_view text = preparation_text(PreparationText::MenuItem, language);
  compute_endgames_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void MainWindow::OfferEndgameDatabasesAtFirstStart() {
  if (!options_.offer_endgame_databases || !first_start_ || !endgame_databases_missing(program_folder_)) return;
  ShowEndgamePreparation(options_.offer_pieces > 0 ? options_.offer_pieces : kFirstStartPieces);
}

void MainWindow::ShowEndgamePreparation(int max_pieces) {
  if (!started_ || shut_down_) return;
  // A running computation keeps its window, whatever was asked.
  if (endgame_preparation_ == nullptr || !endgame_preparation_->running()) {
    const Language language = session()->texts.language();
    endgame_preparation_ =
        std::make_unique<EndgamePreparationWindow>(program_folder_, max_pieces, ThreadsOf(options_), language, this);
    connect(endgame_preparation_.get(), &EndgamePreparationWindow::databasesReady, this,
            &MainWindow::PutInNewEndgameDatabases);
    endgame_preparation_->SetProtocol([this](const std::string& line) {
      if (!shut_down_) program_->protocol().WriteLine(line);
    });
  }
  endgame_preparation_->show();
  endgame_preparation_->raise();
}

void MainWindow::PutInNewEndgameDatabases() {
  if (!started_ || shut_down_) return;
  if (!engine_idle(session()->flags) || study_tools_.running != StudyTool::None) {
    QTimer::singleShot(kIdleRetryMs, this, &MainWindow::PutInNewEndgameDatabases);
    return;
  }
  if (ReopenEndgameDatabases(*program_)) program_->protocol().WriteLine(" endgame databases opened again");
}

}  // namespace velmora::ui
