// "Save PDN DB to disk": the whole games database written as one PDN file,
// the file it replaces kept beside it as name + "_prev".
#pragma once

#include <filesystem>
#include <string>

#include "gamesdb/games_db.h"
#include "rules/worker_tables.h"
#include "shell/interface_texts.h"

namespace velmora {

class ProtocolSink;
class WindowPort;

struct SavePdnResult {
  bool saved = false;
  int games_written = 0;
  std::string message;  // the message shown, or why nothing was saved
};

// Writes every game not marked deleted, in game-number order, to `file`;
// an existing file of that name is kept as name + "_prev". The file is
// replaced atomically (shell/atomic_file.h): a target that is not a regular
// file is refused with nothing renamed. The deleted and changes counts are
// reset. Progress goes to the window every 2000 games.
SavePdnResult save_db_to_pdn_file(GamesDb& db, const std::filesystem::path& file, WorkerTables& tables,
                                  WindowPort& window, const InterfaceTexts& texts);

// save_as_pdn: asks for the file with the save dialog (the PDN form chosen,
// `last_game_file` proposed) and saves there; only the PDN form writes.
SavePdnResult save_as_pdn(GamesDb& db, const std::filesystem::path& last_game_file, WorkerTables& tables,
                          WindowPort& window, const InterfaceTexts& texts);

}  // namespace velmora
