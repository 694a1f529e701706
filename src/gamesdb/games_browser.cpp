/*
 * Carries out the browser's commands on a GamesBrowser state and a GamesDb. A refresh rebuilds
 * stale name lists, lists the games that pass the filters and sorts small databases; the labels
 * are then computed from that list and the database counters. Renames and deletions change the
 * games and then mark a name list stale or take rows out of the list, so they need no full refresh
 * of their own. The pop-up commands that take rows pass them through valid_rows before using them
 * as indexes. The filling flag is up during a refresh and makes the renames return at once.
 */
#include "gamesdb/games_browser.h"

#include <algorithm>
#include <fstream>

#include "gamesdb/store_game.h"
#include "shell/protocol_sink.h"
#include "shell/window_port.h"

namespace velmora {
namespace {

constexpr int kTotalText = BaseOf(765);             // "Total"
constexpr int kReplacedText = BaseOf(620);          // "Replaced "
constexpr int kGamesText = BaseOf(1780);            // "games"
constexpr int kDeleteQuestion = BaseOf(1335);       // "Delete records. Are you sure?"
constexpr int kNoSelection = BaseOf(1795);          // "No select item(s)!"
constexpr int kAnalysisFinished = BaseOf(1145);     // "Game analyze is finished. Details will be save in file "
constexpr std::string_view kCaption = "Velmora";
constexpr std::string_view kMultiselect = "Multiselect is not availabled";
constexpr std::string_view kAnalysisNotEnabled = "Option 'Game analyze' not enabled! Maybe Endgames DB not present...";
// Analysing several rows asks first when the database holds more games than this: 10 games bring
// no question, 11 do.
constexpr int kGamesForAnalysisQuestion = 10;

// "(n)", "[> n]" and the like.
std::string enclosed(std::string_view open, long long number, char close) {
  std::string text(open);
  text += std::to_string(number);
  text += close;
  return text;
}

bool is_valid_row(const GamesBrowser& browser, int row) {
  return row >= 0 && row < static_cast<int>(browser.list.rows.size());
}

// Sorted, unique rows let delete_rows erase from the bottom and count a game once; with four rows
// listed, {3, 1, 1, 9} becomes {1, 3}.
std::vector<int> valid_rows(const GamesBrowser& browser, std::vector<int> rows) {
  std::erase_if(rows, [&](int row) { return !is_valid_row(browser, row); });
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

// A listed game whose List column marks a set-up start.
bool listed_as_set_up(const GameEntry& game) {
  // Either of the first two characters may hold the mark, as in selected_from_list_row, and a
  // shorter text is not read past its end.
  const std::string& text = game.list_text;
  return (!text.empty() && text[0] == '>') || (text.size() > 1 && text[1] == '>');
}

void set_filter(GamesBrowser& browser, std::string GamesFilter::*field, const std::string& name) {
  browser.filter.*field = name;
}

// With the base texts, 3 games and 2 cells give "Replaced 3(2)games" for a player; the event
// rename passes a space and gives "Replaced 3(2) games".
std::string replaced_message(const InterfaceTexts& texts, int games, int cells, std::string_view after_cells) {
  return std::string(texts.Text(kReplacedText)) + std::to_string(games) + "(" + std::to_string(cells) + ")" +
         std::string(after_cells) + std::string(texts.Text(kGamesText));
}

}  // namespace

bool fill_games_list(GamesDb& db, GamesBrowser& browser, const BoardOnScreen& board, ProtocolSink& protocol,
                     const std::function<void()>& pump) {
  // A handler that runs through pump while the games are being listed sees this flag, which keeps
  // the renames out until the list is complete. Both return paths have to lower it, or renames
  // would stay blocked.
  browser.filling = true;
  bool names_ok = true;
  if (browser.players.stale) names_ok = build_players_list(db, browser.players, protocol);
  if (names_ok && browser.events.stale) names_ok = build_events_list(db, browser.events, protocol);
  if (!names_ok) {
    browser.filling = false;
    return false;
  }
  const PositionFilter position{browser.position_filter_on, board.board, board.side, board.current_move_number};
  browser.list = list_games(db, browser.filter, position, pump);
  // Above 9999 games the rows stay as list_games returned them until a sort button is clicked.
  if (db.games_count() <= kGamesForAutomaticSortAtMost)
    sort_games_list(db, browser.list, browser.sort_state, browser.transliterate);
  browser.filter_of_last_refresh = browser.filter;
  browser.deleted_since_refresh = false;
  browser.filling = false;
  return true;
}

void click_sort_button(const GamesDb& db, GamesBrowser& browser, SortButton button) {
  browser.sort_state = next_sort_state(browser.sort_state, button);
  sort_games_list(db, browser.list, browser.sort_state, browser.transliterate);
}

// Before the first refresh the optional is empty, which compares unequal to any filter, so the
// answer is true.
bool filters_changed(const GamesBrowser& browser) { return browser.filter_of_last_refresh != browser.filter; }

BrowserLabels browser_labels(const GamesDb& db, const GamesBrowser& browser, int selected_rows,
                             const InterfaceTexts& texts) {
  BrowserLabels labels;
  const int listed = static_cast<int>(browser.list.rows.size());
  labels.total = std::string(texts.Text(kTotalText)) + ":" + std::to_string(listed);
  // The second number counts the games not deleted: 30 rows listed from 100 games, 4 of them
  // deleted, read "Total:30(96)" with the base text.
  if (listed != db.games_count()) labels.total += enclosed("(", db.games_count() - db.deleted_games, ')');
  // Deleting does not lower fen_games, so deleted_setup_games is taken off here: 10 less 2 gives
  // "[> 8]", or "[8]" after a deletion.
  const int setup = db.fen_games - browser.deleted_setup_games;
  labels.setup = enclosed(browser.deleted_since_refresh ? "[" : "[> ", setup, ']');
  if (browser.list.mirrored_matches > 0) labels.mirrored = enclosed("[* ", browser.list.mirrored_matches, ']');
  if (db.deleted_games > 0) labels.deleted = std::to_string(db.deleted_games);
  if (selected_rows > 1) labels.selected = std::to_string(selected_rows);
  return labels;
}

void click_player(GamesBrowser& browser, const std::string& name, bool right_half) {
  set_filter(browser, right_half ? &GamesFilter::black : &GamesFilter::white, name);
}

void double_click_player(GamesBrowser& browser, const std::string& name) {
  browser.filter.white = name;
  browser.filter.black = name;
}

void click_players_header(GamesBrowser& browser) {
  browser.filter.white.clear();
  browser.filter.black.clear();
}

void click_event(GamesBrowser& browser, const std::string& name) { browser.filter.event = name; }

void click_events_header(GamesBrowser& browser) { browser.filter.event.clear(); }

RenameOutcome rename_player(GamesDb& db, GamesBrowser& browser, const std::string& old_name,
                            const std::string& new_name, const InterfaceTexts& texts) {
  RenameOutcome outcome;
  // Nothing is changed while a refresh runs, and an empty or unchanged name leaves the outcome at
  // its defaults with renamed false.
  if (browser.filling || old_name.empty() || new_name.empty() || old_name == new_name) return outcome;
  // The cells are counted before the games change: they show the games' names.
  for (const ListedGame& listed : browser.list.rows) {
    const GameEntry& game = db.game(listed.game);
    // A game with the old name on both sides adds two cells here but only one game below.
    outcome.cells += (game.white == old_name) + (game.black == old_name);
  }
  for (int number = 1; number <= db.games_count(); ++number) {
    GameEntry& game = db.game(number);
    if (game.deleted != 0) continue;
    const bool as_white = game.white == old_name;
    const bool as_black = game.black == old_name;
    if (as_white) game.white = new_name;
    if (as_black) game.black = new_name;
    // The new name may be longer than an entry may hold, so the texts are cut again.
    if (as_white || as_black) limit_entry_texts(game);
    outcome.games += as_white || as_black;
  }
  // A filter still holding the old name would no longer match the renamed games, so both are
  // cleared; the stale flag makes the next fill_games_list rebuild the names.
  click_players_header(browser);
  browser.players.stale = true;
  db.changes += outcome.games;
  outcome.renamed = true;
  outcome.message = replaced_message(texts, outcome.games, outcome.cells, "");
  return outcome;
}

RenameOutcome rename_event(GamesDb& db, GamesBrowser& browser, const std::string& old_name,
                           const std::string& new_name, const std::string& edited_cell_text,
                           const InterfaceTexts& texts) {
  RenameOutcome outcome;
  if (browser.filling || old_name.empty() || new_name.empty() || old_name == new_name) return outcome;
  if (edited_cell_text.empty() || new_name == edited_cell_text || old_name == edited_cell_text) return outcome;
  for (const ListedGame& listed : browser.list.rows) outcome.cells += db.game(listed.game).event == old_name;
  for (int number = 1; number <= db.games_count(); ++number) {
    GameEntry& game = db.game(number);
    if (game.deleted != 0 || game.event != old_name) continue;
    game.event = new_name;
    limit_entry_texts(game);
    ++outcome.games;
  }
  click_events_header(browser);
  browser.events.stale = true;
  db.changes += outcome.games;
  outcome.renamed = true;
  outcome.message = replaced_message(texts, outcome.games, outcome.cells, " ");
  return outcome;
}

bool delete_rows(GamesDb& db, GamesBrowser& browser, const std::vector<int>& rows, WindowPort& window,
                 const InterfaceTexts& texts) {
  const std::vector<int> chosen = valid_rows(browser, rows);
  if (chosen.empty()) {
    window.Inform(kCaption, texts.Text(kNoSelection));
    return false;
  }
  if (chosen.size() > 1 &&
      !window.AskYesNo(kCaption, std::to_string(chosen.size()) + " " + std::string(texts.Text(kDeleteQuestion))))
    return false;
  std::vector<int> games;
  // Both counters are adjusted while the rows still exist, because the loop reads game numbers and
  // mirrored marks from them; browser_labels can then use the results without a new listing.
  for (const int row : chosen) {
    const int number = browser.list.rows[static_cast<std::size_t>(row)].game;
    games.push_back(number);
    if (listed_as_set_up(db.game(number))) ++browser.deleted_setup_games;
    if (browser.list.rows[static_cast<std::size_t>(row)].mirrored) --browser.list.mirrored_matches;
  }
  // The games stay in the database under their numbers, only flagged, so the numbers in the
  // remaining rows still point to the right games.
  db.mark_deleted(games);
  // The rows below move up over the deleted ones.
  for (auto row = chosen.rbegin(); row != chosen.rend(); ++row)
    browser.list.rows.erase(browser.list.rows.begin() + *row);
  browser.deleted_since_refresh = true;
  return true;
}

bool recover_games(GamesDb& db, GamesBrowser& browser, const BoardOnScreen& board, WindowPort& window,
                   const InterfaceTexts& texts, ProtocolSink& protocol) {
  if (!ask_to_recover_deleted(db, window, texts)) return false;
  // With no game deleted any more, the correction that browser_labels takes off fen_games has to
  // return to zero.
  browser.deleted_setup_games = 0;
  fill_games_list(db, browser, board, protocol);
  return true;
}

bool show_row(const GamesDb& db, const GamesBrowser& browser, const std::vector<int>& rows, GameRecord& record,
              WorkerTables& tables, WindowPort& window, const InterfaceTexts& texts, ProtocolSink& protocol) {
  const std::vector<int> chosen = valid_rows(browser, rows);
  if (chosen.empty()) {
    window.Inform(kCaption, texts.Text(kNoSelection));
    return false;
  }
  if (chosen.size() > 1) {
    window.Inform(kCaption, kMultiselect);
    return false;
  }
  return load_game(db, browser.list.rows[static_cast<std::size_t>(chosen.front())].game, record, tables, protocol);
}

int analyse_rows(const GamesDb& db, const GamesBrowser& browser, const std::vector<int>& rows, GameRecord& record,
                 WorkerTables& tables, GameAnalysisPort& analysis, const std::filesystem::path& folder,
                 WindowPort& window, const InterfaceTexts& texts, ProtocolSink& protocol) {
  const std::vector<int> chosen = valid_rows(browser, rows);
  if (chosen.empty()) {
    window.Inform(kCaption, texts.Text(kNoSelection));
    return 0;
  }
  // Several rows: from the first selected one on, up to the row numbered
  // like the games count, and never past the last listed row.
  int last = chosen.front();
  if (chosen.size() > 1) {
    // With 50 games in the database, 20 rows listed and rows 3 and 7 chosen, last is min(50, 20) -
    // 1 = 19, so rows 3 to 19 are analysed.
    last = std::min(db.games_count(), static_cast<int>(browser.list.rows.size())) - 1;
    if (db.games_count() > kGamesForAnalysisQuestion &&
        !window.AskYesNo(kCaption, std::to_string(db.games_count()) + std::string(texts.Text(kGamesText)) + "?"))
      return 0;
  }
  if (!analysis.enabled()) {
    window.Inform(kCaption, kAnalysisNotEnabled);
    return 0;
  }
  const std::filesystem::path file = folder / kAnalysisFileName;
  // Appending keeps the reports of earlier runs in the same file.
  std::ofstream report(file, std::ios::app);
  if (!report) report.open(file, std::ios::trunc);
  int analysed = 0;
  for (int row = chosen.front(); row <= last; ++row) {
    // A game that fails to load is passed over before its separator line is written, and it is not
    // counted.
    if (!load_game(db, browser.list.rows[static_cast<std::size_t>(row)].game, record, tables, protocol)) continue;
    report << std::string(75, '=') << '\n';
    analysis.analyse_game(record, tables, report);
    ++analysed;
  }
  report.close();
  window.Inform(kCaption, std::string(texts.Text(kAnalysisFinished)) + file.string());
  return analysed;
}

}  // namespace velmora
