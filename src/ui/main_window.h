// The main window of the desktop program.
#pragma once

#include <QMainWindow>

namespace velmora::ui {

class BoardWidget;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);

  BoardWidget* board() const { return board_; }

 private:
  BoardWidget* board_;
};

}  // namespace velmora::ui
