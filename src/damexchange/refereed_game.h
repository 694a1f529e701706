// One game between two engines that both listen for DamExchange: the
// referee sends each its game request, passes every move on to the other
// after checking it against the rules and the engine's clock, and scores
// the game: a side without a move loses, a wrong move or a move out of
// time loses, a draw by rule ends the game, and a game end an engine
// announces stands only when the rules or the endgame databases prove it
// (a false claim loses for the claimant).
// Pure logic: messages in, messages out; the connections are the caller's.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "damexchange/game_end_claims.h"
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
// The position after `moves` (numeric notation, move numbers allowed)
// from the position of `fen`, or from the start when `fen` is empty.
bool read_opening(std::string_view fen, std::string_view moves, Opening& opening, std::string& error);

// A game's result: Unproven while it runs (and for an interrupted game).
using RefereeResult = ProvenResult;

struct Outgoing {
  int engine = 0;  // 0 or 1
  std::string message;
};

// An engine's thinking time: a clock with a base time, an increment per
// move and a number of moves per period (0: the whole game), a fixed
// time per move, or both. Times in milliseconds; 0 switches a part off.
struct TimeControl {
  long long base_ms = 0;
  long long increment_ms = 0;
  int moves = 0;
  long long movetime_ms = 0;
};

struct RefereeSettings {
  std::array<TimeControl, 2> clocks{};  // by engine
  // Every time limit is checked with this much to spare for the
  // connection and the process scheduler.
  long long time_margin_ms = 200;
  // A draw after this many half-moves; 0: only the rules end a long game.
  int draw_after_half_moves = 0;
  // End the game as soon as the position is inside the endgame databases.
  bool adjudicate_by_databases = false;
  // An engine that has not accepted the request by then loses the game.
  long long accept_limit_ms = 10'000;
};

class RefereedGame {
 public:
  // `prover` proves the game's end by the rules and, when it has them, by
  // the endgame databases; it outlives the game.
  RefereedGame(const Opening& opening, int white_engine, std::array<std::string, 2> names,
               const RefereeSettings& settings, GameEndProver& prover);
  ~RefereedGame();

  // The two game requests (the colour field: the colour that engine
  // plays); `now_ms` on the caller's monotonic clock.
  std::vector<Outgoing> Start(long long now_ms);
  // A message from `engine`; returns what is passed on.
  std::vector<Outgoing> FromEngine(int engine, std::string_view message, long long now_ms);
  // The side to move beyond its time, or an engine that has not accepted
  // in time, loses.
  void CheckTime(long long now_ms);
  // The engine left (crashed, closed the connection): it loses.
  void EngineGone(int engine, const std::string& why);
  // The match stopped while the game ran: no result.
  void Interrupt(const std::string& why);

  bool finished() const { return result_ != RefereeResult::Unproven || interrupted_; }
  RefereeResult result() const { return result_; }
  const std::string& how() const { return how_; }
  int half_moves() const { return static_cast<int>(moves_.size()); }
  // 1, 0.5 or 0 for `engine` (0.5 for an unfinished game).
  double points_of(int engine) const;
  // Once the game is over: the GAMEEND that tells each engine the result
  // as its opponent states it. Afterwards each engine's answer is awaited.
  std::vector<Outgoing> EndMessages() const;
  // The engine sent a GAMEEND of this game (a claim, or its answer).
  bool end_heard(int engine) const { return end_heard_[static_cast<std::size_t>(engine)]; }
  // The game as PDN text; `extra_tags` are whole tag lines put after the
  // standard ones.
  std::string Pdn(const std::string& event, int round, const std::string& extra_tags = "") const;

 private:
  void Finish(RefereeResult result, std::string how);
  void Lose(int engine, std::string how);
  int engine_of(int side) const { return side == kWhite ? white_engine_ : 1 - white_engine_; }
  int side_of(int engine) const { return engine == white_engine_ ? kWhite : kBlack; }
  const std::string& name_of(int engine) const { return names_[static_cast<std::size_t>(engine)]; }
  void Accept(int engine, const GameAccept& answer, long long now_ms);
  void Claim(int engine, const GameEnd& end);
  std::vector<Outgoing> PlayMove(int engine, const MoveMessage& move, long long now_ms);
  bool ChargeTime(int engine, long long now_ms);
  void AdjudicateAfterMove();
  // Milliseconds the side to move may still think before it loses.
  long long AllowanceOf(int engine) const;

  struct EngineClock {
    long long remaining_ms = 0;
    int moves_made = 0;
  };

  Opening opening_;
  int white_engine_;
  std::array<std::string, 2> names_;
  RefereeSettings settings_;
  GameEndProver& prover_;
  std::unique_ptr<WorkerTables> tables_;
  Position position_;
  int side_to_move_;
  std::vector<GamePosition> positions_;  // from the opening on
  std::array<bool, 2> accepted_{};
  std::array<bool, 2> end_heard_{};
  std::array<EngineClock, 2> clocks_{};
  long long started_ms_ = 0;
  long long turn_started_ms_ = -1;  // -1: the side to move has not accepted yet
  std::vector<std::string> moves_;  // numeric move texts
  RefereeResult result_ = RefereeResult::Unproven;
  bool interrupted_ = false;
  std::string how_;
};

}  // namespace velmora::dxp
