// write_db_game: one stored game written straight from the database rows
// as PDN or plain text, in the layout of the games database export.
#pragma once

#include <string>

#include "gamesdb/games_db.h"
#include "records/text_lines.h"
#include "rules/worker_tables.h"

namespace velmora {

enum class DbGameFormat { Txt = 2, Pdn = 3 };

struct DbGameWriteOptions {
  DbGameFormat format = DbGameFormat::Pdn;
  // A game listed as found with colours exchanged is written without its
  // comments.
  bool colour_mirrored = false;
  // The moves are written with their squares turned (square s as 33 - s):
  // the continuation of a game found with colours exchanged.
  bool turned = false;
};

// The text of stored game `game_number` (lines end with CR LF), ready to be
// appended to the open file. A capture that shares start and end with
// another legal capture is written with its route, found by replaying the
// stored positions on the scratch plies of `tables`.
std::string write_db_game(const GamesDb& db, int game_number, WorkerTables& tables, const DbGameWriteOptions& options);

// Move rows [first_row, end_row) of a stored game, numbered on from
// `half_moves_before` (a number before each odd half-move), starting from
// the position `before` with `side` to move; the lines of a continuation.
struct DbMovesSpan {
  int first_row = 0;
  int end_row = 0;
  BoardSquares before{};
  int side = kWhite;
  int half_moves_before = 0;
};
void write_db_moves(const GamesDb& db, const DbMovesSpan& span, WorkerTables& tables, const DbGameWriteOptions& options,
                    TextLines& out);

// The result line after the moves: " 1-0", " 0-1", " 1/2-1/2" or " *".
std::string db_result_line(GameResult result);

// A move text or capture route with every square turned (33 - s),
// separators kept: "c3-d4" becomes "f6-e5", "22x15" becomes "11x18".
std::string turned_route_text(std::string_view text);

}  // namespace velmora
