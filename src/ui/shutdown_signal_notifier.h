// SIGTERM and SIGINT as a Qt signal of the window's thread: the core's
// termination signals make a descriptor readable, and a socket notifier
// watching it reports the request in the event loop, where the orderly
// shut-down may run.
#pragma once

#include <QObject>

#include "shell/termination_signals.h"

class QSocketNotifier;

namespace velmora::ui {

class ShutdownSignalNotifier : public QObject {
  Q_OBJECT

 public:
  explicit ShutdownSignalNotifier(QObject* parent = nullptr);
  bool installed() const { return notifier_ != nullptr; }

 Q_SIGNALS:
  void shutdownRequested();

 private:
  TerminationSignals signals_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace velmora::ui
