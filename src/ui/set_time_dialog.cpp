// The "Set time" dialog.
#include "ui/set_time_dialog.h"

#include <cstdlib>

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "control/clock_control.h"
#include "ui/ui_texts.h"
#include "ui/user_events.h"

namespace velmora::ui {

namespace {

// English entries of the dialog's texts.
constexpr int kCaptionEntry = 1035;       // "Set time"
constexpr int kTimeForGameEntry = 640;
constexpr int kTimePerMoveEntry = 635;
constexpr int kFirstEntry = 700;          // "First "
constexpr int kNextEntry = 705;           // "Next"
constexpr int kMovesEntry = 710;          // "moves"
constexpr int kMinutesEntry = 715;        // "minutes"
constexpr int kInEntry = 720;             // "in"
constexpr int kMinEntry = 725;            // "min"
constexpr int kSecEntry = 730;            // "sec"
constexpr int kOneEntry = 740;            // "One"
constexpr int kGameEntry = 745;           // "game  "
constexpr int kFischerEntry = 1590;       // "Fishers time"

// Whole minutes have their own spin box, so the seconds beside them stop at 59.
constexpr int kMaxSeconds = 59;

// Sets the range before the caller connects anything, so a value moved by the range itself reaches
// no handler.
QSpinBox* Spin(QWidget* parent, const char* name, int minimum, int maximum) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(minimum, maximum);
  return spin;
}

// A row of texts and controls: "First [40] moves in [1] minutes".
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> parts) {
  // The layout makes each part a child of the row, whatever parent it was created with. The row
  // stays inside its panel, so the panel is still an ancestor of every control.
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(20, 0, 0, 0);
  for (QWidget* part : parts) layout->addWidget(part);
  // The stretch takes the spare width and keeps the parts together at the left.
  layout->addStretch();
  return row;
}

QLabel* Caption(QWidget* parent, const QString& text) {
  QLabel* label = PlainLabel(parent);
  label->setText(text);
  return label;
}

}  // namespace

// The range has to start at 0 and so lets 1 to 9 through, although they are no valid period. The
// check waits for the end of editing, because 5 is a normal stage on the way to typing 50.
FirstMovesSpinBox::FirstMovesSpinBox(QWidget* parent) : QSpinBox(parent) {
  setRange(0, kMaxPeriodMoves);
  connect(this, &QSpinBox::editingFinished, this, [this] { setValue(first_moves_value(value())); });
}

// Replaces the plain addition of QSpinBox, which would go from 10 to 9. One call can carry several
// steps (Page Down sends -10), so the rule is applied step by step, starting from a valid value:
// one step down from 10 gives 0.
void FirstMovesSpinBox::stepBy(int steps) {
  int moves = first_moves_value(value());
  for (int i = 0; i < std::abs(steps); ++i) moves = step_first_moves(moves, steps < 0 ? -1 : 1);
  setValue(moves);
}

MoveMinutesSpinBox::MoveMinutesSpinBox(QWidget* parent) : QSpinBox(parent) { setRange(0, kMaxMoveMinutes); }

// The step size is looked up again after each single step, since one call may cross the 180 limit:
// five steps up from 178 go 179, 180, 190, 200, 210.
void MoveMinutesSpinBox::stepBy(int steps) {
  int minutes = value();
  for (int i = 0; i < std::abs(steps); ++i) minutes += (steps < 0 ? -1 : 1) * move_minutes_step(minutes);
  setValue(minutes);  // the range keeps it inside 0..990000
}

SetTimeDialog::SetTimeDialog(GameSession& session, QWidget* parent) : QDialog(parent), session_(session) {
  setWindowTitle(TextOf(session_.texts, kCaptionEntry));
  KeepTitleWhole(this);
  game_panel_ = BuildGamePanel();
  per_move_panel_ = BuildPerMovePanel();
  auto* headings = new QButtonGroup(this);
  headings->addButton(game_heading_);
  headings->addButton(per_move_heading_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &SetTimeDialog::Confirm);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(game_panel_);
  layout->addWidget(per_move_panel_);
  layout->addWidget(buttons);

  Fill(open_set_time_dialog(session_.time));
  game_panel_->setVisible(set_time_layout(fields(), session_.play.model == GameModel::Analytic).game_panel_shown);
  buttons->button(QDialogButtonBox::Ok)->setFocus();
  NameStandardButtons(this, &session_.texts);
}

QWidget* SetTimeDialog::BuildGamePanel() {
  auto* panel = new QWidget(this);
  const InterfaceTexts& texts = session_.texts;
  game_heading_ = new QRadioButton(TextOf(texts, kTimeForGameEntry), panel);
  // Both captions start empty because their wording depends on the first-period moves; ShowLayout
  // sets it.
  first_start_ = Caption(panel, {});
  first_unit_ = Caption(panel, {});
  first_moves_ = new FirstMovesSpinBox(panel);
  first_moves_->setObjectName("t_f_move");
  first_minutes_ = Spin(panel, "t_f_min", 1, kMaxPeriodMinutes);
  next_moves_ = Spin(panel, "t_n_move", kMinPeriodMoves, kMaxPeriodMoves);
  next_minutes_ = Spin(panel, "t_n_min", 1, kMaxPeriodMinutes);
  fischer_ = Spin(panel, "SpinEdit1", 0, kMaxFischerSeconds);

  QWidget* first_row = Row(panel, {first_start_, first_moves_, first_unit_, Caption(panel, TextOf(texts, kInEntry)),
                                   first_minutes_, Caption(panel, TextOf(texts, kMinutesEntry))});
  next_row_ = Row(panel, {Caption(panel, TextOf(texts, kNextEntry)), next_moves_,
                          Caption(panel, TextOf(texts, kMovesEntry)), Caption(panel, TextOf(texts, kInEntry)),
                          next_minutes_, Caption(panel, TextOf(texts, kMinutesEntry))});
  QWidget* fischer_row =
      Row(panel, {Caption(panel, TextOf(texts, kFischerEntry)), fischer_, Caption(panel, TextOf(texts, kSecEntry))});

  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(game_heading_);
  layout->addWidget(first_row);
  layout->addWidget(next_row_);
  layout->addWidget(fischer_row);

  // The signal is clicked, not toggled: setChecked in Select does not send it, so selecting a
  // heading from code cannot come back here.
  connect(game_heading_, &QRadioButton::clicked, this, [this] { ControlTouched(game_heading_); });
  // A click on the arrows reaches the spin box and a click on the number reaches its inner line
  // edit, so both are watched. The edit is looked up as a child because QAbstractSpinBox keeps its
  // accessor protected.
  for (QSpinBox* spin : {first_moves_, first_minutes_, next_moves_, next_minutes_, fischer_}) {
    spin->installEventFilter(this);
    spin->findChild<QLineEdit*>()->installEventFilter(this);
    connect(spin, &QSpinBox::valueChanged, this, [this, spin] { ControlTouched(spin); });
  }
  // Connected after ControlTouched, and slots run in the order of connection, so the panel is
  // already selected when ShowLayout reads the fields.
  connect(first_moves_, &QSpinBox::valueChanged, this, &SetTimeDialog::ShowLayout);
  // The increment takes effect at once, OK or not.
  connect(fischer_, &QSpinBox::valueChanged, this, [this](int seconds) {
    // Without the check, opening the dialog would write the value back to the session, perhaps
    // changed by the clamping in Fill.
    if (!filling_) session_.time.fischer_seconds = seconds;
  });
  return panel;
}

QWidget* SetTimeDialog::BuildPerMovePanel() {
  auto* panel = new QWidget(this);
  const InterfaceTexts& texts = session_.texts;
  per_move_heading_ = new QRadioButton(TextOf(texts, kTimePerMoveEntry), panel);
  move_minutes_ = new MoveMinutesSpinBox(panel);
  move_minutes_->setObjectName("T_p_m_m");
  move_seconds_ = Spin(panel, "T_p_m_s", 0, kMaxSeconds);
  QWidget* row = Row(panel, {move_minutes_, Caption(panel, TextOf(texts, kMinEntry)), move_seconds_,
                             Caption(panel, TextOf(texts, kSecEntry))});
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(per_move_heading_);
  layout->addWidget(row);

  connect(per_move_heading_, &QRadioButton::clicked, this, [this] { ControlTouched(per_move_heading_); });
  for (QSpinBox* spin : {move_minutes_, move_seconds_}) {
    spin->installEventFilter(this);
    spin->findChild<QLineEdit*>()->installEventFilter(this);
    connect(spin, &QSpinBox::valueChanged, this, [this, spin] { ControlTouched(spin); });
  }
  return panel;
}

// While filling_ is set, the value changes made here neither mark the dialog as touched nor select
// a panel, nor do they write the increment. Select and ShowLayout are called directly at the end,
// because setValue sends no signal when the value stays the same, for example a 0 put into a new
// box.
void SetTimeDialog::Fill(const SetTimeFields& fields) {
  filling_ = true;
  first_moves_->setValue(first_moves_value(fields.first_moves));
  first_minutes_->setValue(clamp_control(fields.first_minutes, 1, kMaxPeriodMinutes));
  fischer_->setValue(clamp_control(fields.fischer_seconds, 0, kMaxFischerSeconds));
  next_moves_->setValue(clamp_control(fields.next_moves, kMinPeriodMoves, kMaxPeriodMoves));
  next_minutes_->setValue(clamp_control(fields.next_minutes, 1, kMaxPeriodMinutes));
  move_minutes_->setValue(clamp_control(fields.move_minutes, 0, kMaxMoveMinutes));
  move_seconds_->setValue(clamp_control(fields.move_seconds, 0, kMaxSeconds));
  filling_ = false;
  Select(fields.selected);
  ShowLayout();
}

SetTimeFields SetTimeDialog::fields() const {
  SetTimeFields fields;
  fields.selected = selected_;
  // Read while the user is still typing, the box may hold a value such as 5, so it is brought to a
  // valid one here too.
  fields.first_moves = first_moves_value(first_moves_->value());
  fields.first_minutes = first_minutes_->value();
  fields.fischer_seconds = fischer_->value();
  fields.next_moves = next_moves_->value();
  fields.next_minutes = next_minutes_->value();
  fields.move_minutes = move_minutes_->value();
  fields.move_seconds = move_seconds_->value();
  fields.touched = touched_;
  return fields;
}

// The selected heading stands bold and underlined.
void SetTimeDialog::Select(TimePanel panel) {
  selected_ = panel;
  for (QRadioButton* heading : {game_heading_, per_move_heading_}) {
    // True when both comparisons agree. For PerMove the game heading gives true == false, so it is
    // off, and the other gives false == false, so it is on.
    const bool selected = (heading == game_heading_) == (panel == TimePanel::Game);
    // An exclusive group ignores setChecked(false) on its checked button; the game heading really
    // goes off when the per-move heading is checked in the next round.
    heading->setChecked(selected);
    QFont font = heading->font();
    font.setBold(selected);
    font.setUnderline(selected);
    heading->setFont(font);
  }
}

// Reached from heading clicks, value changes and focus given by the user, so entering a box
// without changing it already counts as touched. The flag is not reset while the dialog lives.
void SetTimeDialog::ControlTouched(QObject* control) {
  if (filling_) return;
  touched_ = true;
  // Any control outside the game panel counts as per-move, and an inner line edit is found through
  // its ancestors.
  const bool in_game_panel = game_panel_->isAncestorOf(qobject_cast<QWidget*>(control));
  Select(in_game_panel ? TimePanel::Game : TimePanel::PerMove);
}

// Only observes: the event goes on to the control, so the click or key still has its normal
// effect.
bool SetTimeDialog::eventFilter(QObject* watched, QEvent* event) {
  if (FocusGivenByUser(event)) ControlTouched(watched);
  return QDialog::eventFilter(watched, event);
}

// With first-period moves 0 one period holds the whole game: "One ... game".
void SetTimeDialog::ShowLayout() {
  // The game_panel_shown part of the result is used in the constructor only; this method changes
  // just the second row and the wording of the first.
  const SetTimeLayout layout = set_time_layout(fields(), session_.play.model == GameModel::Analytic);
  next_row_->setVisible(layout.next_period_shown);
  first_start_->setText(TextOf(session_.texts, layout.one_game_wording ? kOneEntry : kFirstEntry));
  first_unit_->setText(TextOf(session_.texts, layout.one_game_wording ? kGameEntry : kMovesEntry));
}

// The values are applied before the dialog closes, so the caller of exec finds the session already
// updated.
void SetTimeDialog::Confirm() {
  ConfirmSetTime(session_, fields());
  accept();
}

// Blocks until the dialog closes. After false the session's Fischer increment may still have
// changed, since that is written during editing.
bool RunSetTimeDialog(QWidget* parent, GameSession& session) {
  SetTimeDialog dialog(session, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace velmora::ui
