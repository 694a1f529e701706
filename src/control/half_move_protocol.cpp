// The protocol line of a recorded half-move.
#include "control/half_move_protocol.h"

#include "shell/protocol_sink.h"

namespace velmora {

// With both a decision and an engine report, one call builds the whole line from them. With only
// one of the two, just its part is filled in; with neither, the line carries the move alone.
ProtocolMove protocol_move_of(const RecordedHalfMove& move) {
  ProtocolMove line;
  line.full_move = move.full_move;
  line.side = move.side;
  line.move_text = move.move_text;
  line.route = move.route;
  if (move.decision && move.engine_report)
    return ProtocolMoveOfDecision(line, *move.decision, *move.engine_report, move.mode, move.side_to_move);
  if (move.decision) line.engine = ProtocolFigures(*move.decision);
  if (move.engine_report) line.forecast = ProtocolForecast(*move.engine_report, move.mode, move.side_to_move);
  return line;
}

void HalfMoveProtocolWriter::OnHalfMoveRecorded(const RecordedHalfMove& move) {
  // The flag is a reference, read afresh for each half-move.
  if (batch_job_) return;
  protocol_.WriteLine(protocol_move_line(protocol_move_of(move)));
}

}  // namespace velmora
