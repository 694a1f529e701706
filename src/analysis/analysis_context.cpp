#include "analysis/analysis_context.h"

namespace velmora {

DecisionResult DecideForAnalysis(AnalysisContext& context, const Position& position, int side,
                                 std::int64_t movetime_ms) {
  DecisionRequest request;
  request.position = position;
  request.side = side;
  if (context.limits.fixed_depth > 0) {
    request.max_depth = context.limits.fixed_depth;
  } else {
    request.budget_ms = movetime_ms > 0 ? movetime_ms : context.limits.movetime_ms;
  }
  context.engine.ClearStop();
  return DecideMove(context.engine, request);
}

std::string AnalysisMoveText(int from, int to, bool capture, Notation notation) {
  return square_text(from, notation) + (capture ? CaptureSeparator(notation) : kQuietSeparator) +
         square_text(to, notation);
}

AnalysisEngineGuard::AnalysisEngineGuard(Engine& engine)
    : engine_(engine), saved_record_(&engine.record()), saved_running_(engine.settings().analysis_running) {
  engine_.SetGameRecord(nullptr);
  engine_.settings().analysis_running = true;
}

AnalysisEngineGuard::~AnalysisEngineGuard() {
  engine_.SetGameRecord(saved_record_);
  engine_.settings().analysis_running = saved_running_;
  engine_.ClearStop();
}

}  // namespace velmora
