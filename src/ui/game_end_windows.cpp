// The draw, win and statistics windows.
#include "ui/game_end_windows.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

// Builds and runs the modal windows for a draw, a win and the game statistics. The Run functions
// create a dialog on the stack and block in exec() until it closes; RunDrawWindow then reads the
// stored answer from the dialog, which is still alive. The draw and win windows share MessageLabel
// for their text. The statistics dialog works on the caller's counters by reference, so a clear
// takes effect in them directly, and ShowCounters copies the numbers into the labels again.
constexpr int kExitEntry = 50;  // "Exit"

// The window's one message, centred; the plain " Draw... " of an agreed
// draw stands in a large font.
QLabel* MessageLabel(std::string_view text, bool large, QWidget* parent) {
  QLabel* label = PlainLabel(parent);
  label->setObjectName("message");
  label->setText(Utf8(text).trimmed());
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setMinimumWidth(280);
  if (large) {
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 2);
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

}  // namespace

DrawWindow::DrawWindow(const DrawWindowContent& content, QWidget* parent, const InterfaceTexts* texts)
    : QDialog(parent) {
  setWindowTitle(Utf8(content.caption).trimmed());
  KeepTitleWhole(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MessageLabel(content.text, content.large_font, this));
  auto* buttons = new QDialogButtonBox(this);
  if (content.yes_no) {
    yes_ = buttons->addButton(Utf8(content.yes_text), QDialogButtonBox::YesRole);
    no_ = buttons->addButton(Utf8(content.no_text), QDialogButtonBox::NoRole);
    connect(yes_, &QPushButton::clicked, this, [this] { Answer(DrawWindowAnswer::Yes); });
    connect(no_, &QPushButton::clicked, this, [this] { Answer(DrawWindowAnswer::No); });
    yes_->setDefault(true);
  } else {
    ok_ = buttons->addButton(QDialogButtonBox::Ok);
    connect(ok_, &QPushButton::clicked, this, [this] { Answer(DrawWindowAnswer::Ok); });
    ok_->setDefault(true);
  }
  buttons->setCenterButtons(true);
  layout->addWidget(buttons);
  NameStandardButtons(this, texts);
}

void DrawWindow::Answer(DrawWindowAnswer answer) {
  // The answer is stored before accept() ends the dialog. Closing by Escape or the title bar does
  // not come through here, so answer_ keeps its initial Closed.
  answer_ = answer;
  accept();
}

DrawWindowAnswer RunDrawWindow(QWidget* parent, const DrawWindowContent& content, const InterfaceTexts* texts) {
  DrawWindow window(content, parent, texts);
  window.exec();
  return window.answer();
}

WinWindow::WinWindow(std::string_view caption, std::string_view text, QWidget* parent, const InterfaceTexts* texts)
    : QDialog(parent) {
  setWindowTitle(Utf8(caption).trimmed());
  KeepTitleWhole(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MessageLabel(text, true, this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->setCenterButtons(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  NameStandardButtons(this, texts);
}

void RunWinWindow(QWidget* parent, std::string_view caption, std::string_view text, const InterfaceTexts* texts) {
  WinWindow window(caption, text, parent, texts);
  window.exec();
}

StatisticsDialog::StatisticsDialog(GameStatistics& stats, const InterfaceTexts& texts, QWidget* parent)
    : QDialog(parent), stats_(stats), texts_(texts) {
  const StatisticsWindow content = statistics_window(stats_, texts_);
  setWindowTitle(Utf8(content.caption).trimmed());
  KeepTitleWhole(this);

  auto* grid = new QGridLayout;
  QLabel* total_heading = PlainLabel(this);
  total_heading->setText(Utf8(content.total_heading));
  grid->addWidget(total_heading, 0, 2, Qt::AlignRight);
  for (int row = 0; row < kStatisticsRows; ++row) {
    QLabel* label = PlainLabel(this);
    label->setText(Utf8(content.rows[static_cast<std::size_t>(row)].label));
    values_[row] = PlainLabel(this);
    totals_[row] = PlainLabel(this);
    grid->addWidget(label, row + 1, 0);
    grid->addWidget(values_[row], row + 1, 1, Qt::AlignRight);
    grid->addWidget(totals_[row], row + 1, 2, Qt::AlignRight);
  }
  grid->setColumnMinimumWidth(1, 60);
  grid->setColumnMinimumWidth(2, 60);

  auto* buttons = new QDialogButtonBox(this);
  clear_ = buttons->addButton(Utf8(content.clear_button), QDialogButtonBox::ActionRole);
  QPushButton* exit = buttons->addButton(TextOf(texts_, kExitEntry), QDialogButtonBox::RejectRole);
  connect(clear_, &QPushButton::clicked, this, [this] {
    clear_statistics(stats_);
    ShowCounters();
  });
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  ShowCounters();
}

void StatisticsDialog::ShowCounters() {
  // The content is a snapshot of the counters, so it is built anew on each call; one kept from the
  // constructor would still show the numbers from before a clear.
  const StatisticsWindow content = statistics_window(stats_, texts_);
  for (int row = 0; row < kStatisticsRows; ++row) {
    const StatisticsRow& counters = content.rows[static_cast<std::size_t>(row)];
    values_[row]->setText(QString::number(counters.value));
    totals_[row]->setText(QString::number(counters.total));
  }
}

QString StatisticsDialog::ShownValue(int row, bool total) const {
  // A row outside the table, such as -1, gives an empty string instead of an access outside the
  // label arrays.
  if (row < 0 || row >= kStatisticsRows) return {};
  return (total ? totals_ : values_)[row]->text();
}

void RunStatisticsWindow(QWidget* parent, GameStatistics& stats, const InterfaceTexts& texts) {
  StatisticsDialog window(stats, texts, parent);
  window.exec();
}

}  // namespace velmora::ui
