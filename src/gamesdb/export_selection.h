// The games an export writes: the selected rows of the games list, top to
// bottom, each with where the position search found it. The browser's list
// provides them; without a browser (the command line) a plain scan of the
// database finds the games that pass through a position.
#pragma once

#include <string_view>
#include <vector>

#include "gamesdb/games_db.h"

namespace velmora {

struct SelectedGame {
  int game = 0;              // the game number
  int found_offset = 0;      // half-moves after which the game reaches the board position
  bool colour_mirrored = false;  // found with colours exchanged
  bool set_up_start = false;     // starts from a set-up position
};

// A row of the games list as the browser shows it: the marks are read from
// the first two characters of its List column ("*" a colour-mirrored match,
// ">" a set-up start).
SelectedGame selected_from_list_row(int game, std::string_view list_text, int found_offset);

// The selected rows of the browser: for each game number, the List column
// and the found offset the last listing kept in its game row.
std::vector<SelectedGame> selected_from_list(const GamesDb& db, const std::vector<int>& game_numbers);

// Every game not marked deleted, at offset 0.
std::vector<SelectedGame> all_games(const GamesDb& db);

// The games not marked deleted that pass through `board` with `side` to
// move, in game order: at offset 0 when the game starts from the board,
// else at the first half-move after which its position is the board
// (or the board with colours exchanged: a colour-mirrored match).
std::vector<SelectedGame> games_at_position(const GamesDb& db, const Position& board, int side);

// True when the squares are not the standard start.
bool is_set_up_start(const BoardSquares& start);

}  // namespace velmora
