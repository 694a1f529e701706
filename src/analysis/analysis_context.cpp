/*
 * Runs single engine decisions for an analysis, writes moves as text, and swaps the engine's game
 * record and book for the guard's lifetime.
 */
#include "analysis/analysis_context.h"

#include "analysis/analysis_book.h"

namespace velmora {

DecisionResult DecideForAnalysis(AnalysisContext& context, const Position& position, int side,
                                 std::int64_t movetime_ms) {
  DecisionRequest request;
  request.position = position;
  request.side = side;
  if (context.limits.fixed_depth > 0) {
    request.max_depth = context.limits.fixed_depth;
  } else {
    // Only a positive movetime_ms overrides the context's limit; 0 and the default -1 fall back to
    // it.
    request.budget_ms = movetime_ms > 0 ? movetime_ms : context.limits.movetime_ms;
  }
  context.engine.ClearStop();
  return DecideMove(context.engine, request);
}

std::string AnalysisMoveText(int from, int to, bool capture, Notation notation) {
  return square_text(from, notation) + (capture ? CaptureSeparator(notation) : kQuietSeparator) +
         square_text(to, notation);
}

AnalysisEngineGuard::AnalysisEngineGuard(AnalysisContext& context)
    : engine_(context.engine), saved_record_(&context.engine.record()) {
  engine_.SetGameRecord(nullptr);
  if (context.position_db != nullptr)
    book_ = std::make_unique<AnalysisBook>(*context.position_db, engine_, context.learned_label);
}

AnalysisEngineGuard::~AnalysisEngineGuard() {
  // Destroying the book reinstalls the engine's earlier one; without a database there is none and
  // this does nothing.
  book_.reset();
  engine_.SetGameRecord(saved_record_);
  engine_.ClearStop();
}

}  // namespace velmora
