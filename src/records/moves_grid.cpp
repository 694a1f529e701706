// The moves grid's cells, read from the game record.
#include "records/moves_grid.h"

#include <algorithm>

namespace velmora {

namespace {

// Column 1 holds White's half of a pair, column 2 Black's.
int side_of_column(int column) { return column == 1 ? kWhite : kBlack; }
int column_of_side(int side) { return side == kWhite ? 1 : 2; }

// Passing this check keeps row + 1 within 1 to kMaxFullMoves, the range in which the callers look
// up a move text.
bool inside(const GameRecord& record, int row, int column) {
  return row >= 0 && row < moves_grid_rows(record) && column >= 0 && column < kMovesGridColumns;
}

// The number of the half-move the side to move plays next.
int next_half_move(const GameRecord& record) { return half_move_number(record.npxoda, record.colxod); }

}  // namespace

int moves_grid_rows(const GameRecord& record) {
  // Taking the larger count keeps undone moves in the grid after npxoda has gone back.
  return std::clamp(std::max(record.npxoda, record.recorded_moves), 1, kMaxFullMoves);
}

std::string moves_grid_text(const GameRecord& record, int row, int column) {
  if (!inside(record, row, column)) return {};
  const int full_move = row + 1;
  if (column == 0) return " " + std::to_string(full_move) + ".";
  std::string text(move_text_of(record, full_move, side_of_column(column)));
  if (is_blank_move_text(text)) return {};
  // Cuts trailing blanks; if nothing else were found, npos + 1 would wrap to 0 and erase
  // everything.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool moves_grid_ahead(const GameRecord& record, int row, int column) {
  if (column == 0 || !inside(record, row, column)) return false;
  const int full_move = row + 1;
  const int side = side_of_column(column);
  if (is_blank_move_text(move_text_of(record, full_move, side))) return false;
  // With Black to move in pair 12, White's cell in row 11 is behind the board and Black's is
  // ahead.
  return half_move_number(full_move, side) >= next_half_move(record);
}

MovesGridCell moves_grid_last_played(const GameRecord& record) {
  const int last = next_half_move(record) - 1;
  if (last < 1) return {};
  // Half-moves count from 1 with White's odd: 23 gives pair 12, row 11, column 1; 24 gives column
  // 2.
  const int full_move = (last + 1) / 2;
  const int side = last % 2 == 1 ? kWhite : kBlack;
  // With Black to move in pair 1 and White's text blank, no cell is reported.
  if (full_move > kMaxFullMoves || is_blank_move_text(move_text_of(record, full_move, side))) return {};
  return MovesGridCell{full_move - 1, column_of_side(side)};
}

}  // namespace velmora
