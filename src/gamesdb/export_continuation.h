// Export++ of one stored game: the current game's tags and half-moves up
// to the board position, a reference comment naming the stored game, and
// the stored game's moves after the point where it reached that position.
#pragma once

#include <string>

#include "gamesdb/export_selection.h"
#include "gamesdb/games_db.h"
#include "records/game_record.h"
#include "rules/worker_tables.h"
#include "shell/interface_texts.h"

namespace velmora {

// The TXT or PDN text of one game (lines end with CR LF). A game found with
// colours exchanged is continued with its squares turned and without its
// comments, and its result is read from the other side. Uses the scratch
// plies of `tables`.
std::string write_db_game_continuing(const GamesDb& db, const SelectedGame& game, const GameRecord& current,
                                     bool pdn, WorkerTables& tables, const InterfaceTexts& texts);

}  // namespace velmora
