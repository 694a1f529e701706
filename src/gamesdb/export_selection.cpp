/*
 * Turns either the chosen list rows or a scan of the whole database into SelectedGame values. The
 * two scans walk the game numbers from 1 upwards and skip deleted games, while the list route
 * keeps the order it is given and takes marks and offset from the game entry.
 */
#include "gamesdb/export_selection.h"

#include "positiondb/position_key.h"

namespace velmora {

SelectedGame selected_from_list_row(int game, std::string_view list_text, int found_offset) {
  const std::string_view marks = list_text.substr(0, 2);
  return SelectedGame{game, found_offset, marks.find('*') != std::string_view::npos,
                      marks.find('>') != std::string_view::npos};
}

std::vector<SelectedGame> selected_from_list(const GamesDb& db, const std::vector<int>& game_numbers) {
  std::vector<SelectedGame> selection;
  for (int number : game_numbers) {
    // Numbers outside 1 to games_count are dropped, so the selection can be shorter than the
    // input.
    if (number < 1 || number > db.games_count()) continue;
    const GameEntry& entry = db.game(number);
    selection.push_back(selected_from_list_row(number, entry.list_text, entry.position_offset));
  }
  return selection;
}

bool is_set_up_start(const BoardSquares& start) { return start != Position::Initial().Squares(); }

std::vector<SelectedGame> all_games(const GamesDb& db) {
  std::vector<SelectedGame> selection;
  for (int g = 1; g <= db.games_count(); ++g)
    if (db.game(g).deleted == 0) selection.push_back({g, 0, false, is_set_up_start(db.game(g).start)});
  return selection;
}

std::vector<SelectedGame> games_at_position(const GamesDb& db, const Position& board, int side) {
  // A stored key is compared with two keys, the board's own and that of its colour-swapped twin
  // with the other side to move, so one pass finds both kinds of match.
  const PositionKey direct = key_of(board, side);
  const PositionKey mirrored = key_of(MirroredPosition(board), -side);
  const BoardSquares squares = board.Squares();
  std::vector<SelectedGame> selection;
  for (int g = 1; g <= db.games_count(); ++g) {
    const GameEntry& entry = db.game(g);
    if (entry.deleted != 0) continue;
    SelectedGame found{g, 0, false, is_set_up_start(entry.start)};
    bool reached = entry.start == squares;
    const GamesDb::MoveRange range = db.moves_of(g);
    for (int row = range.first; row < range.end && !reached; ++row) {
      const PositionKey& key = db.move(row).key;
      if (key != direct && key != mirrored) continue;
      reached = true;
      found.found_offset = db.move(row).ordinal;
      found.colour_mirrored = key != direct;
    }
    if (reached) selection.push_back(found);
  }
  return selection;
}

}  // namespace velmora
