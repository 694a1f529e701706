// write_applet: the game in the three-line form of the "Applet" (.app)
// file that a board viewer outside the program reads: names and event,
// the start position, and every move with its captured pieces.
#pragma once

#include <filesystem>
#include <string>

#include "records/game_record.h"
#include "rules/worker_tables.h"

namespace velmora {

// The three lines, each ending with CR LF. Uses the scratch plies of `tables`.
std::string applet_text(const GameRecord& record, WorkerTables& tables);

// The file name with its extension made ".app".
std::filesystem::path applet_file_name(std::filesystem::path file);

}  // namespace velmora
