// Moving games between the game record and the games database: storing
// the current game ("Save game to DB"), showing a stored game on the board,
// and editing a stored game's tags.
#pragma once

#include <string>

#include "gamesdb/games_db.h"
#include "records/game_record.h"
#include "rules/worker_tables.h"
#include "shell/interface_texts.h"

namespace velmora {

class ProtocolSink;
class WindowPort;

// Appends the game of the record as a new game: its tags, its start, one
// row per recorded half-move up to the current move with the key of the
// position after it, and its comments. False (nothing stored) when a
// table is full.
bool store_record_in_db(const GameRecord& record, GamesDb& db, ProtocolSink& protocol);

// Who played which side against the engine, for naming the stored game.
struct SeatsAtTheBoard {
  bool human_plays_white = false;
  bool human_plays_black = false;
};

struct AddGameResult {
  bool stored = false;
  std::string refusal;  // why nothing was stored
};

// add_current_game: the header dialog first (cancelling keeps the tags as
// they were; the game is stored either way), then the game is stored with
// the engine's name on its side. Refused while a document export runs or
// while fewer than 2 games are loaded.
AddGameResult add_current_game(GameRecord& record, GamesDb& db, const SeatsAtTheBoard& seats,
                               bool document_export_running, WindowPort& window, const InterfaceTexts& texts,
                               ProtocolSink& protocol);

// load_game: the stored game `game_number` into the record, standing before
// its last half-move. False when there is no such game.
bool load_game(const GamesDb& db, int game_number, GameRecord& record, WorkerTables& tables, ProtocolSink& protocol);

// recover_deleted as the browser offers it: asks "Recover deleted parts?"
// with the count of deleted games; true when they were recovered.
bool ask_to_recover_deleted(GamesDb& db, WindowPort& window, const InterfaceTexts& texts);

struct EditEntryResult {
  bool confirmed = false;
  bool events_changed = false;   // the browser's event list must be rebuilt
  bool players_changed = false;  // and its player lists
};

// edit_entry: the header dialog filled from the stored game; on
// confirmation its tags take the edits.
EditEntryResult edit_entry(GamesDb& db, int game_number, WindowPort& window);

}  // namespace velmora
