// The "Set time" dialog (Ctrl+T): the time for the game in control periods
// with the Fischer increment, or a time per move. The rules (ranges, the
// stepping of the first-period moves, what OK does to the clocks) are the
// core's (control/set_time_dialog.h, clock_control.h); the dialog shows
// the controls and hands their values over.
//
// Clicking into or changing a control of one panel selects that panel;
// the selected heading stands bold and underlined. In the analytic model
// only the per-move panel is shown. The increment is written to the time
// control at every change, even when the dialog is then cancelled.
#pragma once

#include <QDialog>
#include <QSpinBox>

#include "control/game_session.h"
#include "control/set_time_dialog.h"

class QLabel;
class QRadioButton;

namespace velmora::ui {

// `t_f_move`: 0 or 10..200; stepping down from 10 gives 0, up from 0
// gives 10; a typed value out of range becomes 200 when editing ends.
class FirstMovesSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  explicit FirstMovesSpinBox(QWidget* parent = nullptr);
  void stepBy(int steps) override;
};

// `T_p_m_m`: steps by 1 below 180 minutes and by 10 from 180.
class MoveMinutesSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  explicit MoveMinutesSpinBox(QWidget* parent = nullptr);
  void stepBy(int steps) override;
};

class SetTimeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SetTimeDialog(GameSession& session, QWidget* parent = nullptr);

  // What the controls hold now, with the panel selected.
  SetTimeFields fields() const;

  // The controls, named as the program knows them.
  QSpinBox* first_moves() const { return first_moves_; }    // t_f_move
  QSpinBox* first_minutes() const { return first_minutes_; }  // t_f_min
  QSpinBox* fischer() const { return fischer_; }            // SpinEdit1
  QSpinBox* next_moves() const { return next_moves_; }      // t_n_move
  QSpinBox* next_minutes() const { return next_minutes_; }  // t_n_min
  QSpinBox* move_minutes() const { return move_minutes_; }  // T_p_m_m
  QSpinBox* move_seconds() const { return move_seconds_; }  // T_p_m_s
  QWidget* game_panel() const { return game_panel_; }
  QWidget* next_period_row() const { return next_row_; }
  QLabel* first_line_start() const { return first_start_; }  // "First " or "One"

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildGamePanel();
  QWidget* BuildPerMovePanel();
  void Fill(const SetTimeFields& fields);
  void Select(TimePanel panel);
  void ControlTouched(QObject* control);
  void ShowLayout();
  void Confirm();

  GameSession& session_;
  TimePanel selected_ = TimePanel::Game;
  bool touched_ = false;
  bool filling_ = false;

  QWidget* game_panel_ = nullptr;
  QWidget* per_move_panel_ = nullptr;
  QWidget* next_row_ = nullptr;
  QRadioButton* game_heading_ = nullptr;
  QRadioButton* per_move_heading_ = nullptr;
  QLabel* first_start_ = nullptr;
  QLabel* first_unit_ = nullptr;
  QSpinBox* first_moves_ = nullptr;
  QSpinBox* first_minutes_ = nullptr;
  QSpinBox* fischer_ = nullptr;
  QSpinBox* next_moves_ = nullptr;
  QSpinBox* next_minutes_ = nullptr;
  QSpinBox* move_minutes_ = nullptr;
  QSpinBox* move_seconds_ = nullptr;
};

// Shows the dialog modally; OK applies it to the session's time control
// (protocol line, clocks, window caption). True when confirmed.
bool RunSetTimeDialog(QWidget* parent, GameSession& session);

}  // namespace velmora::ui
