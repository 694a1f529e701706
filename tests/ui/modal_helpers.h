// Driving modal windows in widget tests: the test schedules what the user
// does once the window is up, then calls the function that runs it.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace velmora::ui::testing {

// Calls `act` with the modal window as soon as one is shown (polled from
// the modal window's own event loop).
inline void WhenModalShown(std::function<void(QWidget*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    act(modal);
  });
  poll->start();
}

}  // namespace velmora::ui::testing
