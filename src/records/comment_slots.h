// Where the game record keeps the comment of a half-move.
#pragma once

#include "records/game_record.h"

namespace velmora {

// The comment slot of `side`'s move in pair `full_move`. The slots count
// half-moves in playing order, as the reader fills them: in a game Black
// began, Black's first move is half-move 1, so every half-move sits one
// slot before the number its pair gives it.
inline int comment_slot_of(const GameRecord& record, int full_move, int side) {
  const int half_move = half_move_number(full_move, side);
  return began_with_black(record) ? half_move - 1 : half_move;
}

}  // namespace velmora
