// The state of the games browser and what its commands do, without the
// window: refreshing the list, the labels under it, the filter page's
// clicks and renames, and the pop-up menu's delete, show and analyse
// (recover is a double click on the deleted count). The window draws what
// this says and forwards the user's actions here.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "gamesdb/games_list.h"
#include "gamesdb/name_lists.h"
#include "records/game_record.h"
#include "shell/interface_texts.h"

namespace velmora {

class ProtocolSink;
class WindowPort;

struct GamesBrowser {
  GamesFilter filter;
  std::optional<GamesFilter> filter_of_last_refresh;
  bool position_filter_on = true;  // "setfilteron", checked at start
  int sort_state = kUnsorted;
  bool transliterate = false;      // names in Latin letters (every language but Russian)
  GamesList list;
  NameList players;
  NameList events;
  int deleted_setup_games = 0;
  bool deleted_since_refresh = false;  // the set-up label then reads "[n]"
  bool filling = false;                // the filter page's edit handlers wait meanwhile
};

// The board position the list is filtered by.
struct BoardOnScreen {
  Position board = Position::Initial();
  int side = kWhite;
  int current_move_number = 1;
};

// Lists of games at least this long are not sorted again after a refresh.
inline constexpr int kGamesForAutomaticSortAtMost = 9999;

// fill_games_list: rebuilds stale name lists, lists the games and sorts
// them by the current state when the database is small. False when a name
// list overflowed (its protocol line is written; the program shuts down).
bool fill_games_list(GamesDb& db, GamesBrowser& browser, const BoardOnScreen& board, ProtocolSink& protocol,
                     const std::function<void()>& pump = {});

// A click on a sort button: the next state, and the list sorted by it.
void click_sort_button(const GamesDb& db, GamesBrowser& browser, SortButton button);

// True when the filters differ from those of the last refresh.
bool filters_changed(const GamesBrowser& browser);

// --- Labels under the list ------------------------------------------------------
struct BrowserLabels {
  std::string total;     // "Total:n", then "(m)" when some games are not listed
  std::string setup;     // "[> n]"
  std::string mirrored;  // "[* n]"; empty (hidden) when there is none
  std::string deleted;   // the deleted count (red); empty (hidden) when none
  std::string selected;  // the selected count while more than one row is selected
};
BrowserLabels browser_labels(const GamesDb& db, const GamesBrowser& browser, int selected_rows,
                             const InterfaceTexts& texts);

// --- The filter page ---------------------------------------------------------------
// A click on a row of the players list: the left half sets the White
// filter, the right half the Black filter; an empty name (the header row)
// clears that filter.
void click_player(GamesBrowser& browser, const std::string& name, bool right_half);
// A double click: the player's games with either colour.
void double_click_player(GamesBrowser& browser, const std::string& name);
// The fixed header cell: both player filters cleared.
void click_players_header(GamesBrowser& browser);
void click_event(GamesBrowser& browser, const std::string& name);
void click_events_header(GamesBrowser& browser);

struct RenameOutcome {
  bool renamed = false;
  int games = 0;  // games changed
  int cells = 0;  // cells of the games list changed
  std::string message;
};
// rename_name for the players list: every game not marked deleted whose
// White or Black is `old_name` takes `new_name`.
RenameOutcome rename_player(GamesDb& db, GamesBrowser& browser, const std::string& old_name,
                            const std::string& new_name, const InterfaceTexts& texts);
// rename_name for the events list; only when both names differ from the
// non-empty text of the cell being edited now.
RenameOutcome rename_event(GamesDb& db, GamesBrowser& browser, const std::string& old_name,
                           const std::string& new_name, const std::string& edited_cell_text,
                           const InterfaceTexts& texts);

// --- The pop-up menu ---------------------------------------------------------------
// Rows are indexes into the list (0-based), top to bottom.

// Delete: marks the games of the rows deleted (asking first when there are
// several) and takes the rows out of the list. False when nothing changed.
bool delete_rows(GamesDb& db, GamesBrowser& browser, const std::vector<int>& rows, WindowPort& window,
                 const InterfaceTexts& texts);

// Recover: asks, recovers every deleted game and refreshes the list.
bool recover_games(GamesDb& db, GamesBrowser& browser, const BoardOnScreen& board, WindowPort& window,
                   const InterfaceTexts& texts, ProtocolSink& protocol);

// Show: the game of the one selected row onto the board.
bool show_row(const GamesDb& db, const GamesBrowser& browser, const std::vector<int>& rows, GameRecord& record,
              WorkerTables& tables, WindowPort& window, const InterfaceTexts& texts, ProtocolSink& protocol);

// The game analysis, as the analysis of positions and games provides it.
class GameAnalysisPort {
 public:
  virtual ~GameAnalysisPort() = default;
  // Whether the game analysis command can run (it needs the endgame databases).
  virtual bool enabled() const = 0;
  // Analyses the game in `record`, writing its report to `report`.
  virtual void analyse_game(GameRecord& record, WorkerTables& tables, std::ostream& report) = 0;
};

inline constexpr const char* kAnalysisFileName = "anylyze_from_Game_DB.anl";

// Analyse: the game of one row, or the rows from the first selected one on;
// each game is loaded and analysed into the report file in `folder`.
// Returns the number of games analysed.
int analyse_rows(const GamesDb& db, const GamesBrowser& browser, const std::vector<int>& rows, GameRecord& record,
                 WorkerTables& tables, GameAnalysisPort& analysis, const std::filesystem::path& folder,
                 WindowPort& window, const InterfaceTexts& texts, ProtocolSink& protocol);

}  // namespace velmora
