// The choice among several texts.
#include "ui/choice_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/ui_texts.h"

namespace velmora::ui {

ChoiceDialog::ChoiceDialog(std::string_view caption, const std::vector<std::string>& choices, QWidget* parent,
                           const InterfaceTexts* texts)
    : QDialog(parent) {
  setWindowTitle(Utf8(caption).trimmed());
  KeepTitleWhole(this);
  QLabel* heading = PlainLabel(this);
  heading->setText(Utf8(caption).trimmed());
  list_ = new QListWidget(this);
  list_->setObjectName("list_moves");
  for (const std::string& choice : choices) list_->addItem(Utf8(choice));  // items never read markup
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setEnabled(false);
  // A route counts once the user has selected it, not when the list
  // merely gets the focus and marks its first line current.
  connect(list_, &QListWidget::itemSelectionChanged, ok, [this, ok] { ok->setEnabled(!list_->selectedItems().isEmpty()); });
  connect(list_, &QListWidget::itemActivated, this, &ChoiceDialog::Confirm);
  connect(buttons, &QDialogButtonBox::accepted, this, &ChoiceDialog::Confirm);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  NameStandardButtons(this, texts);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(list_);
  layout->addWidget(buttons);
}

void ChoiceDialog::Confirm() {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) return;
  chosen_ = list_->row(selected.front());
  accept();
}

int RunChoiceDialog(QWidget* parent, std::string_view caption, const std::vector<std::string>& choices,
                    const InterfaceTexts* texts) {
  if (choices.empty()) return -1;
  ChoiceDialog dialog(caption, choices, parent, texts);
  dialog.exec();
  return dialog.chosen();
}

}  // namespace velmora::ui
