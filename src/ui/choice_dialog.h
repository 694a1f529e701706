// Choosing one of several texts, as the window port's ChooseAmong asks:
// the routes of an ambiguous capture ("      Please, select move!" and one
// line per route). A line is confirmed by a double click or OK.
#pragma once

#include <QDialog>
#include <string>
#include <string_view>
#include <vector>

#include "shell/interface_texts.h"

class QListWidget;

namespace velmora::ui {

class ChoiceDialog : public QDialog {
  Q_OBJECT

 public:
  ChoiceDialog(std::string_view caption, const std::vector<std::string>& choices, QWidget* parent = nullptr,
               const InterfaceTexts* texts = nullptr);

  // The confirmed line's index, -1 while none is (or when cancelled).
  int chosen() const { return chosen_; }
  QListWidget* list() const { return list_; }

 private:
  void Confirm();

  QListWidget* list_ = nullptr;
  int chosen_ = -1;
};

// Shows the choice modally; the index of the confirmed text, -1 when the
// user cancels (or there is nothing to choose).
// `texts`: the language of its buttons (English without).
int RunChoiceDialog(QWidget* parent, std::string_view caption, const std::vector<std::string>& choices,
                    const InterfaceTexts* texts = nullptr);

}  // namespace velmora::ui
