// The best-lines window (Ctrl+4, "best lines" in the View menu): the
// engine's last forecast with move numbers, and a picture of the position
// it expects at the end of that forecast, drawn like the main board.
#pragma once

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "control/best_lines.h"

#include <QWidget>

class QLabel;

namespace velmora::ui {

class BoardWidget;

class BestLinesWindow : public QWidget {
  Q_OBJECT

 public:
  explicit BestLinesWindow(QWidget* parent = nullptr);

  // The forecast text and, when there is one, the final position, seen
  // from the side the main board shows at the bottom.
  void ShowView(const BestLinesView& view, bool rotated);
  void SetCaption(const QString& caption) { setWindowTitle(caption); }

  QLabel* line_label() const { return line_; }
  BoardWidget* final_board() const { return board_; }

 private:
  QLabel* line_ = nullptr;
  BoardWidget* board_ = nullptr;
};

}  // namespace velmora::ui
