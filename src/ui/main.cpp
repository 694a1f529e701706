// velmora: the desktop program.
#include <QApplication>
#include <QElapsedTimer>

#include <string>
#include <vector>

#include "ui/main_window.h"
#include "ui/shutdown_signal_notifier.h"
#include "ui/window_probe.h"

int main(int argc, char** argv) {
  QElapsedTimer since_start;
  since_start.start();
  QApplication application(argc, argv);
  QApplication::setApplicationName("Velmora");
  QApplication::setApplicationDisplayName("Velmora");
  velmora::ui::MainWindowOptions options;
  for (int i = 1; i < argc; ++i) options.arguments.emplace_back(argv[i]);
  // The first start of a folder without endgame databases offers them.
  options.offer_endgame_databases = true;
  velmora::ui::MainWindow window(options);
  new velmora::ui::WindowProbe(window, since_start);
  // A logout or Ctrl+C closes the program as its Exit does, asking nothing.
  velmora::ui::ShutdownSignalNotifier termination;
  QObject::connect(&termination, &velmora::ui::ShutdownSignalNotifier::shutdownRequested, &window,
                   [&window] { window.ShutDownQuietly(); });
  window.show();
  return QApplication::exec();
}
