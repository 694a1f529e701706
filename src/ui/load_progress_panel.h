// The progress of a long load (a games file, an import, an export) with
// its Stop button. The window port hands ShowProgress to it; the reader
// asks stop_requested() between games (ReaderOptions::stop_requested).
// Showing it again for a new run forgets an old Stop.
#pragma once

#include <QWidget>
#include <functional>
#include <string_view>

#include "shell/interface_texts.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace velmora::ui {

class LoadProgressPanel : public QWidget {
  Q_OBJECT

 public:
  explicit LoadProgressPanel(const InterfaceTexts& texts, QWidget* parent = nullptr);

  // `done` of `total`; a total of 0 hides the panel. `what` may name a
  // file and is shown as plain text.
  void ShowProgress(std::string_view what, long long done, long long total);
  bool stop_requested() const { return stop_requested_; }
  // For the reader's options: asks this panel.
  std::function<bool()> StopQuery() const {
    return [this] { return stop_requested_; };
  }
  void Relabel();

  QLabel* what_label() const { return what_; }
  QProgressBar* bar() const { return bar_; }
  QPushButton* stop_button() const { return stop_; }

 signals:
  void stopClicked();

 private:
  const InterfaceTexts& texts_;
  bool stop_requested_ = false;
  QLabel* what_ = nullptr;
  QLabel* count_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* stop_ = nullptr;
};

}  // namespace velmora::ui
