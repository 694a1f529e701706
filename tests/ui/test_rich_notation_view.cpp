// The rich notation view as the user meets it: the buttons, a click on a
// move and in a variation, the comment memo, and the keys that switch it
// with the moves grid in the main window.
#include "ui/rich_notation_view.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <gtest/gtest.h>

#include "support/game_reading.h"
#include "support/temporary_folder.h"
#include "ui/board_widget.h"
#include "ui/main_window.h"
#include "ui/moves_grid.h"
#include "ui/test_window_options.h"

namespace velmora::ui {
namespace {

constexpr const char* kGame =
    "[White \"<b>Ana</b>\"]\n[Black \"Pedro\"]\n[Event \"Cup\"]\n[Date \"2024.01.05\"]\n[Result \"1-0\"]\n"
    "1. c3-d4 {good} f6-g5 (1... b6-a5 {quiet}; 1... h6-g5 2. g3-f4) 2. b2-c3 b6-a5 1-0\n";

struct ViewHarness {
  velmora::testing::GameReading reading;
  RichNotationView view{reading.record};
  QSignalSpy shown{&view, &RichNotationView::positionShown};

  ViewHarness() {
    reading.Read(kGame);
    view.SetNotation(Notation::Chess);
    view.resize(400, 300);
    view.show();
    view.Open();
  }
  void Click(int button) { QTest::mouseClick(view.button(button), Qt::LeftButton); }
  BoardSquares LastShown() const { return shown.last().at(0).value<BoardSquares>(); }
  // The recorded position of view index a (odd: before White's move).
  BoardSquares Recorded(int index) const {
    return *stored_position(reading.record, (index + 1) / 2, index % 2 == 1 ? kWhite : kBlack);
  }
  QTextCursor Highlight() const {
    const QList<QTextEdit::ExtraSelection> selections = view.text_view()->extraSelections();
    return selections.isEmpty() ? QTextCursor() : selections.front().cursor;
  }
  void ClickText(int position) {
    QTextCursor cursor(view.text_view()->document());
    cursor.setPosition(position);
    const QRect place = view.text_view()->cursorRect(cursor);
    QTest::mouseClick(view.text_view()->viewport(), Qt::LeftButton, {}, place.center() + QPoint(2, 0));
  }
};

// The view's text with its hyphens as the core writes them: inside a move
// the view shows the non-breaking one, so that no line ends in "d6-".
QString CoreText(QString shown) { return shown.replace(QChar(0x2011), '-'); }

TEST(RichNotationView, TheDocumentHoldsTheCoreTextAtTheCoreRanges) {
  ViewHarness h;
  const QString shown = h.view.text_view()->document()->toPlainText();
  const TextRange first = h.view.document().move_ranges[3];
  EXPECT_EQ(shown.mid(first.begin, first.end - first.begin), QString::fromUtf8("b2\u2011c3"));
  const QString text = CoreText(shown);
  // Outside text stays text: the name's markup is shown, not obeyed.
  EXPECT_TRUE(text.startsWith("<b>Ana</b> - Pedro 2024.01.05 Cup")) << text.toStdString();
  const TextRange move = h.view.document().move_ranges[3];
  EXPECT_EQ(text.mid(move.begin, move.end - move.begin), "b2-c3");
  const TextRange variation = h.view.document().comments[2].range;
  EXPECT_TRUE(text.mid(variation.begin, variation.end - variation.begin).contains("[1... b6-a5 quiet, 1... h6-g5"));
}

TEST(RichNotationView, TheButtonsStepThroughTheGame) {
  ViewHarness h;
  EXPECT_EQ(h.view.state().index, 1);
  EXPECT_FALSE(h.view.memo()->isVisible());

  h.Click(4);  // one forward: after White's first move, with its comment
  EXPECT_EQ(h.view.state().index, 2);
  EXPECT_EQ(h.LastShown(), h.Recorded(2));
  EXPECT_EQ(CoreText(h.Highlight().selectedText()), "c3-d4");
  EXPECT_TRUE(h.view.memo()->isVisible());
  EXPECT_EQ(h.view.memo()->toPlainText(), "{good}");

  h.Click(6);  // the last half-move, and no further
  EXPECT_EQ(h.view.state().index, 5);
  EXPECT_EQ(CoreText(h.Highlight().selectedText()), "b6-a5");
  h.Click(4);
  h.Click(5);
  EXPECT_EQ(h.view.state().index, 5);
  EXPECT_EQ(h.LastShown(), h.reading.tables->position(kGamePly).Squares());

  h.Click(3);
  EXPECT_EQ(h.view.state().index, 4);
  EXPECT_EQ(h.LastShown(), h.Recorded(4));
  h.Click(2);
  EXPECT_EQ(h.view.state().index, 1);
  h.Click(5);
  EXPECT_EQ(h.view.state().index, 5);
  h.Click(1);
  EXPECT_EQ(h.view.state().index, 1);
  EXPECT_EQ(h.LastShown(), h.Recorded(1));

  QSignalSpy closed(&h.view, &RichNotationView::closeRequested);
  h.Click(7);
  EXPECT_EQ(closed.count(), 1);
}

TEST(RichNotationView, AClickOnAMoveOrAVariationWordShowsItsPosition) {
  ViewHarness h;
  h.ClickText(h.view.document().move_ranges[3].begin);
  EXPECT_EQ(h.view.state().index, 4);
  EXPECT_EQ(h.LastShown(), h.Recorded(4));
  EXPECT_EQ(CoreText(h.Highlight().selectedText()), "b2-c3");

  const QString text = CoreText(h.view.text_view()->document()->toPlainText());
  const int word = static_cast<int>(text.indexOf("g3-f4"));
  h.ClickText(word);
  EXPECT_EQ(h.view.state().index, -3);
  EXPECT_EQ(CoreText(h.Highlight().selectedText()), "g3-f4");
  velmora::testing::GameReading line;
  line.Read("1. c3-d4 h6-g5 2. g3-f4 *\n");
  EXPECT_EQ(h.LastShown(), line.tables->position(kGamePly).Squares());
  EXPECT_TRUE(h.view.memo()->toPlainText().startsWith("(1... b6-a5"));
}

TEST(RichNotationView, TheMoveClickedStaysInSightWhenItsCommentOpensTheMemo) {
  velmora::testing::GameReading reading;
  reading.Read("[White \"Ana\"]\n[Black \"Pedro\"]\n[Result \"1-0\"]\n"
               "1. c3-d4 f6-e5 2. d4:f6 g7:e5 3. b2-c3 e7-f6 4. g3-f4 e5:g3 5. f2:h4 d6-e5 6. e3-f4 e5:g3 "
               "7. h4:f2 {White has an active centre, and the memo takes room from the text.} c7-d6 1-0\n");
  RichNotationView view{reading.record};
  view.SetNotation(Notation::Chess);
  view.resize(260, 170);
  view.show();
  view.Open();
  ASSERT_FALSE(view.memo()->isVisible());
  const TextRange move = view.document().move_ranges[13];  // 7. h4:f2
  view.ClickAt(move.begin + 1);
  ASSERT_TRUE(view.memo()->isVisible());
  QTextCursor cursor(view.text_view()->document());
  cursor.setPosition(move.begin);
  const QRect place = view.text_view()->cursorRect(cursor);
  EXPECT_TRUE(view.text_view()->viewport()->rect().contains(place)) << place.y() << " in a view of "
                                                                    << view.text_view()->viewport()->height();
}

// The main window: Ctrl+F7 opens the view in the grid's place and the
// board shows the view's position; Ctrl+W switches back, and so does the
// View menu's item.
TEST(RichNotationView, TheKeysSwitchBetweenTheGridAndTheView) {
  velmora::testing::TemporaryFolder folder;
  MainWindowOptions options = TestWindowOptions(folder.path());
  MainWindow window(options);
  window.StartUp();
  window.show();
  ASSERT_NE(window.rich_view(), nullptr);
  EXPECT_FALSE(window.rich_view()->isVisible());

  QTest::keyClick(&window, Qt::Key_F7, Qt::ControlModifier);
  EXPECT_TRUE(window.rich_view()->isVisible());
  EXPECT_FALSE(window.moves_grid()->isVisible());
  EXPECT_TRUE(window.board()->showing_viewed_position());
  // A menu change while the view is open leaves the grid hidden: the view
  // keeps the whole panel, with no layout in between that gives the grid
  // room again.
  QApplication::processEvents();
  const QRect place = window.rich_view()->geometry();
  window.findChild<QAction*>("no7")->trigger();  // board labels: the menus follow
  EXPECT_EQ(window.rich_view()->geometry(), place);
  window.findChild<QAction*>("no7")->trigger();

  QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(window.rich_view()->isVisible());
  EXPECT_TRUE(window.moves_grid()->isVisible());
  EXPECT_FALSE(window.board()->showing_viewed_position());

  QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(window.rich_view()->isVisible());
  QTest::mouseClick(window.rich_view()->button(7), Qt::LeftButton);
  EXPECT_TRUE(window.moves_grid()->isVisible());

  // The View menu's item opens and closes it as well.
  QAction* item = window.findChild<QAction*>("rich_notation");
  ASSERT_NE(item, nullptr);
  item->trigger();
  EXPECT_TRUE(window.rich_view()->isVisible());
  item->trigger();
  EXPECT_FALSE(window.rich_view()->isVisible());
  EXPECT_TRUE(window.moves_grid()->isVisible());
  window.close();
}

}  // namespace
}  // namespace velmora::ui
