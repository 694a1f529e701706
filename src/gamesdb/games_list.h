// The list of the games browser: which stored games are listed (player and
// event filters, and the position on the board), where each listed game
// reaches that position, the ten columns of a row, and the sort orders.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "gamesdb/games_db.h"

namespace velmora {

// Names compared exactly; empty means no filter.
struct GamesFilter {
  std::string white;
  std::string black;
  std::string event;
  bool operator==(const GamesFilter&) const = default;
};

// game_passes_filter: a player chosen for both colours lists the games in
// which that player had either colour.
bool game_passes_filter(const GameEntry& game, const GamesFilter& filter);

// The position the list is filtered by, and what the List column needs of
// the game on the board.
struct PositionFilter {
  bool on = true;  // the "setfilteron" check box
  Position board = Position::Initial();
  int side = kWhite;
  int current_move_number = 1;  // the game record's current move number
};

struct ListedGame {
  int game = 0;
  int offset = 0;         // half-moves after which the game reaches the position
  bool mirrored = false;  // reached with the colours exchanged
};

struct GamesList {
  std::vector<ListedGame> rows;
  int mirrored_matches = 0;
};

// Pending window messages are processed this often while listing.
inline constexpr int kListPumpEvery = 2000;

// fill_games_list (the list itself): every game not marked deleted that
// passes the filter and, with the position filter on, reaches the
// position. Each listed game's found offset and List column are kept in
// its game row. `pump` (may be empty) is called every kListPumpEvery games.
GamesList list_games(GamesDb& db, const GamesFilter& filter, const PositionFilter& position,
                     const std::function<void()>& pump = {});

// The List column: marks (">" set-up start, "* " colours exchanged, "*>"
// both), the move number when it differs from the game's, then the next
// six half-moves (squares turned for a game found with colours exchanged).
std::string list_column_text(const GamesDb& db, const ListedGame& listed, const PositionFilter& position);

// A move text with its start and end squares seen from the other colour
// (square s becomes 33 - s), written in the notation it came in.
std::string turned_move_text(std::string_view text);

// The result column: " 1-0", " 0-1", "1/2", "?" (unknown).
std::string result_column_text(GameResult result);

// The columns of a row: 0 game number, 1 White, 2 Black, 3 result,
// 4 moves from the found position to the end, 5 Event, 6 Site, 7 Date,
// 8 List, 9 Note. Names are transliterated when `transliterate` is set.
inline constexpr int kListColumns = 10;
using ListRowCells = std::array<std::string, kListColumns>;
ListRowCells list_row_cells(const GamesDb& db, const ListedGame& listed, bool transliterate);
std::string list_cell(const GamesDb& db, const ListedGame& listed, int column, bool transliterate);
// Column 4 alone.
int moves_column_value(const GamesDb& db, const ListedGame& listed);

// --- Sorting -----------------------------------------------------------------
// Sort states 0..15 name a column and a direction; 16 is unsorted.
inline constexpr int kUnsorted = 16;

enum class SortButton { White, Black, Result, Moves, Event, Site, Date, List };
enum class CaptionStyle { Plain, Bold, Italic };

struct SortStateInfo {
  SortButton button;
  int column;       // the list column it compares
  bool descending;  // descending states make their button bold, ascending italic
};
// The meaning of a sort state; false for kUnsorted and anything outside 0..15.
bool sort_state_info(int state, SortStateInfo& info);

// A click on a sort button: its descending state first, then the other
// direction at each further click.
int next_sort_state(int current, SortButton button);

// The caption style of `button` while `state` is the sort state.
CaptionStyle caption_style(SortButton button, int state);

// sort_games_list: the comb sort of the listed rows for `state`. Texts are
// compared in lower case, the moves column as numbers; rows that compare
// alike end where the comb sort leaves them.
void sort_games_list(const GamesDb& db, GamesList& list, int state, bool transliterate);

// The comb sort itself, over `count` items: `out_of_order(i, j)` says
// whether the item at i must come after the item at j (i < j), `exchange`
// swaps two items.
void comb_sort(std::size_t count, const std::function<bool(std::size_t, std::size_t)>& out_of_order,
               const std::function<void(std::size_t, std::size_t)>& exchange);

}  // namespace velmora
