// The forecast: the line of moves the search and the databases expect from
// the root on, shown as the best line with move numbers, written to the
// protocol after the engine's move, and read by the verbal assessment
// (which looks at the material at its end).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/notation.h"
#include "search/extension_points.h"
#include "rules/piece_counts.h"
#include "rules/position.h"

namespace velmora {

class Engine;

// The forecast never runs longer than this; a length the caller cannot
// know (a proven result without distance, a database answer) gets the
// default.
inline constexpr int kMaxForecastPlies = 256;
inline constexpr int kDefaultForecastPlies = 12;
// Each ply of the forecast table holds five columns: from, separator, to.
inline constexpr std::size_t kForecastCellWidth = 5;

struct ForecastMove {
  int from = 0;
  int to = 0;
  std::string text;  // as written: "c3-d4", "9-13", "22x15", "c3>d4" for a free move
};

struct Forecast {
  int root_side = kWhite;
  std::vector<ForecastMove> moves;  // plies 1, 2, ... as far as a move was found
  PieceCounts after;                // on the position after the last move
  Position final_position = Position::Initial();
  int final_side = kWhite;

  int plies_filled() const { return static_cast<int>(moves.size()); }
  // Ply `ply` (1-based) of the forecast table: from-square right-aligned
  // in two columns, the separator, the to-square left-aligned in two; five
  // blanks for a ply the forecast did not reach.
  std::string Entry(int ply) const;
};

// Where a ply's move comes from when the position has several: the
// databases first (the forecast after a search), or the transposition
// table's hint with the 8-piece database overriding it (the twin used
// after a decision taken from a database).
enum class ForecastOrder { DatabasesFirst, TableHintFirst };

struct ForecastRequest {
  Position root = Position::Initial();
  int side = kWhite;
  int value = 0;       // the decided value, absolute
  int root_index = 0;  // the decided move: successor index at the root
  int length = kDefaultForecastPlies;  // plies to try, unless the value fixes them
  Notation notation = kDefaultNotation;
  bool free_move = false;  // the free-move marker: ">" as separator
  ForecastOrder order = ForecastOrder::DatabasesFirst;
  // The decision's principal variation: where neither the databases nor
  // the table know a ply's move (a proven win found by the search, whose
  // table entries were overwritten), the line goes on with its move.
  std::vector<PvMove> line;
};

// Beyond +-29500 a value carries the plies to the end of the game.
inline constexpr int kValueWithDistance = 29500;
// The plies to a proven end; 0 when the value does not tell them (a
// database win, an ordinary value).
int PliesToProvenEnd(int value);

// The plies the forecast tries: to the proven end when the value has a
// distance (beyond +-29500), else the caller's length; a length of 1 or
// less, or beyond 256, gives 12.
int ForecastLength(int value, int caller_length);

// Follows the line from the root on the engine's tables (plies 1 and up
// serve as scratch) until no move is found.
Forecast BuildForecast(Engine& engine, const ForecastRequest& request);
// The twin: the table's hint first, the 8-piece database overriding it.
Forecast BuildForecastHintFirst(Engine& engine, ForecastRequest request);

// The forecast's moves with their move numbers, one element per move:
// "13.c3-d4", "f6-e5". When Black moves first the first element carries
// its number and `black_first_mark` ("12...f6-e5" with "...").
std::vector<std::string> NumberedForecastMoves(const Forecast& forecast, int first_full_move,
                                               std::string_view black_first_mark);

struct BestLineOptions {
  int first_full_move = 1;  // the full move of the root position
  bool tournament = false;  // the tournament model shows no line
  bool wrap = true;         // a line break before plies 18 and 36
};

// The best line: "1.c3-d4 f6-e5 2.g3-h4 ", each move followed by a blank.
std::string BestLineText(const Forecast& forecast, const BestLineOptions& options);

}  // namespace velmora
