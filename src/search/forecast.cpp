// Building the forecast ply by ply, and writing it as the best line.
#include "search/forecast.h"

#include <cstdlib>
#include <utility>

#include "rules/move_execution.h"
#include "rules/move_generation.h"
#include "search/engine.h"
#include "search/root_search.h"
#include "search/score.h"

namespace velmora {
namespace {

// Walks a line of moves forward from the root on the engine's per-ply tables, then turns it into
// text. At each ply the successors are listed, an index is chosen (the decided move at the root,
// later a forced reply, a database move or a table hint), the move is written down and its result
// becomes the next ply's position. Index 0 means no move and ends the line. An index has meaning
// only against its ply's current list, so the database helpers list the successors again after
// probing. The text functions need just the finished forecast.
constexpr int kFirstPly = 1;
// The best line breaks before these plies so that the window shows it whole.
constexpr int kFirstBreakPly = 18;
constexpr int kSecondBreakPly = 36;
constexpr std::string_view kLineBreak = "\n    ";
constexpr std::string_view kNoLineText = "---";

// Indices are 1-based, so this rejects both the 0 of a failed choice and a table hint beyond the
// end of the ply's list.
bool ValidIndex(const WorkerTables& tables, int ply, int index) { return index >= 1 && index <= tables.kvs(ply); }

// Needs the ply's successors to be listed already. Moves are compared by their end squares alone,
// so of two captures with the same start and end the first listed is returned.
int FindSuccessor(Engine& engine, int ply, int from, int to) {
  for (int k = 1; k <= engine.tables().kvs(ply); ++k) {
    const MoveSquares squares = SuccessorSquares(engine, ply, k);
    if (squares.from == from && squares.to == to) return k;
  }
  return 0;
}

// The move the 8-piece probe asks for, found among the successors.
int EndgameMove(Engine& engine, int ply, int side) {
  const EndgameAnswer answer = engine.endgames().ProbeWithMove(engine, ply, side);
  GenerateSuccessors(engine.tables(), ply, side);  // the probe may have used the ply's list
  if (!answer.found || answer.from == 0) return 0;
  return FindSuccessor(engine, ply, answer.from, answer.to);
}

// Inside the large-material database: the first move after which the
// database keeps the position's own value.
int ValueKeepingMove(Engine& engine, int ply, int side) {
  WorkerTables& tables = engine.tables();
  const EndgameAnswer own = engine.endgames().ProbeValue(engine, ply, side);
  GenerateSuccessors(tables, ply, side);
  if (!own.found) return 0;
  int chosen = 0;
  for (int k = 1; k <= tables.kvs(ply) && chosen == 0; ++k) {
    tables.position(ply + 1) = ResultOfSuccessor(tables, ply, k);
    GenerateSuccessors(tables, ply + 1, -side);
    const EndgameAnswer child = engine.endgames().ProbeValue(engine, ply + 1, -side);
    // The two values are compared without a change of sign although the side to move differs,
    // because they are absolute and not relative to the mover.
    if (child.found && child.value == own.value) chosen = k;
  }
  // The caller checks and plays the chosen index against this list, so it must again hold the
  // successors of `ply`.
  GenerateSuccessors(tables, ply, side);
  return chosen;
}

int TableHint(Engine& engine, int ply, int side) { return engine.table().Hint(engine.tables().position(ply), side); }

// The first scope that matches decides alone: when its probe finds no move the result is 0 and the
// line ends, with no fall back to the hint.
int ChooseDatabasesFirst(Engine& engine, int ply, int side) {
  const WorkerTables& tables = engine.tables();
  if (engine.endgames().InScope8(tables, ply)) return EndgameMove(engine, ply, side);
  if (engine.endgames().InScope16(tables, ply)) return ValueKeepingMove(engine, ply, side);
  return TableHint(engine, ply, side);
}

int ChooseHintFirst(Engine& engine, int ply, int side) {
  const int hint = TableHint(engine, ply, side);
  if (!engine.endgames().InScope8(engine.tables(), ply)) return hint;
  const int database_move = EndgameMove(engine, ply, side);
  return database_move != 0 ? database_move : hint;
}

// The principal variation's move at `ply`, when the line has one there
// and it is legal in the position reached.
int LineMove(Engine& engine, const ForecastRequest& request, int ply) {
  const std::size_t at = static_cast<std::size_t>(ply - 1);
  if (at >= request.line.size()) return 0;
  return FindSuccessor(engine, ply, request.line[at].from, request.line[at].to);
}

int ChooseMove(Engine& engine, const ForecastRequest& request, int ply, int side) {
  if (ply == kFirstPly) return request.root_index;
  if (engine.tables().kvs(ply) == 1) return 1;
  const int chosen = request.order == ForecastOrder::DatabasesFirst ? ChooseDatabasesFirst(engine, ply, side)
                                                                    : ChooseHintFirst(engine, ply, side);
  if (ValidIndex(engine.tables(), ply, chosen)) return chosen;
  return LineMove(engine, request, ply);
}

ForecastMove DescribeMove(Engine& engine, int ply, int index, const ForecastRequest& request) {
  const MoveTextResult written = move_text(engine.tables(), ply, index, request.notation);
  ForecastMove move{written.start, written.end, written.text};
  // The from and to squares stay as the notation code gave them; only the text is rebuilt, with
  // the free-move separator.
  if (request.free_move) {
    move.text = square_text(written.start, request.notation) + kAsWrittenSeparator +
                square_text(written.end, request.notation);
  }
  return move;
}

}  // namespace


std::string Forecast::Entry(int ply) const {
  if (ply < 1 || ply > plies_filled()) return std::string(kForecastCellWidth, ' ');
  const std::string& text = moves[static_cast<std::size_t>(ply - 1)].text;
  // The separator follows a from-square of one or two characters.
  const std::size_t separator = text.find_first_of("-:x>", 1);
  if (separator == std::string::npos) return std::string(kForecastCellWidth, ' ');
  // The test before the subtraction keeps the unsigned difference from wrapping. "9-13" has its
  // separator at 1 and gets one blank in front; "22x15" has it at 2 and gets none.
  std::string cell = std::string(separator < 2 ? 2 - separator : 0, ' ') + text;
  // Fills a short cell on the right and cuts a long one: " 9-5" gains a blank to reach five
  // columns.
  cell.resize(kForecastCellWidth, ' ');
  return cell;
}

// A value 7 short of kInfinity in size gives 7 plies, for either winner. Exactly 29500 still
// counts as carrying no distance and gives 0.
int PliesToProvenEnd(int value) { return std::abs(value) > kValueWithDistance ? kInfinity - std::abs(value) : 0; }

int ForecastLength(int value, int caller_length) {
  const int length = std::abs(value) > kValueWithDistance ? PliesToProvenEnd(value) : caller_length;
  // The limits apply to a proven distance too: a win one ply away yields 1 and so becomes 12,
  // which does no harm because the walk stops when a side has no move.
  return length <= 1 || length > kMaxForecastPlies ? kDefaultForecastPlies : length;
}

Forecast BuildForecast(Engine& engine, const ForecastRequest& request) {
  WorkerTables& tables = engine.tables();
  Forecast forecast;
  forecast.root_side = request.side;
  tables.position(kFirstPly) = request.root;
  tables.position(kFirstPly)[0] = kBorder;
  tables.SetSideToMove(kFirstPly, request.side);

  const int length = ForecastLength(request.value, request.length);
  int side = request.side;
  int ply = kFirstPly;
  // Ply and side advance together, and only after a move was played. Whichever way the loop ends,
  // both describe the position from which no move has been taken.
  for (; ply <= length; ++ply, side = -side) {
    GenerateSuccessors(tables, ply, side);
    if (tables.kvs(ply) == 0) break;  // the game ends here
    const int index = ChooseMove(engine, request, ply, side);
    // Catches failed database lookups as well as hints that do not fit this list; the moves found
    // so far are kept.
    if (!ValidIndex(tables, ply, index)) break;
    forecast.moves.push_back(DescribeMove(engine, ply, index, request));
    tables.position(ply + 1) = ResultOfSuccessor(tables, ply, index);
  }

  // After a break this is the position where the line stopped; after a full run `ply` is length +
  // 1, which the last pass filled.
  forecast.final_position = tables.position(ply);
  forecast.final_side = side;
  forecast.after = CountPieces(forecast.final_position);
  return forecast;
}

// The request is taken by value, so changing the order here leaves the caller's copy alone.
Forecast BuildForecastHintFirst(Engine& engine, ForecastRequest request) {
  request.order = ForecastOrder::TableHintFirst;
  return BuildForecast(engine, request);
}

std::vector<std::string> NumberedForecastMoves(const Forecast& forecast, int first_full_move,
                                               std::string_view black_first_mark) {
  std::vector<std::string> numbered;
  for (int ply = 1; ply <= forecast.plies_filled(); ++ply) {
    // Odd plies belong to the root side. With White at the root and first move 12, plies 1 and 3
    // give 12 and 13; with Black there, White's plies 2 and 4 also give 13 and 14 by the same ply
    // / 2.
    const bool white_moves = (ply % 2 == 1) == (forecast.root_side == kWhite);
    std::string element;
    if (white_moves) element = std::to_string(ply / 2 + first_full_move) + ".";
    else if (ply == 1) element = std::to_string(first_full_move) + std::string(black_first_mark);
    element += forecast.moves[static_cast<std::size_t>(ply - 1)].text;
    numbered.push_back(std::move(element));
  }
  return numbered;
}

std::string BestLineText(const Forecast& forecast, const BestLineOptions& options) {
  if (options.tournament) return std::string(kNoLineText);
  const std::vector<std::string> numbered = NumberedForecastMoves(forecast, options.first_full_move, "...");
  std::string text;
  for (std::size_t i = 0; i < numbered.size(); ++i) {
    const int ply = static_cast<int>(i) + 1;
    if (options.wrap && (ply == kFirstBreakPly || ply == kSecondBreakPly)) text += kLineBreak;
    text += numbered[i] + " ";
  }
  return text;
}

}  // namespace velmora
