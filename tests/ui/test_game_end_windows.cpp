/*
 * Works the draw window, the win window and the statistics dialog the way a player would, by
 * buttons, keys and closing. For the first two, a function turns a code or result and the
 * interface texts into the content, which the window then shows, so wording and language are
 * checked on the same path as the answers. Some windows are shown directly and asked for their
 * answer afterwards; others run modally, with a handler set beforehand that has to close them.
 */
#include "ui/game_end_windows.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "control/end_windows.h"
#include "modal_helpers.h"

namespace velmora::ui {
namespace {

using testing::WhenModalShown;

// Finds the label by its object name, so it serves every window here that calls its text
// "message"; a window without such a label would give a null pointer.
QString MessageOf(const QWidget& window) { return window.findChild<QLabel*>("message")->text(); }

TEST(DrawWindow, TheEngineOfferAnswersWithTheButtonPressed) {
  const InterfaceTexts texts;
  const DrawWindowContent offer = draw_window_content(kDrawEngineOffers, texts);
  struct Case {
    const char* press;
    DrawWindowAnswer expected;
  };
  // Each case gets a window of its own, because the answer also closes it. Closing without a
  // button is an answer apart from No.
  for (const Case& c : {Case{"yes", DrawWindowAnswer::Yes}, Case{"no", DrawWindowAnswer::No},
                        Case{"close", DrawWindowAnswer::Closed}}) {
    DrawWindow window(offer);
    window.show();
    EXPECT_EQ(window.ok_button(), nullptr);
    const std::string press = c.press;
    if (press == "yes") QTest::mouseClick(window.yes_button(), Qt::LeftButton);
    if (press == "no") QTest::mouseClick(window.no_button(), Qt::LeftButton);
    if (press == "close") window.close();
    EXPECT_EQ(window.answer(), c.expected) << c.press;
    EXPECT_FALSE(window.isVisible());
  }
}

TEST(DrawWindow, RunsModallyInTheCurrentLanguage) {
  const InterfaceTexts russian(Language::Russian);
  WhenModalShown([](QWidget* modal) {
    auto* window = qobject_cast<DrawWindow*>(modal);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(MessageOf(*window), QString::fromUtf8("Предлагаю ничью, Вы согласны?"));
    EXPECT_EQ(window->yes_button()->text(), QString::fromUtf8("Да"));
    EXPECT_EQ(window->no_button()->text(), QString::fromUtf8("Нет"));
    QTest::mouseClick(window->no_button(), Qt::LeftButton);
  });
  EXPECT_EQ(RunDrawWindow(nullptr, draw_window_content(kDrawEngineOffers, russian)), DrawWindowAnswer::No);
}

TEST(DrawWindow, OtherCodesOnlyInform) {
  const InterfaceTexts texts;
  DrawWindow window(draw_window_content(kDrawOfferDeclined, texts));
  // An informing window has no yes or no button at all, so the pointers are null and not merely
  // hidden buttons.
  EXPECT_EQ(window.yes_button(), nullptr);
  EXPECT_EQ(window.no_button(), nullptr);
  EXPECT_EQ(MessageOf(window), "Velmora not accepts the draw.");
  EXPECT_EQ(window.windowTitle(), "You offer Draw.");
  window.show();
  // The key goes to the window itself and not to a button, and still has to count as Ok.
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(window.answer(), DrawWindowAnswer::Ok);
}

TEST(WinWindow, ShowsTheWinnerAndClosesWithOk) {
  // The false stands for a win by Black, as the expected text shows.
  const WinWindowContent content = win_window_content(false, InterfaceTexts{});
  WhenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "Win");
    EXPECT_EQ(MessageOf(*modal), "Black has won !!!");
    QTest::keyClick(modal, Qt::Key_Return);
  });
  RunWinWindow(nullptr, content.caption, content.text);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(StatisticsDialog, ClearStatisticZeroesOnlyTheClearableColumn) {
  GameStatistics stats;
  count_game(stats, GameOutcome::BlackWon, false);  // the human played Black and won
  count_game(stats, GameOutcome::Draw, true);
  const InterfaceTexts texts;
  StatisticsDialog window(stats, texts);
  EXPECT_EQ(window.windowTitle(), "Statistic");
  // The second argument picks the column: false is the clearable one, true the total. One win and
  // one draw make 2 games in both until the button is pressed.
  EXPECT_EQ(window.ShownValue(0, false), "2");  // total games
  EXPECT_EQ(window.ShownValue(1, true), "1");   // your wins
  EXPECT_EQ(window.ShownValue(3, false), "1");  // draws

  QTest::mouseClick(window.clear_button(), Qt::LeftButton);
  for (int row = 0; row < kStatisticsRows; ++row) EXPECT_EQ(window.ShownValue(row, false), "0") << row;
  EXPECT_EQ(window.ShownValue(0, true), "2");
  // The dialog changes the caller's statistics themselves, not just the numbers in its grid.
  EXPECT_EQ(stats.game_stats[kClearableColumn], 0u);
  EXPECT_EQ(stats.game_stats[kTotalColumn], 2u);
}

}  // namespace
}  // namespace velmora::ui
