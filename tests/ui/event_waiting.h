// Waiting in widget tests: the event loop and the window's timers run
// until a condition holds, so a test waits as long as the program needs
// and no longer.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <functional>

namespace velmora::ui {

// True once `done` holds; false when `limit_ms` pass first.
inline bool WaitFor(const std::function<bool()>& done, int limit_ms = 20000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limit_ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(5);
  }
  return true;
}

}  // namespace velmora::ui
