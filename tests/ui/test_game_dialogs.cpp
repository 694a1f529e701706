// The header dialog, the choice among capture routes and the load
// progress panel.
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "modal_helpers.h"
#include "ui/choice_dialog.h"
#include "ui/header_dialog.h"
#include "ui/load_progress_panel.h"

namespace velmora::ui {
namespace {

using testing::WhenModalShown;

// Needs a dialog that contains a button box; button() gives null for a standard button the box was
// not built with.
QPushButton* DialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which) {
  return dialog->findChild<QDialogButtonBox*>()->button(which);
}

TEST(HeaderDialog, LeavesTheUsersEditsInTheFieldsOnOk) {
  const InterfaceTexts texts;
  HeaderDialogFields fields;
  fields.white = "<img src=x>";
  fields.event = "Club <b>final</b>";
  fields.result_item = 3;
  // Set before RunHeaderDialog, which does not return while the dialog is open: the handler works
  // the open dialog and must also close it, or the test would hang in that call.
  WhenModalShown([](QWidget* modal) {
    auto* dialog = qobject_cast<HeaderDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->white_edit()->text(), "<img src=x>");  // shown as it is written
    dialog->black_edit()->clear();
    QTest::keyClicks(dialog->black_edit(), "Ana");
    dialog->comment_edit()->setText("Played at\n<home>");  // pasted over two lines
    // The fields began with result 3, so the 2 read back at the end can only come from this click.
    QTest::mouseClick(dialog->result_group()->button(2), Qt::LeftButton);  // "0-1"
    QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
  });
  ASSERT_TRUE(RunHeaderDialog(nullptr, fields, texts));
  EXPECT_EQ(fields.white, "<img src=x>");
  EXPECT_EQ(fields.event, "Club <b>final</b>");
  EXPECT_EQ(fields.black, "Ana");
  EXPECT_EQ(fields.comment, "Played at <home>");  // one line: it becomes a PDN tag
  EXPECT_EQ(fields.result_item, 2);
}

TEST(HeaderDialog, CancelLeavesTheFieldsAsTheyWere) {
  const InterfaceTexts texts;
  HeaderDialogFields fields;
  fields.site = "Recife";
  WhenModalShown([](QWidget* modal) {
    auto* dialog = qobject_cast<HeaderDialog*>(modal);
    QTest::keyClicks(dialog->site_edit(), " centre");
    // The longer text is already in the edit at this moment, so an unchanged site proves that
    // edits are copied to the fields on OK and not while typing.
    QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
  });
  EXPECT_FALSE(RunHeaderDialog(nullptr, fields, texts));
  EXPECT_EQ(fields.site, "Recife");
}

TEST(ChoiceDialog, ADoubleClickOnARouteChoosesIt) {
  const std::vector<std::string> routes = {"1- c1:e3:g5", "2- c1:a3:<b>c5</b>"};
  WhenModalShown([](QWidget* modal) {
    auto* dialog = qobject_cast<ChoiceDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(DialogButton(dialog, QDialogButtonBox::Ok)->isEnabled());  // nothing chosen yet
    QListWidget* list = dialog->list();
    EXPECT_EQ(list->item(1)->text(), "2- c1:a3:<b>c5</b>");
    // visualItemRect answers in the coordinates of the viewport, which is why the clicks go to the
    // viewport and not to the list.
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
  });
  // Nobody presses OK, so the double click alone has to end the dialog. The result is the index
  // from 0: the route captioned "2-" gives 1.
  EXPECT_EQ(RunChoiceDialog(nullptr, "      Please, select move!", routes), 1);

  WhenModalShown([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
  // Giving up is -1, since 0 is already the first route.
  EXPECT_EQ(RunChoiceDialog(nullptr, "      Please, select move!", routes), -1);
}

TEST(LoadProgressPanel, StopHoldsUntilTheNextRun) {
  const InterfaceTexts texts;
  LoadProgressPanel panel(texts);
  EXPECT_FALSE(panel.isVisible());
  // Taken once, before the first run, and asked through both runs: the query has to look at the
  // panel's present state and not at a copy from now.
  const std::function<bool()> stop = panel.StopQuery();

  panel.ShowProgress("<i>games</i>.pdn", 250, 1000);
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(panel.what_label()->text(), "<i>games</i>.pdn");
  // 250 of 1000 is a quarter; comparing with the bar's own maximum keeps the check free of the
  // scale the bar uses.
  EXPECT_EQ(panel.bar()->value(), panel.bar()->maximum() / 4);
  EXPECT_FALSE(stop());

  QTest::mouseClick(panel.stop_button(), Qt::LeftButton);
  EXPECT_TRUE(stop());
  panel.ShowProgress("games.pdn", 500, 1000);  // the same run goes on until it looks
  EXPECT_TRUE(stop());

  // An empty name with a total of 0 ends the run and hides the panel. By the first report of the
  // next run the earlier stop no longer counts.
  panel.ShowProgress({}, 0, 0);
  EXPECT_FALSE(panel.isVisible());
  panel.ShowProgress("other.pdn", 0, 10);
  EXPECT_FALSE(stop());
}

}  // namespace
}  // namespace velmora::ui
