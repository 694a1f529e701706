#include "ui/main_window.h"

#include <QMenuBar>

#include "ui/board_widget.h"

namespace velmora::ui {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), board_(new BoardWidget(this)) {
  setWindowTitle("Velmora (6.55.0.15)");
  setCentralWidget(board_);
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(tr("E&xit"), this, &QWidget::close);
  resize(640, 680);
}

}  // namespace velmora::ui
