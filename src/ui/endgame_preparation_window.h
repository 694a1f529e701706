// The window that computes the endgame databases while the program plays:
// what they give and what they cost, a progress bar, Stop. It shows at the
// first start without databases (five pieces) and from the options menu
// (six pieces). The work runs on threads of its own; its reports come
// back to this window's thread as queued calls.
#pragma once

// The core's headers come before Qt's (Qt's keyword macros).
#include "shell/endgame_preparation.h"
#include "shell/preparation_texts.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace velmora::ui {

class EndgamePreparationWindow : public QDialog {
  Q_OBJECT

 public:
  EndgamePreparationWindow(const std::filesystem::path& folder, int max_pieces, int threads, Language language,
                           QWidget* parent = nullptr);
  // Closing the window leaves the work running (the program plays on and
  // the window can be shown again); destroying it stops the work.
  ~EndgamePreparationWindow() override;

  bool running() const { return preparation_.running(); }
  // Where the window writes its protocol lines (the start and the end of
  // a run); none by default.
  void SetProtocol(std::function<void(const std::string&)> write) { write_protocol_ = std::move(write); }
  const PreparationPlan& plan() const { return plan_; }

 public slots:
  void StartComputing();
  void StopComputing();

 signals:
  // Every file of the plan is complete: the program may open them.
  void databasesReady();
  // The computation ended, whichever way.
  void finished(bool ok);

 private:
  QString Text(PreparationText text) const;
  void ShowProgress(const PreparationProgress& progress);
  void ShowOutcome(const PreparationOutcome& outcome);

  std::function<void(const std::string&)> write_protocol_;
  PreparationPlan plan_;
  Language language_;
  EndgamePreparation preparation_;
  QLabel* status_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* compute_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace velmora::ui
