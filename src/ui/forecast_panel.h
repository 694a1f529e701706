// Beside the board, under the moves grid: the forecast label with the
// verbal assessment of the engine's last move ("Forecast: white have a
// little advantage"), and the search info line the engine refreshes while
// it thinks: the short score text, the root move under search, the
// material and advancement on the board, the score with the moves to a
// proven end and, with the details on, the nodes and the time.
#pragma once

#include <QWidget>
#include <string_view>

#include "control/game_session.h"
#include "search/extension_points.h"
#include "search/info_panel.h"
#include "search/search_progress.h"
#include "shell/interface_texts.h"

class QLabel;

namespace velmora::ui {

class ForecastPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ForecastPanel(const InterfaceTexts& texts, QWidget* parent = nullptr);

  // The forecast label as the session's display state says: its text, or
  // hidden when the "forecast" item is off or a new game cleared it.
  void ShowForecast(const DisplayState& display);
  // The search info line.
  void ShowScore(const ScoreLabel& score);
  void ShowCurrentMove(std::string_view move_text);
  void ShowInfoPanel(const InfoPanel& panel);
  // The captions in the current language.
  void Relabel();

  QLabel* forecast_label() const { return forecast_; }
  QLabel* score_label() const { return score_; }
  QLabel* current_move_label() const { return current_move_; }
  QLabel* material_label() const { return material_; }
  QLabel* advancement_label() const { return advancement_; }
  QLabel* panel_score_label() const { return panel_score_; }
  QLabel* outcome_label() const { return outcome_; }
  QLabel* details_label() const { return details_; }
  // The caption before the panel's score: "Score:", or "Win after:" for a
  // proven result.
  QLabel* panel_score_caption() const { return panel_score_caption_; }

 private:
  const InterfaceTexts& texts_;
  QLabel* forecast_ = nullptr;
  QLabel* score_caption_ = nullptr;
  QLabel* score_ = nullptr;
  QLabel* move_caption_ = nullptr;
  QLabel* current_move_ = nullptr;
  QLabel* material_caption_ = nullptr;
  QLabel* material_ = nullptr;
  QLabel* advancement_caption_ = nullptr;
  QLabel* advancement_ = nullptr;
  QLabel* panel_score_caption_ = nullptr;
  QLabel* panel_score_ = nullptr;
  QLabel* outcome_ = nullptr;
  QLabel* details_caption_ = nullptr;
  QLabel* details_ = nullptr;
};

// The search's display for the window: hands the score text, the move
// under search and the information panel to a ForecastPanel, and every
// report to `next` (the window's own display, which pumps its events).
class ForecastDisplay final : public SearchDisplay {
 public:
  explicit ForecastDisplay(ForecastPanel& panel, SearchDisplay* next = nullptr) : panel_(panel), next_(next) {}

  void OnProgress(const ProgressReport& report) override;
  void OnScore(const ScoreLabel& label) override;
  void OnBusy() override;
  void OnCurrentMove(const std::string& move_text) override;
  void OnInfoPanel(const InfoPanel& panel) override;
  void OnIteration(const IterationReport& report) override;
  void OnTableFill(std::uint64_t used, std::uint64_t capacity) override;

 private:
  ForecastPanel& panel_;
  SearchDisplay* next_;
};

}  // namespace velmora::ui
