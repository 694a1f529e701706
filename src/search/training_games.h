// The positions the evaluation's weights are fitted on: quiet positions of
// finished games, each with the result its game ended in. The games come
// as PDN text the way `match` and `selfplay` write it (a FEN tag when the
// game did not start from the initial position, moves in numeric notation).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/position.h"

namespace velmora {

struct TrainingPosition {
  Position position;
  int side_to_move = kWhite;
  // What White scored in the game: 1, 0.5 or 0.
  float white_score = 0.5f;
  // The game's number in the text (from 0): the fit holds out whole games.
  std::int32_t game = 0;
};

struct TrainingSelection {
  // Half-moves of each game passed over before positions are kept: the
  // opening moves say little about the result.
  int skip_half_moves = 10;
  // Positions with this many pieces or fewer are left out: the endgame
  // databases answer them in play, not the evaluation.
  int fewest_pieces = 6;
};

struct TrainingReport {
  int games = 0;               // games with a result, read to their end
  int games_unreadable = 0;    // a move that is not legal, or no result
  long long positions = 0;     // positions kept
};

// Reads every game of `pdn` and appends its quiet positions (the side to
// move has no capture) to `positions`; `first_game` numbers the games.
TrainingReport ReadTrainingGames(std::string_view pdn, const TrainingSelection& selection,
                                 std::vector<TrainingPosition>& positions, int first_game = 0);

// Random openings for the games the data come from: `count` different
// positions after `half_moves` random legal moves from the start, with
// equal material and no capture waiting, as FEN lines. The same seed gives
// the same openings.
std::vector<std::string> RandomOpenings(int count, int half_moves, std::uint64_t seed);

}  // namespace velmora
