// The route of a capture: the squares it lands on between start and end.
// Move texts keep only start and end, so when two legal captures share
// both, the route is what tells them apart: readers check a written route
// against the legal captures, writers put it down for such captures.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/notation.h"
#include "rules/position.h"
#include "rules/worker_tables.h"

namespace velmora {

// The squares a capture lands on after each captured piece but the last:
// where the piece turns, or the square just beyond a piece it jumps on its
// way straight on to the next.
std::vector<int> landing_squares(const Move& capture);

// True when the piece can travel from the capture's start through the
// `written` squares (in order) to its end along diagonals, taking exactly
// the capture's pieces and passing only empty squares otherwise. Both the
// full list of landing squares and the turning squares alone fit.
bool route_fits(const Move& capture, const Position& before, std::span<const int> written);

// The parts of a stored move text ("c3-d4", "22x15", "9-13", "c3>d4",
// with or without its marker).
struct StoredMoveText {
  int start = 0;
  int end = 0;
  char separator = ' ';
  bool ok() const { return start != 0 && end != 0; }
};
StoredMoveText parse_stored_move_text(std::string_view text);

// The legal move that led from `before` to `after` among the moves of
// `side` from `start` to `end`, and whether another legal capture shares
// that start and end. Works on the scratch plies of `tables`.
struct PlayedMove {
  Move move;
  bool ambiguous = false;
};
std::optional<PlayedMove> find_played_move(WorkerTables& tables, const BoardSquares& before, int side, int start,
                                           int end, const BoardSquares* after);

// Start, separator, each landing square and separator, end.
std::string route_text(const Move& capture, char separator, Notation notation);

// What the writers put down for a recorded half-move: the stored text
// without its marker, or, for a capture that shares start and end with
// another legal capture, the same with its route (found from the positions
// recorded before and after it), in the notation the text is written in.
std::string written_half_move(WorkerTables& tables, std::string_view stored_text, const BoardSquares& before, int side,
                              const BoardSquares* after);

// The notation a move text is written in: numeric when it begins with a digit.
Notation notation_of_move_text(std::string_view text);

// The stored text without its marker and blanks: "c3-d4", "9-13".
// (The one marker writers keep, "±", is added back by them.)
std::string move_text_core(std::string_view stored_text);

}  // namespace velmora
