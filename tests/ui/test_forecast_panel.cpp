#include "ui/forecast_panel.h"

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace velmora::ui {
namespace {

TEST(ForecastPanel, ShowsTheAssessmentAsPlainText) {
  InterfaceTexts texts;
  ForecastPanel panel(texts);
  panel.show();
  DisplayState display;
  // An opening name comes from the position database, a file of the user.
  display.forecast_label = "The openning book \"<img src=x>\"";
  panel.ShowForecast(display);
  EXPECT_EQ(panel.forecast_label()->textFormat(), Qt::PlainText);
  EXPECT_EQ(panel.forecast_label()->text(), "The openning book \"<img src=x>\"");
  EXPECT_TRUE(panel.forecast_label()->isVisible());

  // The two reasons to hide the label are tested apart: here the text is still set and only the
  // switch is off, further down the switch is on again and the text is empty.
  display.forecast_label_shown = false;  // "forecast" unchecked
  panel.ShowForecast(display);
  EXPECT_FALSE(panel.forecast_label()->isVisible());
  display.forecast_label_shown = true;
  display.forecast_label.clear();  // a new game cleared it
  panel.ShowForecast(display);
  EXPECT_FALSE(panel.forecast_label()->isVisible());
}

// A display after the panel's, as the window's event pump would be.
struct CountingDisplay : SearchDisplay {
  int scores = 0;
  int progress = 0;
  void OnScore(const ScoreLabel&) override { ++scores; }
  void OnProgress(const ProgressReport&) override { ++progress; }
};

TEST(ForecastPanel, TheSearchDisplayFillsTheInfoLineAndPassesEverythingOn) {
  InterfaceTexts texts;
  ForecastPanel panel(texts);
  panel.show();
  CountingDisplay next;
  ForecastDisplay display(panel, &next);

  display.OnScore(ScoreLabel{"!!!!", true});
  display.OnCurrentMove("c3-d4");
  InfoPanel info;
  info.material = "8+1 vs 7";
  info.advancement = "+3";
  info.score = "4";
  info.outcome = PanelOutcome::Loss;
  info.outcome_text = " moves left";
  info.nodes = "830K";
  info.elapsed = "0:01:05";
  display.OnInfoPanel(info);
  display.OnProgress(ProgressReport{});

  EXPECT_EQ(panel.score_label()->text(), "!!!!");
  EXPECT_GT(panel.score_label()->indent(), 0);
  EXPECT_EQ(panel.current_move_label()->text(), "c3-d4");
  EXPECT_EQ(panel.material_label()->text(), "8+1 vs 7");
  EXPECT_EQ(panel.advancement_label()->text(), "+3");
  EXPECT_EQ(panel.panel_score_label()->text(), "4");
  EXPECT_TRUE(panel.outcome_label()->isVisible());
  EXPECT_EQ(panel.outcome_label()->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(panel.details_label()->text(), "830K  Time: 0:01:05");
  // The panel fits the window's column of panels (330 pixels at the first
  // start) with every figure whole.
  EXPECT_LE(panel.minimumSizeHint().width(), 330);
  // The proven result names itself where the score's caption stands.
  EXPECT_FALSE(panel.panel_score_caption()->isVisible());
  EXPECT_EQ(next.scores, 1);
  EXPECT_EQ(next.progress, 1);

  info.outcome = PanelOutcome::None;
  info.nodes.clear();
  info.elapsed.clear();
  display.OnInfoPanel(info);
  EXPECT_FALSE(panel.outcome_label()->isVisible());
  EXPECT_TRUE(panel.panel_score_caption()->isVisible());
  EXPECT_EQ(panel.panel_score_caption()->text(), "Score:");
  EXPECT_FALSE(panel.details_label()->isVisible());
}

}  // namespace
}  // namespace velmora::ui
