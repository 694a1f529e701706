// The timers that drive the game. The window calls them from its timers;
// tests and velmora-cli call them in a loop. A tick entered again while a
// long step runs (the window processes events from inside the search) sees
// the busy flags and leaves the work to a later tick.
#pragma once

#include "control/game_session.h"

namespace velmora {

// The controller tick intervals: 420 ms until start-up has succeeded,
// 250 ms afterwards (an interval of 350 ms is left alone); a program that
// cannot run in its folder stops the timer.
inline constexpr int kFirstControllerIntervalMs = 420;
inline constexpr int kControllerIntervalMs = 250;
inline constexpr int kKeptControllerIntervalMs = 350;
inline constexpr int kStoppedControllerIntervalMs = 999999;
inline constexpr int kUndoRepeatIntervalMs = 50;
inline constexpr int kClockIntervalMs = 500;
inline constexpr int kAnalysisButtonsIntervalMs = 5000;

// `Timer3`: the whole game flow, in a fixed order (shut-down, drops, mode
// switches, the draw offer, the engine's move, loading, new game, set-up,
// pondering, the network peer).
void ControllerTick(GameSession& session);

// `Timer4`: Repeat move and Undo.
void UndoRepeatTick(GameSession& session);

// `Timer1`: whether the analysis tool buttons are to copy the enabled
// state of their menu items now (not during start-up or shut-down).
bool AnalysisButtonsFollowMenu(const GameSession& session);

// Asks the next tick to read a game (or position) file.
void LoadRequest(GameSession& session, const std::filesystem::path& file, bool position);

}  // namespace velmora
