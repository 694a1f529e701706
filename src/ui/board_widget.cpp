#include "ui/board_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace velmora::ui {
namespace {

const QColor kLightSquare(0xEE, 0xD9, 0xB0);
const QColor kDarkSquare(0x7A, 0x4B, 0x2A);
const QColor kFrame(0x3B, 0x26, 0x16);
const QColor kWhitePiece(0xF7, 0xF3, 0xE8);
const QColor kBlackPiece(0x24, 0x20, 0x1E);
const QColor kCrown(0xD4, 0xA0, 0x17);

// Board row (0 = row 1 at the bottom) and column (0 = file a) of square s.
int RowOf(int s) { return (s - 1) / 4; }
int ColumnOf(int s) { return ((s - 1) % 4) * 2 + (RowOf(s) % 2 == 1 ? 1 : 0); }

}  // namespace

BoardWidget::BoardWidget(QWidget* parent) : QWidget(parent) {
  setMinimumSize(240, 240);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void BoardWidget::SetPosition(const Position& position) {
  position_ = position;
  update();
}

QRectF BoardWidget::BoardRect() const {
  const double side = std::min(width(), height());
  const double margin = side * 0.05;  // room for the file and rank labels
  const double board = side - 2 * margin;
  return {(width() - board) / 2.0, (height() - board) / 2.0, board, board};
}

QRectF BoardWidget::SquareRect(int square) const {
  const QRectF board = BoardRect();
  const double size = board.width() / 8.0;
  const int row = RowOf(square);
  return {board.left() + ColumnOf(square) * size, board.top() + (7 - row) * size, size, size};
}

void BoardWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), kFrame);
  DrawSquares(painter);
  DrawBorderLabels(painter);
  for (int s = 1; s <= kSquareCount; ++s)
    if (position_[s] != kEmpty) DrawPiece(painter, SquareRect(s), position_[s]);
}

void BoardWidget::DrawSquares(QPainter& painter) const {
  const QRectF board = BoardRect();
  painter.fillRect(board, kLightSquare);
  for (int s = 1; s <= kSquareCount; ++s) painter.fillRect(SquareRect(s), kDarkSquare);
}

void BoardWidget::DrawBorderLabels(QPainter& painter) const {
  const QRectF board = BoardRect();
  const double size = board.width() / 8.0;
  QFont font = painter.font();
  font.setPixelSize(std::max(8, static_cast<int>(size * 0.22)));
  painter.setFont(font);
  painter.setPen(kLightSquare);
  const double margin = board.top();
  for (int i = 0; i < 8; ++i) {
    const QRectF file(board.left() + i * size, board.bottom(), size, margin);
    painter.drawText(file, Qt::AlignCenter, QString(QChar('A' + i)));
    const QRectF rank(board.left() - margin, board.top() + (7 - i) * size, margin, size);
    painter.drawText(rank, Qt::AlignCenter, QString::number(i + 1));
  }
}

void BoardWidget::DrawPiece(QPainter& painter, const QRectF& square, int code) const {
  const bool white = code > 0;
  const QRectF disc = square.adjusted(square.width() * 0.12, square.height() * 0.12, -square.width() * 0.12,
                                      -square.height() * 0.12);
  QRadialGradient shading(disc.center() - QPointF(disc.width() * 0.2, disc.height() * 0.2), disc.width() * 0.7);
  const QColor base = white ? kWhitePiece : kBlackPiece;
  shading.setColorAt(0.0, base.lighter(white ? 105 : 220));
  shading.setColorAt(1.0, base.darker(white ? 125 : 110));
  painter.setPen(QPen(white ? QColor(0x80, 0x78, 0x68) : QColor(0x08, 0x08, 0x08), disc.width() * 0.04));
  painter.setBrush(shading);
  painter.drawEllipse(disc);
  // An inner ring, as on turned wooden pieces.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(white ? QColor(0xB8, 0xAE, 0x98) : QColor(0x50, 0x4A, 0x46), disc.width() * 0.03));
  painter.drawEllipse(disc.adjusted(disc.width() * 0.18, disc.height() * 0.18, -disc.width() * 0.18, -disc.height() * 0.18));
  if (IsKing(code)) {
    const QRectF crown = disc.adjusted(disc.width() * 0.28, disc.height() * 0.32, -disc.width() * 0.28, -disc.height() * 0.34);
    QPainterPath path;
    path.moveTo(crown.bottomLeft());
    path.lineTo(crown.left(), crown.top() + crown.height() * 0.25);
    path.lineTo(crown.left() + crown.width() * 0.25, crown.top() + crown.height() * 0.6);
    path.lineTo(crown.center().x(), crown.top());
    path.lineTo(crown.right() - crown.width() * 0.25, crown.top() + crown.height() * 0.6);
    path.lineTo(crown.right(), crown.top() + crown.height() * 0.25);
    path.lineTo(crown.bottomRight());
    path.closeSubpath();
    painter.setPen(QPen(kCrown.darker(140), disc.width() * 0.02));
    painter.setBrush(kCrown);
    painter.drawPath(path);
  }
}

}  // namespace velmora::ui
