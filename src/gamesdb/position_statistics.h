// How the stored games went on from a position: how often the position
// and each legal move from it occur in the games database and how those
// games ended, the moves ordered from the best-scoring for the side to
// move. Occurrences are found by position key, with the colours as they
// stand and with the colours exchanged.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gamesdb/games_db.h"
#include "records/notation.h"
#include "rules/worker_tables.h"

namespace velmora {

// How the games of the occurrences ended, seen from White.
struct ResultCounts {
  long long occurrences = 0;
  long long white_wins = 0;
  long long black_wins = 0;
  long long draws = 0;
  long long unknown = 0;
};

// One row of the statistics grid: the position itself or one move.
struct PositionStatisticsRow {
  int move_number = 0;     // in the move list; 0 for the position row
  std::string move_text;   // empty for the position row
  ResultCounts counts;
  // From the side to move's view.
  long long score = 0;     // (White wins - Black wins) x side to move
  long long wins = 0;
  long long draws = 0;
  long long losses = 0;
};

struct PositionGamesStatistics {
  PositionKey key{};  // the position with its side to move
  PositionStatisticsRow position;
  // The moves with occurrences, best first.
  std::vector<PositionStatisticsRow> moves;
  // The position's wins, draws and losses in percent of its occurrences
  // (rounded): the widths of the three bars.
  int win_percent = 0;
  int draw_percent = 0;
  int loss_percent = 0;

  // The grid is shown only when something was found.
  bool has_occurrences() const { return position.counts.occurrences > 0 || !moves.empty(); }
};

// Counts the occurrences of `position` with `side` to move and of the
// position after each legal move. `tables` lends two scratch plies for the
// moves. When `stop_requested` answers true after the position has been
// counted, the moves are not looked at.
PositionGamesStatistics count_position_games(const GamesDb& db, const Position& position, int side,
                                             WorkerTables& tables, Notation notation,
                                             const std::function<bool()>& stop_requested = {});

// What the database moves window keeps between refreshes.
struct GamesStatisticsState {
  bool switch_on = false;  // the "games_db" menu switch
  std::optional<PositionKey> last_key;
};

// position_games_statistics: the figures of the board position for the
// database moves window. nullopt when nothing is to be done (the switch is
// off, an analysis runs, the database is empty, or the position is the one
// evaluated last): the window keeps what it shows.
std::optional<PositionGamesStatistics> position_games_statistics(const GamesDb& db, const Position& position,
                                                                 int side, bool analysis_running,
                                                                 GamesStatisticsState& state, WorkerTables& tables,
                                                                 Notation notation,
                                                                 const std::function<bool()>& stop_requested = {});

// Orders the moves best first: score, then wins, then occurrences, all
// descending. For each place from the last down to the second, every
// earlier entry that ranks below it is exchanged with it; entries that
// rank alike stay where this leaves them.
void order_moves_by_score(std::vector<PositionStatisticsRow>& moves);

}  // namespace velmora
