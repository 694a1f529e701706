// Moves and set-up commands typed into the move edit, examined at every
// change of its text.
//
// Moves: "9-13" in numeric notation plays at once; a one-digit end square
// needs a closing full stop ("13-9."); leading zeros are dropped ("09-013"
// is 9 to 13); chess notation takes five characters ("c3-d4"). The
// separators are "-", ":", "x" and ">", which makes a free move: a man put
// on the end square without matching the legal moves.
//
// Set-up commands (set-up panel shown): "--" + square a black king, "-" +
// square a black man, "++" + square a white king, "+" + square a white man,
// " " + square empties it, a bare square is a click on it. Squares are the
// two characters after the prefix, so the one-character numeric squares
// 1..9 cannot be given with a prefix.
#pragma once

#include <string>
#include <string_view>

#include "control/game_session.h"

namespace velmora {

struct TypedMove {
  enum class Action { Wait, Clear, ShowSecondField, Move };
  Action action = Action::Wait;
  int from = 0;  // board squares; 0 when the text names no square
  int to = 0;
  bool free = false;
};

// Reads the move edit's text. `play_mode`: not in set-up mode.
TypedMove read_typed_move(std::string_view text, Notation notation, bool play_mode);

struct TypedSetup {
  enum class Action { Wait, Clear, Place, Click };
  Action action = Action::Wait;
  int square = 0;  // board square
  int piece = 0;   // the piece code to put there
};

TypedSetup read_typed_setup(std::string_view text, Notation notation);

// The move edit's text changed: carries out what it says and returns the
// text the edit keeps (empty after a command was carried out or refused).
std::string TypedMoveChanged(GameSession& session, std::string_view text);
// The same while the set-up panel is shown.
std::string TypedSetupChanged(GameSession& session, std::string_view text);

}  // namespace velmora
