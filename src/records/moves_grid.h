// The moves grid beside the board: one row per full move of the current
// game, kept up to date after every half-move. Column 0 holds a blank,
// the move number and "." (" 12."), column 1 White's move text, column 2
// Black's. The rows reach the full move to be played next and, after
// Undo, the recorded moves ahead that Repeat move would replay.
#pragma once

#include <string>

#include "records/game_record.h"

namespace velmora {

inline constexpr int kMovesGridColumns = 3;

// Rows of the grid: 1 for a game without moves, at most 250.
int moves_grid_rows(const GameRecord& record);

// The text of one cell; empty for an unused move or a cell outside the grid.
std::string moves_grid_text(const GameRecord& record, int row, int column);

// Whether the cell holds a recorded half-move at or after the board's
// position: one that Repeat move would replay.
bool moves_grid_ahead(const GameRecord& record, int row, int column);

// The cell of the half-move that led to the position on the board; row
// -1 before the first move.
struct MovesGridCell {
  int row = -1;
  int column = 0;
};
MovesGridCell moves_grid_last_played(const GameRecord& record);

}  // namespace velmora
