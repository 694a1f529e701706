// The best-lines window.
#include "ui/best_lines_window.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/board_widget.h"
#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

// The picture is a small copy of the board.
constexpr int kPictureSquareSize = 24;

}  // namespace

BestLinesWindow::BestLinesWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName("best_lines_window");
  setWindowTitle("Best lines");
  line_ = PlainLabel(this);
  line_->setObjectName("best_line");
  line_->setWordWrap(true);
  line_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // With squares of 24 this is 8 * 24 + 40 = 232 pixels, so the wrapped text is never narrower
  // than the eight squares below it.
  line_->setMinimumWidth(8 * kPictureSquareSize + 40);
  board_ = new BoardWidget(this);
  board_->setObjectName("best_line_position");
  board_->SetSquareSize(kPictureSquareSize);
  board_->SetNumberPlace(NumberPlace::None);
  // Mouse events pass by the picture, so clicking it cannot operate the board widget.
  board_->setAttribute(Qt::WA_TransparentForMouseEvents);
  board_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(line_);
  layout->addWidget(board_, 0, Qt::AlignHCenter);
  layout->addStretch(1);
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
