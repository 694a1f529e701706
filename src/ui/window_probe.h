// What scripts read of the running program, asked for by environment
// variables: VELMORA_REPORT_STARTUP prints to standard error when the main
// window was first painted after start-up and when it first answered an
// event (the smoke run's figures); VELMORA_GEOMETRY_FILE names a file that
// gets the window's, the board's and its labels' rectangles on the screen
// whenever they change (the screenshot script checks that the board is
// whole); with VELMORA_GEOMETRY_WORD it also gets where that move stands
// first in the rich notation view while the view is open (the script clicks
// it).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

namespace velmora::ui {

class MainWindow;

class WindowProbe : public QObject {
  Q_OBJECT

 public:
  // `since_start` runs from the program's start.
  WindowProbe(MainWindow& window, const QElapsedTimer& since_start);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WriteGeometry();

  MainWindow& window_;
  QElapsedTimer since_start_;
  bool report_startup_ = false;
  bool painted_ = false;
  QString geometry_file_;
  QString word_;
  QString written_;
  QTimer geometry_timer_;
};

}  // namespace velmora::ui
