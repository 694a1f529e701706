// What the program shows and logs once the engine has decided a move: the
// forecast from the root, the best line with move numbers, the verbal
// assessment, and the engine's columns and forecast of the move's
// protocol line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "search/forecast.h"
#include "search/move_decision.h"
#include "shell/playing_mode.h"
#include "shell/protocol_lines.h"

namespace velmora {

class Engine;

struct MoveReportContext {
  PlayingMode pairing = PlayingMode::ComputerComputer;
  int full_move = 1;  // the full move the decided move belongs to
  bool tournament = false;  // no best line in the tournament model
  bool free_move = false;   // the free-move marker is on
  bool verdicts_asked = false;
  bool timing_test = false;
  bool wrap_best_line = true;
};

struct MoveReport {
  int full_move = 1;  // of the decided move: the forecast's first move number
  int value = 0;      // the decided value, absolute: what every view shows as the score
  Forecast forecast;
  std::string best_line;
  std::string assessment;
};

// Builds the forecast of the decision just taken (on the engine's tables,
// with its transposition table and databases), its best line and its
// assessment, in the notation and language of the engine's report
// settings. A decision taken from a database follows the table's hints
// first, a searched one the databases first.
MoveReport ReportDecidedMove(Engine& engine, const DecisionRequest& request, const DecisionResult& result,
                             const MoveReportContext& context);

// The engine's columns of the protocol line: value, depth, selective depth
// and nodes. A move from a database shows no selective depth.
EngineMoveFigures ProtocolFigures(const DecisionResult& result);

// The forecast of a half-move's protocol line: the last forecast the
// engine made, numbered from its own move ("12..f6-e5" when Black moved
// first). Every line carries it, the human's too, except in Player -
// Player and whenever the human is to move as the line is written: so in a
// game against the human the engine's forecast shows on his reply's line.
std::optional<std::vector<std::string>> ProtocolForecast(const MoveReport& last, PlayingMode mode,
                                                         int side_to_move);

// Completes the protocol line of the engine's half-move (number, side,
// move text and route already set) with its figures and forecast.
ProtocolMove ProtocolMoveOfDecision(ProtocolMove move, const DecisionResult& result, const MoveReport& report,
                                    PlayingMode mode, int side_to_move);

}  // namespace velmora
