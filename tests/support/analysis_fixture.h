// A small engine with a fixed shallow depth and an analysis context around
// it, with a progress recorder that can press Stop after a number of
// half-moves, for the analysis tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis_context.h"
#include "support/search_setup.h"

namespace velmora::testing {

class RecordingProgress final : public AnalysisProgress {
 public:
  std::vector<std::string> texts;
  std::vector<int> half_moves;
  std::vector<std::string> rounds;
  std::function<void(int analysed)> after_half_move;

  void ShowProgress(std::string_view text) override { texts.emplace_back(text); }
  void OnHalfMoveAnalysed(int half_move, int analysed_so_far) override {
    half_moves.push_back(half_move);
    if (after_half_move) after_half_move(analysed_so_far);
  }
  void OnRound(std::string_view line) override { rounds.emplace_back(line); }
};

struct AnalysisFixture {
  RecordingProtocol protocol;
  RecordingProgress progress;
  AnalysisStop stop;
  InterfaceTexts texts;
  Engine engine{protocol, SmallEngine()};
  AnalysisContext context{engine, protocol, progress, stop, texts};

  explicit AnalysisFixture(int fixed_depth = 6) {
    context.limits.fixed_depth = fixed_depth;
    context.notation = Notation::Chess;
    context.seed = 7;
  }
};

}  // namespace velmora::testing
