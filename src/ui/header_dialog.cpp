// The header dialog of a game.
#include "ui/header_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

// Each of these numbers picks one text through TextOf, so the title and the row captions come from
// the texts handed to the constructor.
constexpr int kCaptionEntry = 1465;  // "Edit games data"
constexpr int kDateEntry = 1355;
constexpr int kEventEntry = 1345;    // "Events"
constexpr int kSiteEntry = 1360;
constexpr int kWhiteEntry = 650;
constexpr int kBlackEntry = 655;
constexpr int kCommentEntry = 1430;
constexpr int kResultEntry = 1365;

// The result items in their order; item 1 is the draw.
constexpr const char* kResultItems[] = {"1-0", "1/2-1/2", "0-1", "*"};

// The parent owns the new edit, so nobody deletes it by hand.
QLineEdit* Edit(QWidget* parent, const std::string& text) {
  auto* edit = new QLineEdit(Utf8(text), parent);
  edit->setMinimumWidth(260);
  return edit;
}

QLabel* Caption(const InterfaceTexts& texts, int english_entry, QWidget* parent) {
  QLabel* label = PlainLabel(parent);
  label->setText(TextOf(texts, english_entry));
  return label;
}

// Every field becomes one PDN tag line: a line break pasted into it (or
// brought in with the game) turns into a blank.
std::string OneLine(const QLineEdit* edit) {
  // text() returns a copy, so the edit on screen keeps its content. Each break character becomes
  // its own blank: "a\r\nb" comes back with two blanks between the letters.
  QString text = edit->text();
  text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return ToUtf8(text);
}

}  // namespace

HeaderDialog::HeaderDialog(const HeaderDialogFields& fields, const InterfaceTexts& texts, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(TextOf(texts, kCaptionEntry));
  KeepTitleWhole(this);
  date_ = Edit(this, fields.date);
  date_->setMaxLength(static_cast<int>(kDateLength));
  event_ = Edit(this, fields.event);
  site_ = Edit(this, fields.site);
  white_ = Edit(this, fields.white);
  black_ = Edit(this, fields.black);
  comment_ = Edit(this, fields.comment);

  result_ = new QButtonGroup(this);
  auto* results = new QHBoxLayout;
  for (int item = 0; item < 4; ++item) {
    auto* button = new QRadioButton(QString::fromLatin1(kResultItems[item]), this);
    result_->addButton(button, item);
    results->addWidget(button);
  }
  results->addStretch();
  if (QAbstractButton* chosen = result_->button(fields.result_item)) chosen->setChecked(true);

  auto* form = new QFormLayout;
  form->addRow(Caption(texts, kDateEntry, this), date_);
  form->addRow(Caption(texts, kEventEntry, this), event_);
  form->addRow(Caption(texts, kSiteEntry, this), site_);
  form->addRow(Caption(texts, kWhiteEntry, this), white_);
  form->addRow(Caption(texts, kBlackEntry, this), black_);
  form->addRow(Caption(texts, kCommentEntry, this), comment_);
  form->addRow(Caption(texts, kResultEntry, this), results);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  NameStandardButtons(this, &texts);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

// Reads the widgets at the moment of the call, so it also works after exec() has closed the
// dialog, as long as the object lives.
HeaderDialogFields HeaderDialog::fields() const {
  HeaderDialogFields fields;
  fields.date = OneLine(date_);
  fields.event = OneLine(event_);
  fields.site = OneLine(site_);
  fields.white = OneLine(white_);
  fields.black = OneLine(black_);
  fields.comment = OneLine(comment_);
  fields.result_item = result_->checkedId();
  return fields;
}

bool RunHeaderDialog(QWidget* parent, HeaderDialogFields& fields, const InterfaceTexts& texts) {
  HeaderDialog dialog(fields, texts, parent);
  // Closing the window by Escape counts as a rejection too, so the caller's fields are assigned
  // only after OK.
  if (dialog.exec() != QDialog::Accepted) return false;
  fields = dialog.fields();
  return true;
}

}  // namespace velmora::ui
