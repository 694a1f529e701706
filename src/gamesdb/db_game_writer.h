// write_db_game: one stored game written straight from the database rows
// as PDN or plain text, in the layout of the games database export.
#pragma once

#include <string>

#include "gamesdb/games_db.h"
#include "rules/worker_tables.h"

namespace velmora {

enum class DbGameFormat { Txt = 2, Pdn = 3 };

struct DbGameWriteOptions {
  DbGameFormat format = DbGameFormat::Pdn;
  // A game listed as found with colours exchanged is written without its
  // comments.
  bool colour_mirrored = false;
};

// The text of stored game `game_number` (lines end with CR LF), ready to be
// appended to the open file. A capture that shares start and end with
// another legal capture is written with its route, found by replaying the
// stored positions on the scratch plies of `tables`.
std::string write_db_game(const GamesDb& db, int game_number, WorkerTables& tables, const DbGameWriteOptions& options);

}  // namespace velmora
