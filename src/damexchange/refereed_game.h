// One game between two engines that both listen for DamExchange: the
// referee sends each its game request, passes every move on to the other
// after checking it against the rules, and scores the game: a side without
// a move loses, a wrong move loses, a game end one engine announces
// (a rule draw it found) stands, and an over-long game is drawn.
// Pure logic: messages in, messages out; the connections are the caller's.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "damexchange/messages.h"
#include "rules/position.h"
#include "rules/worker_tables.h"

namespace velmora::dxp {

struct Opening {
  Position position = Position::Initial();
  int side_to_move = kWhite;
  std::string text;  // as given: a FEN or the opening's moves
};

// The games of a match start from these: every position after three
// half-moves from the start with equal material and no capture waiting.
std::vector<Opening> built_in_openings();
// An opening from a line of a file: a FEN, or moves in numeric notation
// from the start ("22-18 11-15 18x11"). False with `error` set otherwise.
bool read_opening(std::string_view line, Opening& opening, std::string& error);

enum class RefereeResult { Unfinished, WhiteWins, BlackWins, Draw };

struct Outgoing {
  int engine = 0;  // 0 or 1
  std::string message;
};

class RefereedGame {
 public:
  // Half-moves after which the game is adjudicated a draw.
  static constexpr int kMostHalfMoves = 400;

  RefereedGame(const Opening& opening, int white_engine, std::array<std::string, 2> names);
  ~RefereedGame();

  // The two game requests (the colour field: the colour that engine plays).
  std::vector<Outgoing> Start() const;
  // A message from `engine`; returns what is passed on.
  std::vector<Outgoing> FromEngine(int engine, std::string_view message);
  // The engine left or stayed silent: it loses if the game still runs
  // (silent: the side to move loses).
  void EngineGone(int engine, const std::string& why);
  void SideToMoveSilent();

  bool finished() const { return result_ != RefereeResult::Unfinished; }
  RefereeResult result() const { return result_; }
  const std::string& how() const { return how_; }
  // 1, 0.5 or 0 for `engine`.
  double points_of(int engine) const;
  // The game as PDN text.
  std::string Pdn(const std::string& event, int round) const;

 private:
  void Finish(RefereeResult result, std::string how);
  void Lose(int engine, std::string how);
  int engine_of(int side) const { return side == kWhite ? white_engine_ : 1 - white_engine_; }
  int side_of(int engine) const { return engine == white_engine_ ? kWhite : kBlack; }
  std::vector<Outgoing> PlayMove(int engine, const MoveMessage& move);

  Opening opening_;
  int white_engine_;
  std::array<std::string, 2> names_;
  std::unique_ptr<WorkerTables> tables_;
  Position position_;
  int side_to_move_;
  std::array<bool, 2> accepted_{};
  std::vector<std::string> moves_;  // numeric move texts
  RefereeResult result_ = RefereeResult::Unfinished;
  std::string how_;
};

}  // namespace velmora::dxp
