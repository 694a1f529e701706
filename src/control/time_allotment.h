// How long the engine may think for its move when it plays on time for the
// game: a share of its remaining time that grows with the material still on
// the board and with the moves left in the control period.
#pragma once

#include <cstdint>

namespace velmora {

struct AllotmentInput {
  std::int64_t remaining_ms = 0;  // the engine's counter, its increment added
  int first_period_moves = 40;    // F; 0: the whole game is one period
  int next_period_moves = 40;     // N
  std::int64_t first_period_ms = 60000;  // the configured period times
  std::int64_t next_period_ms = 60000;
  int full_move = 1;  // m, the full move about to be played
  int pieces = 24;    // P, both sides
  int men = 24;       // M, both sides
};

// The engine's thinking time in milliseconds (1000 when no rule applies,
// as on the last move of a later period). A counter that has run out gives
// a share of zero or less; the caller decides what to think then.
std::int64_t thinking_time_allotment(const AllotmentInput& input);

}  // namespace velmora
