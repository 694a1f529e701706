// The best-lines window.
#include "ui/best_lines_window.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/board_widget.h"
#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

// The picture is a copy of the board as large as the panel allows, down
// to squares of a few pixels: the panel gives way before the main board.
constexpr int kSmallestPicture = 8 * 8 + 20;

}  // namespace

BestLinesWindow::BestLinesWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName("best_lines_window");
  setWindowTitle("Best lines");
  line_ = PlainLabel(this);
  line_->setObjectName("best_line");
  line_->setWordWrap(true);
  line_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  board_ = new BoardWidget(this);
  board_->setObjectName("best_line_position");
  board_->setMinimumSize(kSmallestPicture, kSmallestPicture);
  board_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  board_->SetNumberPlace(NumberPlace::None);
  board_->SetEdgeLabelsShown(false);  // too small for them to be read
  board_->setAttribute(Qt::WA_TransparentForMouseEvents);
  board_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(line_);
  layout->addWidget(board_, 1);
}

void BestLinesWindow::ShowView(const BestLinesView& view, bool rotated) {
  line_->setText(Utf8(view.text));
  if (view.final_position) {
    // RotateBoard takes no target side, so it is called only when the picture's side differs from
    // the wanted one.
    if (board_->rotated() != rotated) board_->RotateBoard();
    board_->SetPosition(*view.final_position);
  }
  // Without a final position the picture is hidden, which also keeps the one from an earlier
  // forecast out of sight.
  board_->setVisible(view.final_position.has_value());
}

}  // namespace velmora::ui
