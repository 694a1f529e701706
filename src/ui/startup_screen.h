// The start-up screen: a window of the program's own drawing with its
// name and version, shown from the program's start until start-up ends.
#pragma once

#include <QWidget>

namespace velmora::ui {

class StartupScreen : public QWidget {
  Q_OBJECT

 public:
  explicit StartupScreen(QWidget* parent = nullptr);

  // The name line: the upper-cased name, a blank, the version and a blank.
  static QString NameLine();

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora::ui
