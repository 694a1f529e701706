// What the rules or the endgame databases prove about a game as it stands:
// a win for one side, a draw, or nothing yet. The referee of a match and
// the DamExchange link both judge an engine's GAMEEND by it: a claim
// stands only when the game proves it.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "damexchange/messages.h"
#include "rules/position.h"

namespace velmora {
struct EndgameFiles;
struct WorkerTables;
}

namespace velmora::dxp {

enum class ProvenResult { Unproven, WhiteWins, BlackWins, Draw };

// One position of the game with the side to move in it.
struct GamePosition {
  Position position = Position::Initial();
  int side_to_move = kWhite;
};

struct ProvenEnd {
  ProvenResult result = ProvenResult::Unproven;
  std::string reason;  // "no move left", "threefold repetition", "endgame databases", ...
  explicit operator bool() const { return result != ProvenResult::Unproven; }
};

// Proves what the game shows. It keeps the move tables it works in (they
// are large), so one prover serves a whole game or match.
class GameEndProver {
 public:
  // Without databases only the rules prove anything.
  explicit GameEndProver(EndgameFiles* databases = nullptr, bool giveaway = false);
  ~GameEndProver();
  GameEndProver(const GameEndProver&) = delete;
  GameEndProver& operator=(const GameEndProver&) = delete;

  // The rules over the game's positions (its start first, the current one
  // last): the side to move without a move loses (wins in the give-away
  // game), and the draws by rule: threefold repetition (not in give-away),
  // the counting rules of the endings, and 250 full moves played. The
  // counts start at the first position given.
  ProvenEnd ByRules(std::span<const GamePosition> game);
  // What the endgame databases say of one position: a win or a draw when
  // the position lies inside a database that answers, else unproven.
  ProvenEnd ByDatabases(const GamePosition& position);
  // The rules first, then the databases of the current position.
  ProvenEnd Prove(std::span<const GamePosition> game);

  bool has_databases() const { return databases_ != nullptr; }

 private:
  void SetUp(const GamePosition& at);

  EndgameFiles* databases_;
  bool giveaway_;
  std::unique_ptr<WorkerTables> tables_;
};

// An engine's GAMEEND judged against what the game proves. A resignation
// always stands; a win or draw claim stands when it is proven; any other
// claim (a false one, or one with no result) loses for the claimant.
struct ClaimJudgement {
  bool stands = false;
  ProvenResult result = ProvenResult::Unproven;  // the game's result either way
  std::string reason;
};
ClaimJudgement judge_claim(EndReason claim, int claimant_side, const ProvenEnd& proven);

// "1-0", "0-1", "1/2-1/2" or "*".
std::string result_token(ProvenResult result);

}  // namespace velmora::dxp
