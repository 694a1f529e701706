// Outside text (names, events, comments, file names, opening names) must
// never be read as markup: no label of the program's panels and dialogs
// may guess rich text.
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

#include "control/end_windows.h"
#include "support/game_session_setup.h"
#include "ui/choice_dialog.h"
#include "ui/clocks_panel.h"
#include "ui/forecast_panel.h"
#include "ui/game_end_windows.h"
#include "ui/header_dialog.h"
#include "ui/load_progress_panel.h"
#include "ui/set_time_dialog.h"
#include "ui/setup_panel.h"

namespace velmora::ui {
namespace {

// Builds each window and panel without showing it, then checks all labels below it, at any depth.
// Only labels that exist after construction are covered.
TEST(PlainText, NoLabelOfAnyPanelOrDialogGuessesRichText) {
  velmora::testing::SessionHarness h(PlayingMode::PlayerComputer);
  const InterfaceTexts& texts = h->texts;
  GameStatistics stats;
  // Declared after the harness, so the widgets go before the session and the texts they were built
  // with.
  std::vector<std::unique_ptr<QWidget>> windows;
  windows.push_back(std::make_unique<DrawWindow>(draw_window_content(kDrawEngineOffers, texts)));
  // The texts with an image tag stand for outside input that Qt would take for rich text if it
  // were left to guess.
  windows.push_back(std::make_unique<WinWindow>("Win", "<img src=x>"));
  windows.push_back(std::make_unique<StatisticsDialog>(stats, texts));
  windows.push_back(std::make_unique<ClocksPanel>(texts));
  windows.push_back(std::make_unique<ForecastPanel>(texts));
  windows.push_back(std::make_unique<HeaderDialog>(HeaderDialogFields{}, texts));
  windows.push_back(std::make_unique<ChoiceDialog>("<img src=x>", std::vector<std::string>{"<img src=x>"}));
  windows.push_back(std::make_unique<LoadProgressPanel>(texts));
  windows.push_back(std::make_unique<SetTimeDialog>(*h));
  windows.push_back(std::make_unique<SetupPanel>(*h));
  for (const auto& window : windows) {
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    for (QLabel* label : labels) {
      // A new QLabel has the format AutoText, so a label whose format was never set fails here,
      // whatever its text; the message names the window's class and the label's text.
      EXPECT_EQ(label->textFormat(), Qt::PlainText)
          << window->metaObject()->className() << ": " << label->text().toStdString();
    }
  }
}

}  // namespace
}  // namespace velmora::ui
