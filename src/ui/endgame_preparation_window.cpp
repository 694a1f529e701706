#include "ui/endgame_preparation_window.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "shell/preparation_texts.h"

namespace velmora::ui {

namespace {

constexpr int kProgressSteps = 1000;
// The texts wrap at this width; the window takes the height they need.
constexpr int kTextWidth = 520;

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

EndgamePreparationWindow::EndgamePreparationWindow(const std::filesystem::path& folder, int max_pieces, int threads,
                                                   Language language, QWidget* parent)
    : QDialog(parent), plan_(plan_preparation(folder, max_pieces, threads)), language_(language) {
  setObjectName("EndgamePreparation");
  setWindowTitle(Text(PreparationText::WindowTitle));
  setModal(false);

  auto* note = new QLabel(Text(max_pieces > kFirstStartPieces ? PreparationText::LargerRunNote
                                                               : PreparationText::FirstStartNote));
  note->setObjectName("note");
  note->setWordWrap(true);
  note->setFixedWidth(kTextWidth);
  auto* cost = new QLabel(Text(PreparationText::FilesSize) + QString::fromStdString(size_text(plan_.file_bytes)) +
                          ".  " + Text(PreparationText::Time) +
                          QString::fromStdString(duration_text(plan_.seconds, language_)) + ".");
  cost->setObjectName("cost");
  progress_ = new QProgressBar;
  progress_->setObjectName("progress");
  progress_->setRange(0, kProgressSteps);
  progress_->setValue(0);
  status_ = new QLabel;
  status_->setObjectName("status");
  status_->setWordWrap(true);
  status_->setFixedWidth(kTextWidth);

  compute_ = new QPushButton(Text(PreparationText::Compute));
  compute_->setObjectName("compute");
  compute_->setDefault(true);
  stop_ = new QPushButton(Text(PreparationText::Stop));
  stop_->setObjectName("stop");
  stop_->setEnabled(false);
  close_ = new QPushButton(Text(PreparationText::Close));
  close_->setObjectName("close");
  connect(compute_, &QPushButton::clicked, this, &EndgamePreparationWindow::StartComputing);
  connect(stop_, &QPushButton::clicked, this, &EndgamePreparationWindow::StopComputing);
  connect(close_, &QPushButton::clicked, this, &QDialog::close);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(compute_);
  buttons->addWidget(stop_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note);
  layout->addWidget(cost);
  layout->addWidget(progress_);
  layout->addWidget(status_);
  layout->addLayout(buttons);
  // Wrapped labels get their height only from a layout that sizes the
  // window to them.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The threads end before the window they report to goes.
EndgamePreparationWindow::~EndgamePreparationWindow() {
  preparation_.Stop();
  preparation_.Wait();
}

QString EndgamePreparationWindow::Text(PreparationText text) const {
  return FromUtf8(preparation_text(text, language_));
}

void EndgamePreparationWindow::StartComputing() {
  // Queued calls to this window: they are dropped once it is gone.
  const bool started = preparation_.Start(
      plan_,
      [this](const PreparationProgress& progress) {
        QMetaObject::invokeMethod(this, [this, progress] { ShowProgress(progress); }, Qt::QueuedConnection);
      },
      [this](const PreparationOutcome& outcome) {
        QMetaObject::invokeMethod(this, [this, outcome] { ShowOutcome(outcome); }, Qt::QueuedConnection);
      });
  if (!started) return;
  if (write_protocol_)
    write_protocol_(" compute endgame databases from user! pieces=" + std::to_string(plan_.jobs.front().max_pieces) +
                    " threads=" + std::to_string(plan_.threads) + " folder=" + plan_.folder.string());
  compute_->setEnabled(false);
  stop_->setEnabled(true);
  progress_->setValue(0);
  status_->setText(Text(PreparationText::Computing) + "...");
}

void EndgamePreparationWindow::StopComputing() {
  preparation_.Stop();
  stop_->setEnabled(false);
}

void EndgamePreparationWindow::ShowProgress(const PreparationProgress& progress) {
  if (!stop_->isEnabled()) return;  // a stopped run skips its last classes quickly
  progress_->setValue(static_cast<int>(progress.fraction * kProgressSteps));
  const PreparationJob& job = plan_.jobs[static_cast<std::size_t>(progress.job)];
  status_->setText(Text(PreparationText::Computing) + " (" +
                   Text(job.giveaway ? PreparationText::GiveawayGame : PreparationText::NormalGame) + ", " +
                   QString::number(progress.job + 1) + "/" + QString::number(progress.jobs) + "): " +
                   QString::fromStdString(ProgressLine(progress.generation)));
}

void EndgamePreparationWindow::ShowOutcome(const PreparationOutcome& outcome) {
  preparation_.Wait();
  if (write_protocol_)
    write_protocol_(" endgame databases computed ok=" + std::to_string(outcome.ok) + " stopped=" +
                    std::to_string(outcome.stopped) + " variants=" + std::to_string(outcome.jobs_done) +
                    " ms=" + std::to_string(outcome.milliseconds) +
                    (outcome.ok || outcome.stopped ? std::string() : " error=" + outcome.error));
  stop_->setEnabled(false);
  if (outcome.ok) {
    progress_->setValue(kProgressSteps);
    status_->setText(Text(PreparationText::Finished));
    compute_->setEnabled(false);
  } else {
    status_->setText(outcome.stopped ? Text(PreparationText::Stopped)
                                     : Text(PreparationText::Failed) + QString::fromStdString(outcome.error));
    compute_->setEnabled(true);
  }
  // Variants completed before a stop are whole and usable too.
  if (outcome.jobs_done > 0) emit databasesReady();
  emit finished(outcome.ok);
}

}  // namespace velmora::ui
