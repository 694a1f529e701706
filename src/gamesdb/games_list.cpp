/*
 * Decides which stored games the browser shows and builds the texts of their columns. list_games
 * looks the board position up once through the key index, noting the earliest half-move at which
 * each game reaches it, then walks the games in number order and drops those that are deleted,
 * filtered out or not found. For each game kept, the found offset and the List text go into its
 * row. The cell functions run afterwards, since the List column is read back from that row and not
 * rebuilt.
 */
#include "gamesdb/games_list.h"

#include <charconv>

#include "records/notation.h"

namespace velmora {
namespace {

constexpr int kHalfMovesInList = 6;

bool starts_from_standard_position(const GameEntry& game) {
  return Position::Initial().SameSquares(game.start);
}

// --- Where each game reaches the position ---------------------------------

struct Found {
  int offset = -1;  // -1: not found
  bool mirrored = false;
};

// The first row of each game whose key is `key`: the rows come newest
// first, so the last one seen of a game is its earliest.
void find_rows_with_key(const GamesDb& db, const PositionKey& key, bool mirrored, std::vector<Found>& found) {
  for (int row = db.newest_row_with_key(key); row != 0; row = db.older_row_with_same_key(row)) {
    const MoveEntry& move = db.move(row);
    Found& place = found[static_cast<std::size_t>(move.game)];
    // The same table is filled by the search for the position and then by the one for its mirror
    // image. The smaller ordinal wins, and the strict comparison keeps the earlier entry on a tie:
    // found directly after 12 half-moves and mirrored after 8 gives {8, true}.
    if (place.offset < 0 || move.ordinal < place.offset) place = Found{move.ordinal, mirrored};
  }
}

// Per game (index = game number): where it reaches the board position,
// directly or with the colours exchanged; a game that starts from it is
// found at offset 0.
std::vector<Found> find_position(const GamesDb& db, const PositionFilter& position) {
  std::vector<Found> found(static_cast<std::size_t>(db.games_count()) + 1);
  const Position board = Position::FromSquares(position.board.Squares());
  find_rows_with_key(db, key_of(board, position.side), false, found);
  // Exchanging the colours also exchanges who is to move, hence the negated side.
  find_rows_with_key(db, key_of(MirroredPosition(board), -position.side), true, found);
  // Move rows hold positions after a half-move, so the key search cannot find a game's start;
  // offset 0 is below the first ordinal, 1.
  for (const std::int32_t number : db.games_starting_from(board.Squares())) found[static_cast<std::size_t>(number)] = {0, false};
  return found;
}

// --- The List column ---------------------------------------------------------

std::string list_marks(const GameEntry& game, bool mirrored) {
  const bool set_up = !starts_from_standard_position(game);
  if (mirrored) return set_up ? "*>" : "* ";
  return set_up ? ">" : "";
}

// The number of the move the six half-moves begin with, when it is not the
// game's current one; three dots in all after an even offset.
std::string list_move_number(int offset, const PositionFilter& position) {
  if (!position.on) return {};
  const int number = offset / 2 + 1;
  if (position.current_move_number == number) return {};
  return std::to_string(number) + (offset % 2 == 0 ? "..." : ".");
}

std::string square_name_like(std::string_view written, int square) {
  if (!written.empty() && written.front() >= '0' && written.front() <= '9') return std::to_string(square_number(square));
  return algebraic_text(square);
}

// The square a part of a move text names, in either notation; 0 when none.
int square_of_text(std::string_view part) {
  if (!part.empty() && part.front() >= '0' && part.front() <= '9') {
    int number = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
    // The digits must fill the whole part: "18" is read, "18!" gives 0.
    if (error != std::errc() || end != part.data() + part.size()) return 0;
    return square_from_number(number);
  }
  return part.size() == 2 ? square_from_text(part) : 0;
}

}  // namespace

bool game_passes_filter(const GameEntry& game, const GamesFilter& filter) {
  const std::string& w = filter.white;
  const std::string& b = filter.black;
  bool players = true;
  // Without the test for empty, two unset names would count as one chosen player and let through
  // just the games with an unnamed side.
  if (!w.empty() && w == b) {
    players = game.white == w || game.black == w;
  } else {
    if (!w.empty()) players = players && game.white == w;
    if (!b.empty()) players = players && game.black == b;
  }
  return players && (filter.event.empty() || game.event == filter.event);
}

std::string turned_move_text(std::string_view text) {
  // The search begins at the second character, so a separator found has something before it.
  // "22-18" becomes "11-15", since 33 - 22 = 11 and 33 - 18 = 15; a text that is not two plain
  // squares comes back unchanged.
  const std::size_t separator = text.find_first_of("-:x>", 1);
  if (separator == std::string_view::npos) return std::string(text);
  const std::string_view from = text.substr(0, separator);
  const std::string_view to = text.substr(separator + 1);
  const int start = square_of_text(from);
  const int end = square_of_text(to);
  if (start == 0 || end == 0) return std::string(text);
  return square_name_like(from, MirroredSquare(start)) + text[separator] + square_name_like(to, MirroredSquare(end));
}

std::string list_column_text(const GamesDb& db, const ListedGame& listed, const PositionFilter& position) {
  const GameEntry& game = db.game(listed.game);
  std::string text = list_marks(game, listed.mirrored) + list_move_number(listed.offset, position);
  const int half_moves = db.half_moves_of(listed.game);
  // The game's length is the bound because the next game's rows follow directly: with 40
  // half-moves and offset 38, last is 40 and two half-moves are shown.
  const int last = std::min(half_moves, listed.offset + kHalfMovesInList);
  for (int k = listed.offset; k < last; ++k) {
    // The row with ordinal k + 1 lies at first_move + k, so k = offset is the half-move played
    // from the found position.
    const std::string_view move = db.move(game.first_move + k).text.view();
    text += listed.mirrored ? turned_move_text(move) : std::string(move);
    text += ' ';
  }
  return text;
}

GamesList list_games(GamesDb& db, const GamesFilter& filter, const PositionFilter& position,
                     const std::function<void()>& pump) {
  GamesList list;
  std::vector<Found> found;
  if (position.on) found = find_position(db, position);
  for (int number = 1; number <= db.games_count(); ++number) {
    // Counts the games walked, not those listed, so pump is also called while a strict filter
    // passes nothing.
    if (pump && number % kListPumpEvery == 0) pump();
    GameEntry& game = db.game(number);
    if (game.deleted != 0 || !game_passes_filter(game, filter)) continue;
    const Found where = position.on ? found[static_cast<std::size_t>(number)] : Found{0, false};
    if (where.offset < 0) continue;
    const ListedGame listed{number, where.offset, where.mirrored};
    game.position_offset = static_cast<std::int16_t>(listed.offset);
    game.list_text = first_characters(list_column_text(db, listed, position), games_db_limits::kName);
    list.mirrored_matches += listed.mirrored ? 1 : 0;
    list.rows.push_back(listed);
  }
  return list;
}

std::string result_column_text(GameResult result) {
  switch (result) {
    case GameResult::WhiteWon:
      return " 1-0";
    case GameResult::BlackWon:
      return " 0-1";
    case GameResult::Draw:
      return "1/2";
    case GameResult::Unknown:
      return "?";
  }
  return " *";
}

// Rounds up, so a single half-move left counts as a move: 40 half-moves from offset 7 leave 33,
// shown as 17.
int moves_column_value(const GamesDb& db, const ListedGame& listed) {
  return (db.half_moves_of(listed.game) - listed.offset + 1) / 2;
}

std::string list_cell(const GamesDb& db, const ListedGame& listed, int column, bool transliterate) {
  const GameEntry& game = db.game(listed.game);
  // Applied to players, event, site and note; the other columns go out as they are.
  const auto name = [&](const std::string& text) { return transliterate ? transliterate_name(text) : text; };
  switch (column) {
    case 0: return std::to_string(listed.game);
    case 1: return name(game.white);
    case 2: return name(game.black);
    case 3: return result_column_text(game.result);
    case 4: return std::to_string(moves_column_value(db, listed));
    case 5: return name(game.event);
    case 6: return name(game.site);
    case 7: return game.date;
    case 8: return game.list_text;
    case 9: return name(game.note);
    default: return {};
  }
}

ListRowCells list_row_cells(const GamesDb& db, const ListedGame& listed, bool transliterate) {
  ListRowCells cells;
  // list_cell needs a case for each number below kListColumns; a column without one comes out
  // empty.
  for (int column = 0; column < kListColumns; ++column)
    cells[static_cast<std::size_t>(column)] = list_cell(db, listed, column, transliterate);
  return cells;
}

}  // namespace velmora
