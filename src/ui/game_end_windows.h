// The small windows at the end of a game: the draw window (its code chose
// the text; the engine's own offer asks Yes or No), the win window, and
// the games statistics window with its "Clear statistic" button. The
// texts come from the core (control/end_windows.h, game_statistics.h) in
// the current language; these classes only show them and report the
// button pressed.
#pragma once

#include <QDialog>
#include <string_view>

#include "control/game_statistics.h"
#include "shell/interface_texts.h"
#include "shell/window_port.h"

class QLabel;
class QPushButton;

namespace velmora::ui {

// The draw window. Yes and No for the engine's offer, Ok for every other
// code; closing it by the title bar answers Closed.
class DrawWindow : public QDialog {
  Q_OBJECT

 public:
  explicit DrawWindow(const DrawWindowContent& content, QWidget* parent = nullptr,
                      const InterfaceTexts* texts = nullptr);

  DrawWindowAnswer answer() const { return answer_; }
  // The buttons, for the window's owner and the tests: Yes and No exist
  // only for the engine's offer, Ok only otherwise.
  QPushButton* yes_button() const { return yes_; }
  QPushButton* no_button() const { return no_; }
  QPushButton* ok_button() const { return ok_; }

 private:
  void Answer(DrawWindowAnswer answer);

  DrawWindowAnswer answer_ = DrawWindowAnswer::Closed;
  QPushButton* yes_ = nullptr;
  QPushButton* no_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// Shows the draw window modally and returns the button pressed.
DrawWindowAnswer RunDrawWindow(QWidget* parent, const DrawWindowContent& content,
                               const InterfaceTexts* texts = nullptr);

// The win window: caption "Win", the text, one Ok button.
class WinWindow : public QDialog {
  Q_OBJECT

 public:
  // `texts`: the language of its button (English without).
  WinWindow(std::string_view caption, std::string_view text, QWidget* parent = nullptr,
            const InterfaceTexts* texts = nullptr);
};

void RunWinWindow(QWidget* parent, std::string_view caption, std::string_view text,
                  const InterfaceTexts* texts = nullptr);

// The statistics window: the six counters in the clearable column and in
// the "Total" column. "Clear statistic" zeroes the clearable column of
// `stats` at once (the settings file keeps it at exit); "Exit" closes.
class StatisticsDialog : public QDialog {
  Q_OBJECT

 public:
  StatisticsDialog(GameStatistics& stats, const InterfaceTexts& texts, QWidget* parent = nullptr);

  QPushButton* clear_button() const { return clear_; }
  // The shown value of counter row `row` (0..5) in the clearable column
  // (total false) or the "Total" column.
  QString ShownValue(int row, bool total) const;

 private:
  void ShowCounters();

  GameStatistics& stats_;
  const InterfaceTexts& texts_;
  QLabel* values_[kStatisticsRows] = {};
  QLabel* totals_[kStatisticsRows] = {};
  QPushButton* clear_ = nullptr;
};

void RunStatisticsWindow(QWidget* parent, GameStatistics& stats, const InterfaceTexts& texts);

}  // namespace velmora::ui
