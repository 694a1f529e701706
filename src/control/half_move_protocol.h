// The protocol line of every half-move played, as the session writes it
// until a fuller report (with the forecast line) is installed in its place.
#pragma once

#include "control/session_ports.h"
#include "shell/protocol_lines.h"

namespace velmora {

class ProtocolSink;

// The protocol's view of one recorded half-move: the engine's figures for
// its own moves, no forecast.
ProtocolMove protocol_move_of(const RecordedHalfMove& move);

class HalfMoveProtocolWriter final : public HalfMoveObserver {
 public:
  explicit HalfMoveProtocolWriter(ProtocolSink& protocol) : protocol_(protocol) {}
  void OnHalfMoveRecorded(const RecordedHalfMove& move) override;
  // Nothing is written while a batch job reads or analyses games.
  bool quiet = false;

 private:
  ProtocolSink& protocol_;
};

}  // namespace velmora
