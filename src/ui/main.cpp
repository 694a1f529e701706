// velmora: the desktop program.
#include <QApplication>

#include "ui/main_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Velmora");
  velmora::ui::MainWindow window;
  window.show();
  return QApplication::exec();
}
