// The protocol line of every half-move played: the engine's own moves with
// their figures and forecast, the others with the engine's last forecast.
#pragma once

#include "control/session_ports.h"
#include "shell/protocol_lines.h"

namespace velmora {

class ProtocolSink;

// The protocol's view of one recorded half-move.
ProtocolMove protocol_move_of(const RecordedHalfMove& move);

class HalfMoveProtocolWriter final : public HalfMoveObserver {
 public:
  // Nothing is written while `batch_job` is set: a batch job reads or
  // analyses games.
  HalfMoveProtocolWriter(ProtocolSink& protocol, const bool& batch_job) : protocol_(protocol), batch_job_(batch_job) {}
  void OnHalfMoveRecorded(const RecordedHalfMove& move) override;

 private:
  ProtocolSink& protocol_;
  const bool& batch_job_;
};

}  // namespace velmora
