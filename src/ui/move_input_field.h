// The move edit ("hand input"): moves typed in the user's notation
// ("9-13", "c3-d4") and, while the set-up panel is shown, set-up commands
// ("+c3", "--b8"). The core reads the text at every change
// (control/typed_input.h) and says what the field keeps; a text it
// carried out or refused is cleared.
#pragma once

#include <QLineEdit>

#include "control/game_session.h"

namespace velmora::ui {

class MoveInputField : public QLineEdit {
  Q_OBJECT

 public:
  explicit MoveInputField(GameSession& session, QWidget* parent = nullptr);

 signals:
  // The text was carried out or refused (the field is empty again): the
  // board and the moves grid may have changed.
  void examined();
  // "=" in play: the second edit field is to be shown.
  void secondFieldRequested();

 private:
  void TextEdited(const QString& text);

  GameSession& session_;
  // A move that asks for a capture route opens a window; typing on
  // meanwhile must not start a second move.
  bool busy_ = false;
};

}  // namespace velmora::ui
