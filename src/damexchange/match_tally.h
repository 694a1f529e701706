// The plan and the score of a match between engines: which games are
// played (every pairing, every opening twice with the colours swapped),
// which are still to be handed out, and the results by pairing, by pair of
// games and by engine, printed as the match's summary.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "damexchange/match_record.h"
#include "damexchange/match_statistics.h"
#include "damexchange/refereed_game.h"

namespace velmora::dxp {

// Two engines: one pairing; more: a round robin, or with `gauntlet` the
// first against each of the rest.
std::vector<std::pair<int, int>> match_pairings(int engines, bool gauntlet);

struct ScheduledGame {
  int number = 0;   // from 0; the PDN's round is number + 1
  int pairing = 0;  // index into the pairings
  int white = 0;    // engine indexes
  int black = 0;
  int opening = 0;  // index into the openings
};

struct MatchPlan {
  std::vector<std::string> names;  // of the engines
  bool gauntlet = false;
  long long games_per_pairing = 2;  // even
  int openings = 1;
  std::optional<std::pair<double, double>> sprt;  // of the first pairing
};

class MatchTally {
 public:
  explicit MatchTally(MatchPlan plan);

  // Counts the finished games of an earlier run of this match (by round
  // and players); false with `error` when the record holds another match.
  bool Resume(const MatchRecord& record, std::string& error);
  int resumed() const { return resumed_; }

  // The next game to play, nullptr when none is left. Once the SPRT has
  // decided, only the second game of a pair already begun is handed out.
  const ScheduledGame* TakeGame();
  // A result of a game handed out (Unproven: it ended without one).
  void Count(const ScheduledGame& game, RefereeResult result);
  // No game is handed out any more.
  void CutShort() { cut_short_ = true; }
  bool cut_short() const { return cut_short_; }

  int total_games() const { return static_cast<int>(schedule_.size()); }
  const std::string& name(int engine) const { return plan_.names[static_cast<std::size_t>(engine)]; }
  // "game 3/20 white A black B opening 2: 1-0 (no move left)  A 2-0-1"
  std::string ProgressLine(const ScheduledGame& game, RefereeResult result, const std::string& how) const;
  // The score, Elo and llr lines of each pairing, and with more than one
  // pairing the cross-table of points.
  std::string Summary() const;

 private:
  struct PairingScore {
    MatchScore games;
    PairScore pairs;
    std::map<int, double> first_of_pair;  // pair number -> the first engine's points in its game counted first
  };

  std::string PairingLines(std::size_t pairing, const std::string& label) const;
  std::string CrossTable() const;

  MatchPlan plan_;
  std::vector<std::pair<int, int>> pairings_;
  std::vector<ScheduledGame> schedule_;
  std::vector<bool> taken_;
  std::vector<PairingScore> scores_;
  std::map<int, double> points_;  // by engine
  std::map<int, int> played_;
  std::map<std::pair<int, int>, double> cross_;  // (engine, opponent) -> the engine's points
  int resumed_ = 0;
  bool sprt_decided_ = false;
  bool cut_short_ = false;
};

}  // namespace velmora::dxp
