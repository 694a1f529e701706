#include "ui/startup_screen.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QScreen>

#include "velmora_version.h"

namespace velmora::ui {

namespace {

constexpr int kWidth = 976;
constexpr int kHeight = 576;

// A corner of a board with a few pieces, drawn at `origin`.
void DrawBoardMotif(QPainter& painter, QPointF origin, double square) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 6; ++column) {
      const QRectF cell(origin.x() + column * square, origin.y() + row * square, square, square);
      const bool dark = (row + column) % 2 == 1;
      painter.fillRect(cell, dark ? QColor(0x7A, 0x4B, 0x2A) : QColor(0xEE, 0xD9, 0xB0));
      // Pieces stand on dark squares of the outer rows only: dark ones in row 0 at columns 1, 3, 5
      // and light ones in row 3 at 0, 2, 4.
      if (!dark || row == 1 || row == 2) continue;
      const QRectF disc = cell.adjusted(square * 0.12, square * 0.12, -square * 0.12, -square * 0.12);
      // The centre of the gradient lies up and to the left, so the disc looks lit from there.
      QRadialGradient shading(disc.center() - QPointF(disc.width() * 0.2, disc.height() * 0.2), disc.width() * 0.7);
      const QColor base = row == 0 ? QColor(0x24, 0x20, 0x1E) : QColor(0xF7, 0xF3, 0xE8);
      shading.setColorAt(0.0, base.lighter(row == 0 ? 220 : 105));
      shading.setColorAt(1.0, base.darker(row == 0 ? 110 : 125));
      painter.setPen(Qt::NoPen);
      painter.setBrush(shading);
      painter.drawEllipse(disc);
    }
  }
}

}  // namespace

StartupScreen::StartupScreen(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("First_form");
  setWindowTitle("VELMORA");
  setFixedSize(kWidth, kHeight);
  // Must follow setFixedSize, because rect() gives half the window's size here.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

QString StartupScreen::NameLine() { return "VELMORA " + QString::fromUtf8(kVersionWords.data(), kVersionWords.size()) + " "; }

void StartupScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height());
  sky.setColorAt(0.0, QColor(0x2B, 0x1A, 0x0E));
  sky.setColorAt(1.0, QColor(0x6B, 0x3F, 0x1F));
  painter.fillRect(rect(), sky);
  // The board covers x from about 537 to 921; the text boxes end at 532 or before, so they do not
  // meet.
  DrawBoardMotif(painter, QPointF(width() * 0.55, height() * 0.3), 64);
  QFont title = font();
  title.setPixelSize(72);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(QColor(0xF2, 0xC9, 0x4C));
  painter.drawText(QRectF(40, 60, width() * 0.5, 120), Qt::AlignLeft | Qt::AlignVCenter, "VELMORA");
  QFont line = font();
  line.setPixelSize(22);
  painter.setFont(line);
  painter.setPen(QColor(0xEE, 0xD9, 0xB0));
  painter.drawText(QRectF(44, 190, width() * 0.5, 40), Qt::AlignLeft | Qt::AlignVCenter, NameLine());
}

}  // namespace velmora::ui
