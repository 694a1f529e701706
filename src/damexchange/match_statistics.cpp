// Elo and SPRT figures of a match.
#include "damexchange/match_statistics.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <vector>

namespace velmora::dxp {

namespace {

constexpr double kZ95 = 1.959963984540054;
constexpr double kOneSidedError = 0.05;
constexpr double kAlpha = 0.05;
constexpr double kBeta = 0.05;
constexpr double kEmptyCount = 1e-3;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Samples of a match: each score (per game, 0..1) with how often it came.
struct Sample {
  double score;
  double count;
};

struct Moments {
  double n = 0;
  double mean = 0;
  double variance = 0;  // of one sample
};

Moments moments_of(const std::vector<Sample>& samples) {
  Moments m;
  for (const Sample& s : samples) m.n += s.count;
  if (m.n <= 0) return m;
  for (const Sample& s : samples) m.mean += s.count * s.score;
  m.mean /= m.n;
  for (const Sample& s : samples) m.variance += s.count * (s.score - m.mean) * (s.score - m.mean);
  m.variance /= m.n;
  return m;
}

double elo_of_score(double score) {
  if (score <= 0) return -kInfinity;
  if (score >= 1) return kInfinity;
  return -400.0 * std::log10(1.0 / score - 1.0);
}

double score_of_elo(double elo) { return 1.0 / (1.0 + std::pow(10.0, -elo / 400.0)); }

EloEstimate estimate_from(const std::vector<Sample>& samples) {
  const Moments m = moments_of(samples);
  EloEstimate estimate;
  if (m.n <= 0) return estimate;
  // All won (or all lost): no spread, so the interval would be a point.
  // The bound is the score at which so clean a result has a 5% chance.
  const double clean_bound = elo_of_score(std::pow(kOneSidedError, 1.0 / m.n));
  if (m.mean >= 1) return {EloEstimate::Kind::AtLeast, kInfinity, clean_bound, kInfinity};
  if (m.mean <= 0) return {EloEstimate::Kind::AtMost, -kInfinity, -kInfinity, -clean_bound};
  // Every sample alike (all pairs drawn, say): the spread is unknown.
  if (m.variance <= 0) return {EloEstimate::Kind::Interval, elo_of_score(m.mean), -kInfinity, kInfinity};
  const double error = kZ95 * std::sqrt(m.variance / m.n);
  return {EloEstimate::Kind::Interval, elo_of_score(m.mean), elo_of_score(m.mean - error),
          elo_of_score(m.mean + error)};
}

std::vector<Sample> pair_samples(const PairScore& score, double empty_count) {
  std::vector<Sample> samples;
  for (std::size_t k = 0; k < score.counts.size(); ++k) {
    const double count = score.counts[k] == 0 ? empty_count : score.counts[k];
    samples.push_back({static_cast<double>(k) / 4.0, count});
  }
  return samples;
}

std::string number_text(double value) {
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[32];
  // Nothing that rounds to zero is shown as "-0.0".
  std::snprintf(text, sizeof text, "%.1f", std::fabs(value) < 0.05 ? 0.0 : value);
  return text;
}

}  // namespace

void MatchScore::Add(double points) {
  if (points >= 1) {
    ++wins;
  } else if (points > 0) {
    ++draws;
  } else {
    ++losses;
  }
}

int PairScore::pairs() const { return std::accumulate(counts.begin(), counts.end(), 0); }

void PairScore::Add(double first_game, double second_game) {
  const int half_points = static_cast<int>(std::lround(2 * (first_game + second_game)));
  ++counts[static_cast<std::size_t>(half_points)];
}

std::string PairScore::text() const {
  std::string text;
  for (std::size_t k = 0; k < counts.size(); ++k) text += (k == 0 ? "" : "-") + std::to_string(counts[k]);
  return text;
}

EloEstimate estimate_elo(const MatchScore& score) {
  return estimate_from({{1.0, static_cast<double>(score.wins)},
                        {0.5, static_cast<double>(score.draws)},
                        {0.0, static_cast<double>(score.losses)}});
}

EloEstimate estimate_elo(const PairScore& score) { return estimate_from(pair_samples(score, 0)); }

std::string elo_text(const EloEstimate& estimate) {
  switch (estimate.kind) {
    case EloEstimate::Kind::Interval:
      return number_text(estimate.elo) + " 95% [" + number_text(estimate.lower) + ", " + number_text(estimate.upper) + "]";
    case EloEstimate::Kind::AtLeast:
      return "> " + number_text(estimate.lower) + " 95%";
    case EloEstimate::Kind::AtMost:
      return "< " + number_text(estimate.upper) + " 95%";
    default:
      return "- (no games)";
  }
}

SprtResult sprt(const PairScore& score, double elo0, double elo1) {
  SprtResult result;
  result.lower_bound = std::log(kBeta / (1 - kAlpha));
  result.upper_bound = std::log((1 - kBeta) / kAlpha);
  if (score.pairs() == 0) return result;
  const Moments m = moments_of(pair_samples(score, kEmptyCount));
  const double s0 = score_of_elo(elo0);
  const double s1 = score_of_elo(elo1);
  result.llr = m.n * (s1 - s0) * (2 * m.mean - s0 - s1) / (2 * m.variance);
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
