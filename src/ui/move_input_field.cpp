// The move edit.
#include "ui/move_input_field.h"

#include "control/typed_input.h"
#include "ui/ui_texts.h"

namespace velmora::ui {

// Passes each user edit to the setup or move reader, depending on whether the setup panel is
// shown, and writes back the text that reader returns. Unchanged text means more typing is needed
// and emits nothing; otherwise secondFieldRequested, if due, comes before examined.
MoveInputField::MoveInputField(GameSession& session, QWidget* parent) : QLineEdit(parent), session_(session) {
  setObjectName("hand_input");
  setMaxLength(16);
  connect(this, &QLineEdit::textEdited, this, &MoveInputField::TextEdited);
}

void MoveInputField::TextEdited(const QString& text) {
  if (busy_) return;
  busy_ = true;
  const std::string typed = ToUtf8(text);
  const bool setup = session_.display.setup_panel_shown;
  // Determined before TypedMoveChanged handles the text, and never true during setup.
  const bool second_field =
      !setup && read_typed_move(typed, session_.play.notation, true).action == TypedMove::Action::ShowSecondField;
  const std::string kept = setup ? TypedSetupChanged(session_, typed) : TypedMoveChanged(session_, typed);
  busy_ = false;
  if (kept == typed) return;  // waiting for more input
  setText(Utf8(kept));
  if (second_field) emit secondFieldRequested();
  emit examined();
}

}  // namespace velmora::ui
