// The figures of an engine match: the score, the Elo difference with its
// 95% error bars, and the sequential probability ratio test of two Elo
// hypotheses (the log-likelihood ratio of the trinomial model, with the
// usual 5% error bounds).
#pragma once

#include <string>

namespace velmora::dxp {

struct MatchScore {
  int wins = 0;  // of the first engine
  int draws = 0;
  int losses = 0;
  int games() const { return wins + draws + losses; }
  double points() const { return wins + 0.5 * draws; }
};

struct EloEstimate {
  double elo = 0;
  double lower = 0;  // the 95% interval
  double upper = 0;
};

// The Elo difference of the first engine; infinite values are clamped to
// +-1000 (a clean sweep has no finite estimate).
EloEstimate estimate_elo(const MatchScore& score);

enum class SprtVerdict { Continue, AcceptH0, AcceptH1 };
struct SprtResult {
  double llr = 0;
  double lower_bound = 0;  // ln(beta / (1 - alpha))
  double upper_bound = 0;  // ln((1 - beta) / alpha)
  SprtVerdict verdict = SprtVerdict::Continue;
};

// H0: the difference is elo0; H1: it is elo1 (alpha = beta = 0.05).
SprtResult sprt(const MatchScore& score, double elo0, double elo1);
std::string verdict_text(SprtVerdict verdict);

}  // namespace velmora::dxp
