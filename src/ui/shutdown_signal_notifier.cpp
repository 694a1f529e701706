/*
 * Emits shutdownRequested from the event loop when Take() returns true; without installed signals
 * there is no notifier and nothing is emitted.
 */
#include "ui/shutdown_signal_notifier.h"

#include <QSocketNotifier>

namespace velmora::ui {

ShutdownSignalNotifier::ShutdownSignalNotifier(QObject* parent) : QObject(parent) {
  if (!signals_.installed()) return;
  notifier_ = new QSocketNotifier(signals_.read_fd(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    if (signals_.Take()) Q_EMIT shutdownRequested();
  });
}

}  // namespace velmora::ui
