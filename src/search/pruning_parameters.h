// When and how hard the search prunes: the ProbCut and multi-cut
// parameters by depth limit, and the ProbCut margin by depth and score.
#pragma once

#include "search/score.h"

namespace velmora {

struct PruningParameters {
  bool probcut = false;
  bool multicut = false;
  int min_ply = 0;       // A: no probe at plies below this
  int probe_depth = 0;   // B: plies the shallow probe searches
  int margin_plies = 0;  // C: plies the full search must go beyond the probe
  int multicut_tries = 0;
  int multicut_cutoffs = 0;  // cut-offs among the tries that prune the node
};

// The parameters for the current depth limit and the game's last score.
// Both prunings wait for a limit of 8: shallower searches are cheap and
// pruning them would only cost accuracy.
PruningParameters PruningParametersFor(int limit, int last_score, Variant variant);

// The ProbCut margin for an iteration of `depth`, from the value of the
// previous iteration: wider when the game is far from level.
int ProbCutMargin(int depth, int previous_value);

}  // namespace velmora
