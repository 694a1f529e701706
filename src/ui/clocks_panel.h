// The two game clocks above the board: hours, minutes and seconds of each
// side as the core's ClockFace gives them, in red once that side's time
// has run out. The window's clock port hands every update to ShowClocks.
#pragma once

#include <QWidget>

#include "shell/interface_texts.h"
#include "shell/window_port.h"

class QLabel;

namespace velmora::ui {

class ClocksPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ClocksPanel(const InterfaceTexts& texts, QWidget* parent = nullptr);

  void ShowClocks(const ClockFace& white, const ClockFace& black);
  // The side names in the current language.
  void Relabel();

  // What a side's clock shows, "h:mm:ss", and whether in red.
  QString Shown(int side) const;
  bool ShowsOverrun(int side) const;

 private:
  struct Face {
    QLabel* name = nullptr;
    QLabel* parts[3] = {};  // hours, minutes, seconds
    bool overrun = false;
  };
  QWidget* MakeFace(Face& face, const char* panel_name, const char* label_prefix);
  static void Show(Face& face, const ClockFace& clock);

  const InterfaceTexts& texts_;
  Face white_;
  Face black_;
};

}  // namespace velmora::ui
