// The header dialog of a game: date, event, site, the two players, the
// comment (the game's Note) and the result. It edits the core's
// HeaderDialogFields (records/game_header.h); applying them to the game's
// header is the core's apply_header_dialog. Every text is outside text
// and stays plain. Every field is one line: each is written as a PDN tag,
// which a line break would tear apart.
#pragma once

#include <QDialog>

#include "records/game_header.h"
#include "shell/interface_texts.h"

class QButtonGroup;
class QLineEdit;

namespace velmora::ui {

class HeaderDialog : public QDialog {
  Q_OBJECT

 public:
  HeaderDialog(const HeaderDialogFields& fields, const InterfaceTexts& texts, QWidget* parent = nullptr);

  // The fields as the user left them.
  HeaderDialogFields fields() const;

  QLineEdit* date_edit() const { return date_; }
  QLineEdit* event_edit() const { return event_; }
  QLineEdit* site_edit() const { return site_; }
  QLineEdit* white_edit() const { return white_; }
  QLineEdit* black_edit() const { return black_; }
  QLineEdit* comment_edit() const { return comment_; }
  // The result items: 0 "1-0", 1 a draw, 2 "0-1", 3 "*".
  QButtonGroup* result_group() const { return result_; }

 private:
  QLineEdit* date_ = nullptr;
  QLineEdit* event_ = nullptr;
  QLineEdit* site_ = nullptr;
  QLineEdit* white_ = nullptr;
  QLineEdit* black_ = nullptr;
  QLineEdit* comment_ = nullptr;
  QButtonGroup* result_ = nullptr;
};

// Shows the dialog modally; on OK the user's edits are left in `fields`
// and it returns true. Cancel leaves `fields` as they were.
bool RunHeaderDialog(QWidget* parent, HeaderDialogFields& fields, const InterfaceTexts& texts);

}  // namespace velmora::ui
