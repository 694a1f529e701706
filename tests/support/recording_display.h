// A search display that keeps everything the engine reports, for tests of
// the progress display, the score label and the information panel.
#pragma once

#include <string>
#include <vector>

#include "search/extension_points.h"
#include "search/info_panel.h"
#include "search/search_progress.h"

namespace velmora::testing {

class RecordingDisplay : public SearchDisplay {
 public:
  void OnProgress(const ProgressReport&) override { ++progress_calls; }
  void OnScore(const ScoreLabel& label) override { scores.push_back(label); }
  void OnBusy() override { ++busy_calls; }
  void OnCurrentMove(const std::string& move_text) override { current_moves.push_back(move_text); }
  void OnInfoPanel(const InfoPanel& panel) override { panels.push_back(panel); }
  void OnIteration(const IterationReport& report) override { iterations.push_back(report); }

  int progress_calls = 0;
  int busy_calls = 0;
  std::vector<ScoreLabel> scores;
  std::vector<std::string> current_moves;
  std::vector<InfoPanel> panels;
  std::vector<IterationReport> iterations;
};

}  // namespace velmora::testing
