/*
 * Draws the toolbar's icons with QPainter, so no image files are needed. DrawToolIcon prepares a
 * transparent square and DrawOn picks the drawing for the requested icon, building it from a few
 * shared shapes. All coordinates are fixed numbers for a 32 by 32 square. The shapes leave their
 * pen and brush set in the painter, so each drawing sets its own before it uses them.
 */
#include "ui/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velmora::ui {

namespace {

constexpr int kSize = 32;
const QColor kInk(0x3B, 0x26, 0x16);
const QColor kLight(0xF7, 0xF3, 0xE8);
const QColor kDark(0x24, 0x20, 0x1E);

// The two directions mirror each other about x = 16: the tip is at 5 or 27, the base of the head
// at 17 or 15.
void Arrow(QPainter& painter, bool to_the_left) {
  QPainterPath path;
  const double tip = to_the_left ? 5 : 27;
  const double base = to_the_left ? 17 : 15;
  path.moveTo(tip, 16);
  path.lineTo(base, 6);
  path.lineTo(base, 12);
  path.lineTo(to_the_left ? 27 : 5, 12);
  path.lineTo(to_the_left ? 27 : 5, 20);
  path.lineTo(base, 20);
  path.lineTo(base, 26);
  path.closeSubpath();
  painter.fillPath(path, kInk);
}

void Piece(QPainter& painter, QRectF where, bool white) {
  painter.setPen(QPen(white ? QColor(0x80, 0x78, 0x68) : Qt::black, 1.2));
  painter.setBrush(white ? kLight : kDark);
  painter.drawEllipse(where);
}

// A man for a side played by the human, a man with a dot for the engine.
void Pairing(QPainter& painter, bool white_human, bool black_human) {
  // Each man is 14 wide, centred at (9, 16) and (23, 16), and the 4 by 4 dots below share these
  // centres.
  Piece(painter, QRectF(2, 9, 14, 14), true);
  Piece(painter, QRectF(16, 9, 14, 14), false);
  painter.setPen(Qt::NoPen);
  if (!white_human) painter.fillRect(QRectF(7, 14, 4, 4), QColor(0xC0, 0x30, 0x20));
  if (!black_human) painter.fillRect(QRectF(21, 14, 4, 4), QColor(0xE0, 0x60, 0x40));
}

// A small board of four squares with a man on it: the position tools.
void PositionMark(QPainter& painter, QPointF corner) {
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) painter.fillRect(QRectF(corner.x() + i * 6, corner.y() + j * 6, 6, 6), (i + j) % 2 ? kInk : kLight);
  // The man stands on the upper right square, which is an ink one, with half a unit left free on
  // each side.
  Piece(painter, QRectF(corner.x() + 6.5, corner.y() + 0.5, 5, 5), true);
}

void DrawOn(QPainter& painter, ToolIcon icon) {
  switch (icon) {
    case ToolIcon::NewGame:
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) painter.fillRect(QRectF(4 + i * 6, 4 + j * 6, 6, 6), (i + j) % 2 ? kInk : kLight);
      painter.setPen(QPen(kInk, 1));
      // Four squares of 6 make 24, so the frame runs exactly along the edge of the board.
      painter.drawRect(QRectF(4, 4, 24, 24));
      break;
    case ToolIcon::Undo: Arrow(painter, true); break;
    case ToolIcon::Repeat: Arrow(painter, false); break;
    case ToolIcon::Stop:
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(0xC0, 0x20, 0x20));
      painter.drawEllipse(QRectF(3, 3, 26, 26));
      painter.fillRect(QRectF(10, 10, 12, 12), Qt::white);
      break;
    case ToolIcon::OfferDraw:
      Piece(painter, QRectF(3, 9, 13, 13), true);
      Piece(painter, QRectF(16, 9, 13, 13), false);
      // Set after the men, since Piece leaves its own thinner pen behind.
      painter.setPen(QPen(kInk, 2));
      painter.drawLine(QPointF(8, 27), QPointF(24, 27));
      painter.drawLine(QPointF(8, 5), QPointF(24, 5));
      break;
    case ToolIcon::Rotate: {
      painter.setPen(QPen(kInk, 3));
      painter.setBrush(Qt::NoBrush);
      // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. This one
      // runs from 30 to 330 degrees and leaves a gap of 60 at the right; the arrow head covers its
      // upper end near (24.7, 11).
      painter.drawArc(QRectF(6, 6, 20, 20), 30 * 16, 300 * 16);
      QPainterPath head;
      head.moveTo(27, 6);
      head.lineTo(27, 15);
      head.lineTo(19, 11);
      head.closeSubpath();
      painter.fillPath(head, kInk);
      break;
    }
    // The arguments are white, then black: here white is the human and the black man gets the dot.
    case ToolIcon::PlayerComputer: Pairing(painter, true, false); break;
    case ToolIcon::ComputerPlayer: Pairing(painter, false, true); break;
    case ToolIcon::PlayerPlayer: Pairing(painter, true, true); break;
    case ToolIcon::ComputerComputer: Pairing(painter, false, false); break;
    case ToolIcon::Load:
      painter.setPen(QPen(kInk, 2));
      painter.setBrush(QColor(0xE8, 0xC0, 0x60));
      painter.drawRect(QRectF(4, 10, 24, 16));
      painter.drawRect(QRectF(4, 6, 10, 4));
      break;
    case ToolIcon::Save:
      painter.setPen(QPen(kInk, 2));
      painter.setBrush(QColor(0x50, 0x70, 0xA0));
      painter.drawRect(QRectF(5, 5, 22, 22));
      painter.fillRect(QRectF(10, 5, 12, 8), kLight);
      break;
    case ToolIcon::LoadPosition:
      painter.setPen(QPen(kInk, 2));
      painter.setBrush(QColor(0xE8, 0xC0, 0x60));
      painter.drawRect(QRectF(4, 10, 24, 16));
      painter.drawRect(QRectF(4, 6, 10, 4));
      // Comes last, as it must lie over the folder and changes the pen and brush.
      PositionMark(painter, QPointF(10, 12));
      break;
    case ToolIcon::SavePosition:
      painter.setPen(QPen(kInk, 2));
      painter.setBrush(QColor(0x50, 0x70, 0xA0));
      painter.drawRect(QRectF(5, 5, 22, 22));
      PositionMark(painter, QPointF(10, 13));
      break;
  }
}

}  // namespace

QIcon DrawToolIcon(ToolIcon icon) {
  QPixmap pixmap(kSize, kSize);
  // A new pixmap has undefined content, so it is cleared before drawing; what the icon leaves free
  // shows the button behind it.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawOn(painter, icon);
  return QIcon(pixmap);
}

}  // namespace velmora::ui
