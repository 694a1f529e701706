// The forecast, best line, assessment and protocol figures of a decided move.
#include "search/move_report.h"

#include "search/assessment.h"
#include "search/engine.h"
#include "search/root_search.h"

namespace velmora {
namespace {

// The protocol writes "12..f6-e5" where the best-lines window writes
// "12...f6-e5".
constexpr std::string_view kProtocolBlackFirstMark = "..";

}  // namespace

MoveReport ReportDecidedMove(Engine& engine, const DecisionRequest& request, const DecisionResult& result,
                             const MoveReportContext& context) {
  MoveReport report;
  report.full_move = context.full_move;
  report.value = result.value;
  const ReportSettings& settings = engine.settings().report;
  report.forecast.root_side = request.side;
  if (result.has_move) {
    ForecastRequest forecast;
    forecast.root = request.position;
    forecast.side = request.side;
    forecast.value = result.value;
    forecast.root_index = result.best_index;
    forecast.length = forecast_plies(result.value, result.depth, PliesToProvenEnd(result.value));
    forecast.notation = settings.notation;
    forecast.free_move = context.free_move;
    forecast.line = result.pv;
    report.forecast = result.final ? BuildForecastHintFirst(engine, forecast) : BuildForecast(engine, forecast);
  }
  report.best_line =
      BestLineText(report.forecast, {.first_full_move = context.full_move, .tournament = context.tournament,
                                     .wrap = context.wrap_best_line});

  AssessmentRequest assessment;
  assessment.deep = result.depth;
  assessment.plies_filled = report.forecast.plies_filled();
  assessment.value = result.value;
  assessment.pairing = context.pairing;
  assessment.giveaway = engine.giveaway();
  assessment.verdicts_asked = context.verdicts_asked;
  assessment.after_forecast = report.forecast.after;
  assessment.opening_name = result.opening_name;
  assessment.timing_test = context.timing_test;
  assessment.language = settings.language;
  report.assessment = AssessmentText(assessment);
  return report;
}

// Depth 0 counts as no depth reached. From kSolvedDepth upwards the depth is a marker for a
// database decision, so the selective depth is written as 0.
EngineMoveFigures ProtocolFigures(const DecisionResult& result) {
  EngineMoveFigures figures;
  figures.depth_reached = result.depth > 0;
  figures.value = result.value;
  figures.depth = result.depth;
  figures.selective_depth = result.depth >= kSolvedDepth ? 0 : result.seldepth;
  figures.nodes = result.nodes;
  return figures;
}

// Returns nullopt when the line carries no forecast at all, which differs from a forecast without
// moves. Numbering starts from the report's own full move, not from the line being written: a
// forecast made at move 12 still begins with 12 on a later line.
std::optional<std::vector<std::string>> ProtocolForecast(const MoveReport& last, PlayingMode mode,
                                                         int side_to_move) {
  if (!protocol_shows_forecast(mode, side_to_move)) return std::nullopt;
  return NumberedForecastMoves(last.forecast, last.full_move, kProtocolBlackFirstMark);
}

// Works on its own copy of the line and overwrites only the engine figures and the forecast; all
// other fields pass through as the caller set them.
ProtocolMove ProtocolMoveOfDecision(ProtocolMove move, const DecisionResult& result, const MoveReport& report,
                                    PlayingMode mode, int side_to_move) {
  move.engine = ProtocolFigures(result);
  move.forecast = ProtocolForecast(report, mode, side_to_move);
  return move;
}

}  // namespace velmora
