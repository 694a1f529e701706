// The figures of an engine match: the score, the Elo difference with its
// 95% interval from the games (trinomial: win, draw, loss) and from the
// pairs of games that share an opening with the colours swapped
// (pentanomial: the pair scored 0, 1/2, 1, 3/2 or 2), and the sequential
// probability ratio test of two Elo hypotheses on the pairs, computed as
// the public engine-testing frameworks do: the generalised test with the
// normal approximation of its log-likelihood ratio,
//   LLR = N (s1 - s0) (2 m - s0 - s1) / (2 v),
// N the pairs, m and v the mean and variance of a pair's score per game,
// s0 and s1 the expected scores of the two Elo differences.
#pragma once

#include <array>
#include <string>

namespace velmora::dxp {

struct MatchScore {
  int wins = 0;  // of the first engine
  int draws = 0;
  int losses = 0;
  int games() const { return wins + draws + losses; }
  double points() const { return wins + 0.5 * draws; }
  void Add(double points);  // 1, 0.5 or 0 for the first engine
};

// counts[k]: the pairs in which the first engine scored k half-points.
struct PairScore {
  std::array<int, 5> counts{};
  int pairs() const;
  void Add(double first_game, double second_game);  // the first engine's points
  // "0-1-4-3-2": the counts from two losses to two wins.
  std::string text() const;
};

struct EloEstimate {
  enum class Kind {
    None,      // no game yet
    Interval,  // elo within [lower, upper]; an open side is +-infinity
    AtLeast,   // every game won: only a lower bound, `lower`
    AtMost,    // every game lost: only an upper bound, `upper`
  };
  Kind kind = Kind::None;
  double elo = 0;
  double lower = 0;
  double upper = 0;
};

EloEstimate estimate_elo(const MatchScore& score);
EloEstimate estimate_elo(const PairScore& score);
// "95.4 95% [-10.2, 210.3]", "500.0 95% [250.3, inf]", "> 392.1 95%",
// "< -392.1 95%", or "- (no games)".
std::string elo_text(const EloEstimate& estimate);

enum class SprtVerdict { Continue, AcceptH0, AcceptH1 };
struct SprtResult {
  double llr = 0;
  double lower_bound = 0;  // ln(beta / (1 - alpha))
  double upper_bound = 0;  // ln((1 - beta) / alpha)
  SprtVerdict verdict = SprtVerdict::Continue;
};

// H0: the difference is elo0; H1: it is elo1 (alpha = beta = 0.05). An
// empty count is taken as 0.001 pairs, as the frameworks regularise, so
// that a one-sided result has a finite ratio and ends the test.
SprtResult sprt(const PairScore& score, double elo0, double elo1);
std::string verdict_text(SprtVerdict verdict);

}  // namespace velmora::dxp
