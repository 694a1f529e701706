// The set-up panel.
#include "ui/setup_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "control/game_start.h"
#include "control/setup_editing.h"
#include "ui/ui_texts.h"
#include "ui/user_events.h"

namespace velmora::ui {

namespace {

// The piece buttons top to bottom: code, caption and hint (English entries).
struct PieceButtonTexts {
  int piece;
  int caption;
  int hint;
};
constexpr PieceButtonTexts kPieceButtons[] = {
    {kBlackKing, 0, 510},   // "Black king", "Black dame wiil be creating on the square"
    {kBlackMan, 5, 505},    // "Black checker"
    {kEmpty, 10, 515},      // "Empty square"
    {kWhiteMan, 15, 495},   // "White checker"
    {kWhiteKing, 20, 500},  // "White king"
};
constexpr int kWhitesBeginEntry = 25;  // "White to move"
constexpr int kWhitesBeginHint = 520;  // "Whites will be beginning game"
constexpr int kCleanEntry = 40;        // "Clear board"
constexpr int kCleanHint = 175;
constexpr int kStandardEntry = 45;     // "Full set"
constexpr int kStandardHint = 180;
constexpr int kGoEntry = 2060;  // "&Go"
constexpr int kGoHint = 170;           // "Start play"

// A button group takes -1 for "number it yourself": the ids are the
// piece codes moved up by two.
int IdOf(int piece) { return piece + 2; }
int PieceOfId(int id) { return id - 2; }

}  // namespace

SetupPanel::SetupPanel(GameSession& session, QWidget* parent) : QWidget(parent), session_(session) {
  auto* layout = new QVBoxLayout(this);
  pieces_ = new QButtonGroup(this);
  pieces_->setExclusive(true);
  for (const PieceButtonTexts& texts : kPieceButtons) {
    auto* button = new QPushButton(this);
    button->setCheckable(true);
    button->installEventFilter(this);
    pieces_->addButton(button, IdOf(texts.piece));
    layout->addWidget(button);
  }
  connect(pieces_, &QButtonGroup::idClicked, this, [this](int id) {
    SelectSetupButton(session_, PieceOfId(id));
    Refresh();
  });

  whites_begin_ = new QCheckBox(this);
  whites_begin_->setObjectName("whites_is_beginnig");
  connect(whites_begin_, &QCheckBox::clicked, this, [this](bool checked) {
    SetWhitesBegin(session_, checked);
    emit changed();
  });
  clean_ = new QPushButton(this);
  connect(clean_, &QPushButton::clicked, this, [this] {
    ClearSetupBoard(session_);
    emit changed();
  });
  standard_ = new QPushButton(this);
  connect(standard_, &QPushButton::clicked, this, [this] {
    StandardSetupBoard(session_);
    emit changed();
  });
  go_ = new QPushButton(this);
  go_->setObjectName("go");
  connect(go_, &QPushButton::clicked, this, [this] {
    Go(session_);
    Refresh();
    emit changed();
    emit goPressed();
  });

  layout->addSpacing(8);
  layout->addWidget(whites_begin_);
  layout->addWidget(clean_);
  layout->addWidget(standard_);
  layout->addWidget(go_);
  layout->addStretch();
  Relabel();
  Refresh();
}

QPushButton* SetupPanel::piece_button(int piece) const { return qobject_cast<QPushButton*>(pieces_->button(IdOf(piece))); }

int SetupPanel::PieceOf(const QObject* button) const {
  for (QAbstractButton* candidate : pieces_->buttons())
    if (candidate == button) return PieceOfId(pieces_->id(candidate));
  return kEmpty;
}

void SetupPanel::Refresh() {
  setVisible(session_.display.setup_panel_shown);
  if (QAbstractButton* selected = piece_button(session_.input.selected_piece)) selected->setChecked(true);
  whites_begin_->setChecked(session_.display.whites_begin);
}

void SetupPanel::Relabel() {
  const InterfaceTexts& texts = session_.texts;
  for (const PieceButtonTexts& entry : kPieceButtons) {
    QAbstractButton* button = piece_button(entry.piece);
    button->setText(TextOf(texts, entry.caption));
    button->setToolTip(TextOf(texts, entry.hint));
  }
  whites_begin_->setText(TextOf(texts, kWhitesBeginEntry));
  whites_begin_->setToolTip(TextOf(texts, kWhitesBeginHint));
  clean_->setText(TextOf(texts, kCleanEntry));
  clean_->setToolTip(TextOf(texts, kCleanHint));
  standard_->setText(TextOf(texts, kStandardEntry));
  standard_->setToolTip(TextOf(texts, kStandardHint));
  go_->setText(TextOf(texts, kGoEntry));
  go_->setToolTip(TextOf(texts, kGoHint));
}

// A piece button that gets the focus puts its piece on the square typed
// last (typed set-up input); the Up arrow steps the selection round.
bool SetupPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && FocusGivenByUser(event)) {
    SetupButtonFocused(session_, PieceOf(watched));
    Refresh();
    emit changed();
  } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up) {
    SetupButtonUp(session_);
    Refresh();
    emit changed();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace velmora::ui
