// The set-up panel beside the board while a position is set up (F3): five
// piece buttons (black king, black man, empty, white man, white king), the
// buttons that empty the board and put the start position, the check box
// "whites is beginnig" and Go. Every action is the core's
// (control/setup_editing.h, game_start.h); the board's own clicks in
// set-up mode go to SetupSquareClick, not through this panel.
#pragma once

#include <QWidget>

#include "control/game_session.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QPushButton;

namespace velmora::ui {

class SetupPanel : public QWidget {
  Q_OBJECT

 public:
  explicit SetupPanel(GameSession& session, QWidget* parent = nullptr);

  // Shows what the session holds: the panel while set-up mode lasts, the
  // selected piece button and the check box.
  void Refresh();
  // Captions and hints in the current language.
  void Relabel();

  // The button of a piece code (-2..2), and the other controls.
  QPushButton* piece_button(int piece) const;
  QCheckBox* whites_begin_box() const { return whites_begin_; }
  QPushButton* clean_button() const { return clean_; }
  QPushButton* standard_button() const { return standard_; }
  QPushButton* go_button() const { return go_; }

 signals:
  // The board or the side to move changed: the window redraws.
  void changed();
  // Go ran: play started (or a refused position was replaced by a new game).
  void goPressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int PieceOf(const QObject* button) const;

  GameSession& session_;
  QButtonGroup* pieces_ = nullptr;
  QCheckBox* whites_begin_ = nullptr;
  QPushButton* clean_ = nullptr;
  QPushButton* standard_ = nullptr;
  QPushButton* go_ = nullptr;
};

}  // namespace velmora::ui
