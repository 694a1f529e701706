// Elo and SPRT figures of a match.
#include "damexchange/match_statistics.h"

#include <algorithm>
#include <cmath>

namespace velmora::dxp {

namespace {

// Turns win, draw and loss counts into an Elo estimate and a sequential test verdict. Both start
// from the mean score per game and its variance: the estimate works on the score scale and
// converts to Elo last, while the test converts its two Elo hypotheses to scores first. No state
// is kept between calls, so callers pass the running totals.
constexpr double kMostElo = 1000;
constexpr double kZ95 = 1.959963984540054;
constexpr double kAlpha = 0.05;
constexpr double kBeta = 0.05;

// A score of 0.75 gives -400 * log10(1/3), about 191. The early returns keep scores of 0 and 1,
// and interval ends beyond them, away from the division and logarithm.
double elo_of_score(double score) {
  if (score <= 0) return -kMostElo;
  if (score >= 1) return kMostElo;
  return std::clamp(-400.0 * std::log10(1.0 / score - 1.0), -kMostElo, kMostElo);
}

double score_of_elo(double elo) { return 1.0 / (1.0 + std::pow(10.0, -elo / 400.0)); }

// The variance of one game's score around the mean score.
double game_variance(const MatchScore& score, double mean) {
  const double n = score.games();
  return (score.wins * std::pow(1.0 - mean, 2) + score.draws * std::pow(0.5 - mean, 2) +
          score.losses * std::pow(mean, 2)) /
         n;
}

}  // namespace

EloEstimate estimate_elo(const MatchScore& score) {
  if (score.games() == 0) return {};
  const double mean = score.points() / score.games();
  const double deviation = std::sqrt(game_variance(score, mean) / score.games());
  return {elo_of_score(mean), elo_of_score(mean - kZ95 * deviation), elo_of_score(mean + kZ95 * deviation)};
}

SprtResult sprt(const MatchScore& score, double elo0, double elo1) {
  SprtResult result;
  result.lower_bound = std::log(kBeta / (1 - kAlpha));
  result.upper_bound = std::log((1 - kBeta) / kAlpha);
  if (score.games() == 0) return result;
  const double mean = score.points() / score.games();
  const double variance = game_variance(score, mean);
  // Without any spread of results (all one outcome) the ratio is not yet defined.
  if (variance <= 0) return result;
  const double s0 = score_of_elo(elo0);
  const double s1 = score_of_elo(elo1);
  // Normal approximation: when elo1 exceeds elo0, the ratio is positive for a mean above the
  // midpoint of s0 and s1.
  result.llr = score.games() * (s1 - s0) * (2 * mean - s0 - s1) / (2 * variance);
  if (result.llr >= result.upper_bound) result.verdict = SprtVerdict::AcceptH1;
  if (result.llr <= result.lower_bound) result.verdict = SprtVerdict::AcceptH0;
  return result;
}

std::string verdict_text(SprtVerdict verdict) {
  switch (verdict) {
    case SprtVerdict::AcceptH0:
      return "H0 accepted";
    case SprtVerdict::AcceptH1:
      return "H1 accepted";
    default:
      return "continue";
  }
}

}  // namespace velmora::dxp
