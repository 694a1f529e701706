/*
 * Drives the set-time dialog as a user would, typing into its spin boxes and pressing OK or
 * cancelling, then checks the session it was built on. Each test makes its own session, and what
 * it puts there before the dialog is built decides what the dialog first shows. One test runs the
 * dialog modally through RunSetTimeDialog; the others construct it directly and read its widgets
 * and fields().
 */
#include "ui/set_time_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QTest>
#include <gtest/gtest.h>

#include "modal_helpers.h"
#include "support/game_session_setup.h"

namespace velmora::ui {
namespace {

using testing::WhenModalShown;
using velmora::testing::SessionHarness;

// Clicks into a spin box and types a new value over the old one.
void TypeInto(QSpinBox* spin, const QString& value) {
  QLineEdit* edit = spin->findChild<QLineEdit*>();
  QTest::mouseClick(edit, Qt::LeftButton);
  // Without the selection the typed digits would be inserted into the old text instead of
  // replacing it.
  edit->selectAll();
  QTest::keyClicks(edit, value);
}

void PressOk(QWidget* dialog) {
  QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

TEST(SetTimeDialog, ConfirmsATimePerMoveIntoTheSession) {
  SessionHarness h(PlayingMode::PlayerComputer);
  ASSERT_TRUE(h->time.game_clock_mode);
  // Registered before the dialog runs, because RunSetTimeDialog returns only once the dialog has
  // closed; the typing and the OK have to happen inside this callback.
  WhenModalShown([](QWidget* modal) {
    auto* dialog = qobject_cast<SetTimeDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Set time");
    TypeInto(dialog->move_seconds(), "30");  // typing into the per-move panel selects it
    PressOk(dialog);
  });
  EXPECT_TRUE(RunSetTimeDialog(nullptr, *h));
  EXPECT_FALSE(h->time.game_clock_mode);
  EXPECT_EQ(h->time.time_for_move_ms, 30000);
  EXPECT_EQ(h->clocks.white_remaining, 0);  // per-move clocks count up from zero
  EXPECT_TRUE(h.protocol.Contains("Time per move: 0 min 30 sec."));
}

TEST(SetTimeDialog, ConfirmsControlPeriodsAndResetsTheClocks) {
  SessionHarness h(PlayingMode::PlayerComputer);
  SetTimeDialog dialog(*h);
  dialog.show();
  TypeInto(dialog.first_minutes(), "5");
  TypeInto(dialog.next_moves(), "20");
  EXPECT_EQ(dialog.fields().selected, TimePanel::Game);
  PressOk(&dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(h->time.game_clock_mode);
  // The session keeps milliseconds: 5 minutes * 60 * 1000 = 300000, and both clocks are loaded
  // with that same first period.
  EXPECT_EQ(h->time.first_period_ms, 300000);
  EXPECT_EQ(h->time.next_period_moves, 20);
  EXPECT_EQ(h->clocks.white_remaining, 300000);
  EXPECT_EQ(h->clocks.black_remaining, 300000);
  // Only the 5 and the 20 were typed; the 40 moves and the 1 minute are values the dialog already
  // held.
  EXPECT_TRUE(h.protocol.Contains("First 40 moves in 5 minutes; Next 20 moves in 1 minutes."));
}

TEST(SetTimeDialog, TheIncrementTakesEffectEvenWhenCancelled) {
  SessionHarness h(PlayingMode::PlayerComputer);
  const std::int64_t first_period = h->time.first_period_ms;
  SetTimeDialog dialog(*h);
  dialog.show();
  TypeInto(dialog.first_minutes(), "7");
  TypeInto(dialog.fischer(), "5");
  // Rejecting drops the 7 minutes typed above but keeps the increment of 5, so the increment does
  // not wait for OK.
  dialog.reject();
  EXPECT_EQ(h->time.fischer_seconds, 5);
  EXPECT_EQ(h->time.first_period_ms, first_period);
}

TEST(SetTimeDialog, FirstPeriodMovesStepBetweenZeroAndTen) {
  SessionHarness h(PlayingMode::PlayerComputer);
  // Ten is the smallest count above zero, so one key press down crosses the gap from 1 to 9 and
  // one press up returns.
  h->time.first_period_moves = 10;
  SetTimeDialog dialog(*h);
  dialog.show();
  EXPECT_EQ(dialog.first_line_start()->text(), "First ");
  EXPECT_TRUE(dialog.next_period_row()->isVisible());

  QTest::keyClick(dialog.first_moves(), Qt::Key_Down);
  EXPECT_EQ(dialog.first_moves()->value(), 0);
  EXPECT_EQ(dialog.first_line_start()->text(), "One");  // one period: "One ... game"
  EXPECT_FALSE(dialog.next_period_row()->isVisible());

  QTest::keyClick(dialog.first_moves(), Qt::Key_Up);
  EXPECT_EQ(dialog.first_moves()->value(), 10);
  EXPECT_TRUE(dialog.next_period_row()->isVisible());

  // A typed value outside 0 and 10..200 becomes the maximum.
  TypeInto(dialog.first_moves(), "5");
  EXPECT_EQ(dialog.fields().first_moves, kMaxPeriodMoves);
}

TEST(SetTimeDialog, TheAnalyticModelShowsOnlyTheTimePerMove) {
  SessionHarness h(PlayingMode::PlayerComputer);
  h->play.model = GameModel::Analytic;
  h->time.game_clock_mode = false;
  // 125000 ms is 125 seconds, which the dialog splits into 2 minutes and 5 seconds.
  h->time.time_for_move_ms = 125000;
  SetTimeDialog dialog(*h);
  dialog.show();
  EXPECT_FALSE(dialog.game_panel()->isVisible());
  EXPECT_EQ(dialog.fields().selected, TimePanel::PerMove);
  EXPECT_EQ(dialog.move_minutes()->value(), 2);
  EXPECT_EQ(dialog.move_seconds()->value(), 5);
}

}  // namespace
}  // namespace velmora::ui
