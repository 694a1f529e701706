// The protocol line of a recorded half-move.
#include "control/half_move_protocol.h"

#include "shell/protocol_sink.h"

namespace velmora {

ProtocolMove protocol_move_of(const RecordedHalfMove& move) {
  ProtocolMove line;
  line.full_move = move.full_move;
  line.side = move.side;
  line.move_text = move.move_text;
  line.route = move.route;
  if (move.decision) {
    EngineMoveFigures figures;
    figures.depth_reached = move.decision->depth > 0;
    figures.value = move.decision->value;
    figures.depth = move.decision->depth;
    figures.selective_depth = move.decision->seldepth;
    figures.nodes = move.decision->nodes;
    line.engine = figures;
  }
  return line;
}

void HalfMoveProtocolWriter::OnHalfMoveRecorded(const RecordedHalfMove& move) {
  if (batch_job_) return;
  protocol_.WriteLine(protocol_move_line(protocol_move_of(move)));
}

}  // namespace velmora
