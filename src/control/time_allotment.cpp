// The thinking-time allotment in game-clock mode.
#include "control/time_allotment.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

constexpr std::int64_t kDefaultAllotmentMs = 1000;
// Later periods whose moves are looked at.
constexpr int kLaterPeriods = 100;

// The remaining time is taken as the 32-bit value the formula was made for.
std::int64_t as_32_bit(std::int64_t value) {
  return std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max());
}

// The whole game in one period: a fixed share of the remaining time, larger
// while many men stand on the board (the middle game needs the time).
std::int64_t whole_game_share(const AllotmentInput& in, std::int64_t remaining) {
  const double p = in.pieces;
  const double few_pieces = in.pieces < 12 ? (12.0 - p) / 10.0 : 0.0;
  const double factor = (few_pieces / 3.0 + (12.0 - p) / 120.0 * 14.0 + 2.0) / 100.0 * 5.2;
  double t = static_cast<double>(remaining);
  if (in.men >= 22) t *= 1.2;
  if (in.men >= 20) t *= 1.2;
  return std::llround(t * factor);
}

// The first period: the remaining time spread over its remaining moves,
// more generously in its first half, never above 1.7 times the average.
std::int64_t first_period_share(const AllotmentInput& in, std::int64_t remaining) {
  const int f = in.first_period_moves;
  const std::int64_t cap = (in.first_period_ms / f) * 17 / 10;
  std::int64_t share = remaining / (f - in.full_move + 1);
  double v = static_cast<double>(share) * 1.4;
  if (in.men >= 22) v *= 1.3;
  if (in.men >= 20 && v > 7000) v /= 1.2;
  if (in.full_move <= f / 2) share = std::llround(v);
  return std::min(cap, share);
}

// A later period: the remaining time over the moves left in it, never
// above 1.5 times its average. The period's last move matches no period
// and keeps the default.
std::int64_t later_period_share(const AllotmentInput& in, std::int64_t remaining) {
  const int f = in.first_period_moves;
  const int n = in.next_period_moves;
  if (n <= 0) return kDefaultAllotmentMs;
  for (int i = 1; i <= kLaterPeriods; ++i) {
    if (!(f + n * (i - 1) < in.full_move && in.full_move < f + n * i)) continue;
    const std::int64_t cap = (in.next_period_ms / n) * 15 / 10;
    std::int64_t share = remaining / (f + n * i - in.full_move + 1);
    if (in.full_move <= f / 2) share = std::llround(static_cast<double>(share) * 1.4);
    return std::min(cap, share);
  }
  return kDefaultAllotmentMs;
}

}  // namespace

std::int64_t thinking_time_allotment(const AllotmentInput& input) {
  const std::int64_t remaining = as_32_bit(input.remaining_ms);
  if (input.first_period_moves == 0) return whole_game_share(input, remaining);
  if (input.full_move <= input.first_period_moves) return first_period_share(input, remaining);
  return later_period_share(input, remaining);
}

}  // namespace velmora
