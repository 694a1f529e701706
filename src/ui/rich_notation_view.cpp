#include "ui/rich_notation_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/ui_texts.h"

namespace velmora::ui {
namespace {

struct ButtonLook {
  const char* label;
  int tip_entry;  // "First", "Back five" ... "Close"
};
// note_rich_to_1 .. note_rich_to_7.
constexpr std::array<ButtonLook, 7> kButtons = {{{"|\u25C0", 2065},
                                                 {"\u25C0\u25C0", 2070},
                                                 {"\u25C0", 2075},
                                                 {"\u25B6", 2080},
                                                 {"\u25B6\u25B6", 2085},
                                                 {"\u25B6|", 2090},
                                                 {"\u2715", 2095}}};

const QColor kHighlight(255, 236, 140);

// A line never breaks inside a move ("d6-" / "e5"): the hyphen between two
// squares becomes the non-breaking one, which looks the same and keeps
// every document position where it was.
QString KeptWhole(QString text) {
  constexpr QChar kNonBreakingHyphen(0x2011);
  for (qsizetype i = 1; i + 1 < text.size(); ++i)
    if (text[i] == '-' && text[i - 1].isLetterOrNumber() && text[i + 1].isLetterOrNumber()) text[i] = kNonBreakingHyphen;
  return text;
}

QTextCharFormat CharFormatOf(const RichFormat& format) {
  QTextCharFormat out;
  const RichColour& colour = kRichColours[static_cast<std::size_t>(format.colour)];
  out.setForeground(QColor(colour.red, colour.green, colour.blue));
  out.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
  out.setFontItalic(format.italic);
  out.setFontUnderline(format.underline);
  // Sizes are kept in half points: 21 gives 10.5 points.
  out.setFontPointSize(format.half_points / 2.0);
  return out;
}

}  // namespace

RichNotationView::RichNotationView(const GameRecord& record, QWidget* parent) : QWidget(parent), record_(record) {
  setObjectName("note_rich_panel");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(BuildButtons());
  text_ = new QTextBrowser(this);
  text_->setObjectName("note_rich");
  text_->setOpenLinks(false);
  text_->setUndoRedoEnabled(false);
  // Mouse events of a scroll area arrive at its viewport, so a filter on text_ itself would not
  // see the clicks.
  text_->viewport()->installEventFilter(this);
  layout->addWidget(text_, 3);
  // The comment of the half-move shown, as plain text.
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("note_for_move");
  memo_->setReadOnly(true);
  memo_->setMaximumHeight(70);
  memo_->hide();
  layout->addWidget(memo_, 1);
}

RichNotationView::~RichNotationView() = default;

void RichNotationView::Relabel(const InterfaceTexts& texts) {
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    auto* button = findChild<QToolButton*>(QString("note_rich_to_%1").arg(i + 1));
    if (button != nullptr) button->setToolTip(TextOf(texts, kButtons[i].tip_entry));
  }
}

QWidget* RichNotationView::BuildButtons() {
  auto* panel = new QWidget(this);
  panel->setObjectName("note_rich_to_panel");
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    auto* button = new QToolButton(panel);
    const int number = static_cast<int>(i) + 1;
    button->setObjectName(QString("note_rich_to_%1").arg(number));
    button->setText(QString::fromUtf8(kButtons[i].label));
    button->setFocusPolicy(Qt::NoFocus);
    if (number == 7) {
      connect(button, &QToolButton::clicked, this, &RichNotationView::closeRequested);
    } else {
      connect(button, &QToolButton::clicked, this, [this, number] { Press(static_cast<RichButton>(number)); });
    }
    row->addWidget(button);
    buttons_[i] = button;
  }
  row->addStretch(1);
  return panel;
}

void RichNotationView::Open() {
  document_ = render_rich_view(record_);
  FillTextDocument();
  state_ = RichViewState{};
  ShowState();
}

// Called as often as the window refreshes: the text is rebuilt only when
// the game's text changed, and then the view goes to the last half-move.
void RichNotationView::Refresh() {
  RichDocument document = render_rich_view(record_);
  // Leaving here keeps the reader's place: with the same text, state and highlight stay and no
  // position is sent to the board.
  if (rich_document_text(document) == rendered_text_) return;
  document_ = std::move(document);
  FillTextDocument();
  // The old state belongs to the old text and may not fit the new one, so Last is pressed from a
  // fresh state.
  state_ = press_rich_button(document_, RichViewState{}, RichButton::Last);
  ShowState();
}

// The runs go in through a text cursor with their formats: outside text
// (names, comments) stays text and is never read as markup.
void RichNotationView::FillTextDocument() {
  rendered_text_ = rich_document_text(document_);
  QTextDocument* document = text_->document();
  document->clear();
  QTextCursor cursor(document);
  for (const RichRun& run : document_.runs) {
    const QTextCharFormat format = CharFormatOf(run.format);
    switch (run.kind) {
      case RichRunKind::Text: cursor.insertText(KeptWhole(Utf8(run.text)), format); break;
      case RichRunKind::LineBreak: cursor.insertText(QString(QChar::LineSeparator), format); break;
      case RichRunKind::ParagraphBreak: cursor.insertBlock(QTextBlockFormat(), format); break;
    }
  }
  text_->moveCursor(QTextCursor::Start);
}

void RichNotationView::ClickAt(int position) {
  const RichViewState clicked = click_rich_view(document_, position);
  // Index 0 is taken as a click that chose no half-move; the view stays where it is.
  if (clicked.index == 0) return;
  state_ = clicked;
  ShowState();
}

void RichNotationView::Press(RichButton button) {
  state_ = press_rich_button(document_, state_, button);
  ShowState();
}

// show_view_index: the highlight, the memo and the board.
void RichNotationView::ShowState() {
  if (!replay_tables_) replay_tables_ = WorkerTables::Create();
  shown_ = show_view_index(document_, record_, state_, *replay_tables_, notation_);

  // The memo first: showing it takes room from the text, and the
  // highlighted move must stay in sight of what is left.
  memo_->setPlainText(Utf8(shown_.memo));
  memo_->setVisible(!shown_.memo.empty());
  if (layout() != nullptr) layout()->activate();

  QList<QTextEdit::ExtraSelection> selections;
  if (!shown_.highlight.empty()) {
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(text_->document());
    selection.cursor.setPosition(shown_.highlight.begin);
    selection.cursor.setPosition(shown_.highlight.end, QTextCursor::KeepAnchor);
    selection.format.setBackground(kHighlight);
    selections.append(selection);
    QTextCursor visible(text_->document());
    visible.setPosition(shown_.highlight.begin);
    text_->setTextCursor(visible);
    text_->ensureCursorVisible();
  }
  text_->setExtraSelections(selections);
  emit positionShown(shown_.squares, shown_.side_to_move);
}

bool RichNotationView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text_->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      ClickAt(text_->cursorForPosition(mouse->position().toPoint()).position());
      // Taking the event keeps the browser from starting a text selection of its own; other mouse
      // buttons pass through.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace velmora::ui
