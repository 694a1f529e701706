// The database moves window's content (F12): for the position on the
// board, the stored candidate moves of the position database, or, when the
// position lies inside an endgame database, the database value of the
// position and of every move; and deleting a stored move from there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "positiondb/position_database.h"
#include "records/notation.h"
#include "rules/worker_tables.h"
#include "shell/interface_texts.h"

namespace velmora {

struct EndgameFiles;

// The grid's columns.
inline constexpr int kDatabaseMovesColumns = 7;
enum DatabaseMovesColumn { kRowNumber = 0, kMoveColumn, kOcenColumn, kDeepColumn, kNoteColumn, kVersionColumn };

// One row of the grid.
struct DatabaseMoveRow {
  std::vector<std::string> cells = std::vector<std::string>(kDatabaseMovesColumns);
  std::int64_t pk = 0;   // the stored record of the row; 0 for rows that are no record
  bool endgame = false;  // a row filled from the endgame databases
  bool deleted = false;  // deleted from this window since the last refresh
};

struct DatabaseMovesView {
  std::vector<DatabaseMoveRow> rows;  // without the header row
  // Shown instead of the grid when nothing was listed ("No database records").
  std::string nothing_listed;
  bool endgame_rows = false;
};

// The header row of the grid in the user's language.
std::vector<std::string> database_moves_header(const InterfaceTexts& texts);

// show_f12: the rows for `board` with `side` to move. `endgames` may be
// null (no endgame databases open). Uses the scratch plies of `tables`.
// Failures are logged as " EXCEPT in SHOW_F12" and leave what was filled.
DatabaseMovesView show_f12(PositionDatabase& db, EndgameFiles* endgames, WorkerTables& tables, const Position& board,
                           int side, Notation notation, const InterfaceTexts& texts);

// What deleting the stored move of a row did.
enum class DeleteMoveOutcome {
  Deleted,
  NotARecord,   // the header, an endgame row, a row without evaluation
  Busy,         // another database operation runs
  Declined,     // the user answered No
  Gone,         // the record is no longer stored (learning replaced it)
  Failed,       // the store could not delete it (logged)
};

// The Del command of the window's pop-up menu: after the question
// "Delete records. Are you sure?" the row's record is deleted and the row
// marked "deleted..." until the next refresh.
DeleteMoveOutcome delete_database_move(PositionDatabase& db, DatabaseMoveRow& row, const InterfaceTexts& texts);

}  // namespace velmora
