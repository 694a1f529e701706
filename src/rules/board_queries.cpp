// Questions about a position answered without generating moves.
#include <bit>

#include "rules/geometry.h"
#include "rules/move_generation.h"
#include "rules/square_sets.h"

namespace velmora {
namespace {

// A king slides over empty squares to the first piece in each direction.
bool KingHasCapture(const Position& position, int square, int side) {
  for (int d = 1; d <= 4; ++d) {
    int target = Neighbour[square][d];
    while (position[target] == kEmpty) target = Neighbour[target][d];  // square 0 reads as border
    if (!BelongsTo(position[target], -side)) continue;
    const int beyond = Neighbour[target][d];
    if (beyond != 0 && position[beyond] == kEmpty) return true;
  }
  return false;
}

}  // namespace

bool HasAnyPiece(const Position& position, int side) {
  if (side == kWhite) {
    for (int s = 1; s <= kSquareCount; ++s)
      if (BelongsTo(position[s], side)) return true;
  } else {
    for (int s = kSquareCount; s >= 1; --s)
      if (BelongsTo(position[s], side)) return true;
  }
  return false;
}

// Men are tested all at once; kings, which capture at a distance, one by one.
bool HasCapture(const Position& position, int side) {
  const BoardSets sets = ReadBoardSets(position);
  const SquareSet own = sets.of(side);
  const SquareSet opponent = sets.occupied & ~own;
  if (PiecesWithShortJump(own & ~sets.kings, opponent, sets.empty()) != 0) return true;
  SquareSet kings = own & sets.kings;
  if (kings == 0) return false;
  Position board = position;
  board[0] = kBorder;
  for (; kings != 0; kings &= kings - 1)
    if (KingHasCapture(board, std::countr_zero(kings) + 1, side)) return true;
  return false;
}

void BuildPieceLists(WorkerTables& tables, int ply, int side) {
  const Position& position = tables.position(ply);
  PieceLists& lists = tables.piece_lists[ply];
  lists.men_count = 0;
  lists.king_count = 0;
  lists.total_pieces = 0;
  lists.nearest_opponent = 0;
  auto visit = [&](int s) {
    const int code = position[s];
    if (code == kEmpty) return;
    ++lists.total_pieces;
    // The rows hold 26 squares and a terminator; no real position comes
    // near that, but a set-up board may, and must not write past the row.
    if (code == ManCode(side)) {
      if (lists.men_count < kPieceListRow - 1) lists.men[lists.men_count++] = static_cast<std::int8_t>(s);
    } else if (code == KingCode(side)) {
      if (lists.king_count < kPieceListRow - 1) lists.kings[lists.king_count++] = static_cast<std::int8_t>(s);
    } else if (lists.nearest_opponent == 0) {
      lists.nearest_opponent = s;  // the first opponent piece met in scan order
    }
  };
  if (side == kWhite) {
    for (int s = 1; s <= kSquareCount; ++s) visit(s);
  } else {
    for (int s = kSquareCount; s >= 1; --s) visit(s);
  }
  lists.men[lists.men_count] = 0;
  lists.kings[lists.king_count] = 0;
}

}  // namespace velmora
