// The pruning parameters and the ProbCut margin.
#include "search/pruning_parameters.h"

#include <cstdlib>

namespace velmora {
namespace {

constexpr int kFirstPrunedLimit = 8;

struct Plies {
  int a, b, c;
};

Plies ByLimit(int limit) {
  if (limit >= 6 && limit <= 10) return {2, 2, 2};
  if (limit >= 11 && limit <= 14) return {2, 4, 2};
  if (limit == 15 || limit == 16) return {3, 4, 2};
  if (limit >= 17 && limit <= 19) return {3, 4, 4};
  if (limit == 20 || limit == 21) return {5, 4, 4};
  return {6, 6, 4};
}

}  // namespace

PruningParameters PruningParametersFor(int limit, int last_score, Variant variant) {
  Plies plies = ByLimit(limit);
  // Deep searches of level games probe later and more deeply.
  if (limit > 33 && std::abs(last_score) < 8) plies = {7, 7, 5};
  if (limit >= 21 && last_score == 0) plies = {8, 8, 5};
  if (limit > 47 && std::abs(last_score) < 6) plies = {8, 8, 5};

  PruningParameters parameters;
  const bool deep_enough = limit >= kFirstPrunedLimit;
  const bool giveaway = variant == Variant::GiveAway;
  // In the give-away game material means little, so a shallow probe's
  // score predicts the full search too badly for ProbCut.
  parameters.probcut = deep_enough && !giveaway;
  parameters.multicut = deep_enough;
  parameters.min_ply = plies.a;
  parameters.probe_depth = plies.b;
  parameters.margin_plies = plies.c;
  parameters.multicut_tries = giveaway ? 10 : 7;
  parameters.multicut_cutoffs = giveaway ? 5 : 4;
  return parameters;
}

int ProbCutMargin(int depth, int previous_value) {
  const int s = std::abs(previous_value);
  int m = 100;
  if (depth <= 22) {
    if (s / 2 > m) m = s / 2;
    if (s > 20) m = 110;
    if (s > 40) m = 125;
    if (s > 100) m = 150;
    if (s > 200) m = 175;
  } else if (depth <= 36) {
    if (s / 2 > m) m = s / 2;
    if (s > 20) m = 125;
    if (s > 40) m = 150;
    if (s > 100) m = 175;
    if (s > 200) m = 200;
  }
  if (depth > 34 && m < 200) m = 200;
  if (depth > 9 && m < 2 * s && s > 300) m = 400;
  if (m < 50) m = 50;
  return m * 6 / 4;
}

}  // namespace velmora
