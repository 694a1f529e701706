// The board: 8x8 squares with the pieces of a position, White at the
// bottom, drawn with QPainter and scaled to the widget.
#pragma once

#include <QWidget>

#include "rules/position.h"

namespace velmora::ui {

class BoardWidget : public QWidget {
  Q_OBJECT

 public:
  explicit BoardWidget(QWidget* parent = nullptr);

  void SetPosition(const Position& position);
  const Position& position() const { return position_; }

  QSize sizeHint() const override { return {560, 560}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return width; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF BoardRect() const;
  QRectF SquareRect(int square) const;
  void DrawSquares(QPainter& painter) const;
  void DrawBorderLabels(QPainter& painter) const;
  void DrawPiece(QPainter& painter, const QRectF& square, int code) const;

  Position position_ = Position::Initial();
};

}  // namespace velmora::ui
