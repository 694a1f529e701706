// The game clocks in play: the 500 ms update with the loss on time of the
// tournament model, the period bonus and the Fischer increment after a
// move, and the time the engine may think for its move.
#pragma once

#include <cstdint>

#include "control/game_session.h"
#include "control/set_time_dialog.h"

namespace velmora {

// The clock timer (`Timer2`, every 500 ms).
void ClockTick(GameSession& session);

// After a move of `side` that completed full move `completed_move`: the
// bonus of a finished control period.
void GivePeriodBonus(GameSession& session, int side, int completed_move);
// The Fischer increment for `side`.
void AddFischerIncrement(GameSession& session, int side);

// The time the engine may think for the move of `side` now: in game-clock
// mode its increment is added to its counter and its share of the time is
// worked out (and kept as `Time_for_move`); in per-move mode the time per
// move. Never below 1 ms: an engine out of time moves at once.
std::int64_t EngineThinkingTime(GameSession& session, int side);

// Both counters back to the time of the first control period.
void ResetClocks(GameSession& session);

// OK of the "Set time" dialog: the new time control, its protocol lines
// (not while a batch job runs), the counters and the window caption.
void ConfirmSetTime(GameSession& session, const SetTimeFields& fields);

}  // namespace velmora
