/*
 * Feeds the clocks panel finished clock faces and reads back the texts and label colours it shows,
 * then changes the language of the texts object it was built with and has it relabel the sides.
 */
#include "ui/clocks_panel.h"

#include <QLabel>
#include <gtest/gtest.h>

#include "control/game_clocks.h"
#include "rules/position.h"

namespace velmora::ui {
namespace {

TEST(ClocksPanel, ShowsBothSidesAndAnOverrunInRed) {
  InterfaceTexts texts;
  ClocksPanel panel(texts);
  // 3,725 s is 1 h, 2 min and 5 s. The overrun of 61 s appears as 0:01:01 without a sign, so only
  // the red marks it.
  panel.ShowClocks(clock_face(3'725'000, false), clock_face(-61'000, true));
  EXPECT_EQ(panel.Shown(kWhite), "1:02:05");
  EXPECT_EQ(panel.Shown(kBlack), "0:01:01");
  EXPECT_FALSE(panel.ShowsOverrun(kWhite));
  EXPECT_TRUE(panel.ShowsOverrun(kBlack));
  auto* black_seconds = panel.findChild<QLabel*>("Label_black3");
  ASSERT_NE(black_seconds, nullptr);
  EXPECT_EQ(black_seconds->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(panel.findChild<QLabel*>("Label_white3")->palette().color(QPalette::WindowText), QColor(Qt::black));

  // Time added back: the digits turn black again.
  panel.ShowClocks(clock_face(1000, false), clock_face(5000, false));
  EXPECT_EQ(black_seconds->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST(ClocksPanel, RelabelsTheSidesInTheNewLanguage) {
  InterfaceTexts texts;
  ClocksPanel panel(texts);
  texts.SetLanguage(Language::Russian);
  // The labels are checked after an explicit call, made once the language is set.
  panel.Relabel();
  QStringList names;
  for (QLabel* label : panel.findChildren<QLabel*>()) names << label->text();
  EXPECT_TRUE(names.contains(QString::fromUtf8("Белые")));
}

}  // namespace
}  // namespace velmora::ui
