// The winner's way forward without the distance file: the stored values
// say which moves keep a win, not which of them bring it nearer, and a
// winner that only keeps its win can go round in circles until the game
// is drawn. A search over the stored values finds the shortest way the
// winner can force to progress, a move that cannot be undone (a capture,
// or a man's move, crowning included) by either side, through won
// positions only and never back to a position seen before. Taking that
// way at every move shortens it at every move, so the progress comes, and
// since progress cannot repeat, the win does.
#pragma once

#include <functional>
#include <optional>

#include "endgame/endgame_files.h"
#include "rules/move_execution.h"
#include "rules/worker_tables.h"

namespace velmora {

struct ProgressLimits {
  int max_depth = 12;              // moves of the winner
  long long max_nodes = 400'000;   // positions looked at, over all depths
  std::function<bool()> stop;      // the decision's time is up
};

// The record (1-based, in the order GenerateMoveRecords lists the moves
// of `ply`) the winner `side` should play in the won position at `ply`,
// or nullopt when no progress can be forced within the limits. Among the
// moves that force it soonest the one that captures most, then crowns,
// then leaves the opponent the fewest moves is taken. Uses the plies
// above `ply`; the list of `ply` is left as GenerateMoveRecords makes it.
std::optional<int> FindProgressMove(EndgameFiles& files, WorkerTables& tables, int ply, int side,
                                    const RepetitionScope& scope, const ProgressLimits& limits = {});

}  // namespace velmora
