// The order of the generated classes: which classes a class's captures
// and promotions lead into, and workers that solve every class once all
// of those are solved, independent classes side by side.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rules/piece_counts.h"

namespace velmora {

// The stored classes other than `counts` that one move of either side can
// reach: captures (a man may crown on the way) and quiet promotions.
std::vector<PieceCounts> ClassesReachedByOneMove(const PieceCounts& counts);

// `wanted` (stored forms) and every class they lead into, fewest pieces
// and fewest men first, so that each class comes after those it needs.
std::vector<PieceCounts> ClassesWithTheirSources(const std::vector<PieceCounts>& wanted);

struct ScheduleReport {
  bool ok = true;
  std::string error;  // the first failure of a worker
};

// Runs `solve` once for every class on `threads` workers; a class starts
// only when every class it leads into (among `classes`) is done. `solve`
// gets the worker's number; `done` is called after each class, one call
// at a time.
ScheduleReport RunSchedule(const std::vector<PieceCounts>& classes, int threads,
                           const std::function<void(int worker, const PieceCounts&)>& solve,
                           const std::function<void(const PieceCounts&)>& done);

}  // namespace velmora
