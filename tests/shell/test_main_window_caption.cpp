// The main window's caption and the time texts it is built from.
#include "shell/main_window_caption.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Level = MainWindowCaptionState::Level;
using Model = MainWindowCaptionState::Model;

TEST(MainWindowCaption, ShowsLevelModelAndTimeControl) {
  struct Case {
    MainWindowCaptionState state;
    Language language;
    const char* caption;
  };
  const Case cases[] = {
      {{Level::Hard, Model::Usual, true, 60000, 1500}, Language::English,
       "Velmora (6.55.0.14)  Hard.  Time for game 01:00"},
      {{Level::Medium, Model::Analytic, false, 60000, 1500}, Language::English,
       "Velmora (6.55.0.14)  Medium!  Analitic   Time per move 1.500"},
      {{Level::Easy, Model::Tournament, true, 5400000, 1500}, Language::English,
       "Velmora (6.55.0.14)  Easy!  Tournament   Time for game 1:30:00"},
      {{Level::Hard, Model::Usual, false, 60000, 65000}, Language::Russian,
       "Velmora (6.55.0.14)  Сложный.  Время на ход 01:05.000"},
      {{Level::Easy, Model::Analytic, false, 60000, 5000}, Language::French,
       "Velmora (6.55.0.14)  Facile!  Analytique   Temps par coup 5.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(MainWindowCaption(c.state, InterfaceTexts(c.language)), c.caption);
}

TEST(MainWindowCaption, WritesOnlyThePartsOfATimeThatAreNeeded) {
  struct Case {
    long long milliseconds;
    const char* clock;
    const char* move;
  };
  // Leading parts that are zero are left out, so 59999 ms shows no minutes. 754321 ms is 12 min,
  // 34 s and 321 ms: the clock text stops at 12:34 and the move text adds .321. The clock text
  // cuts the milliseconds off without rounding, hours run past a day (720000000 / 3600000 = 200),
  // and a negative time reads as zero.
  const Case cases[] = {
      {0, "0", "0.000"},
      {1050, "1", "1.050"},
      {59999, "59", "59.999"},
      {60000, "01:00", "01:00.000"},
      {754321, "12:34", "12:34.321"},
      {3600000, "1:00:00", "1:00:00.000"},
      {3599000, "59:59", "59:59.000"},
      {720000000, "200:00:00", "200:00:00.000"},  // the dialog's largest first period
      {-5000, "0", "0.000"},
  };
  // The streamed milliseconds tell which row failed.
  for (const Case& c : cases) {
    EXPECT_EQ(ClockTimeText(c.milliseconds), c.clock) << c.milliseconds;
    EXPECT_EQ(MoveTimeText(c.milliseconds), c.move) << c.milliseconds;
  }
}

}  // namespace
}  // namespace velmora
