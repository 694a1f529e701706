/*
 * Counts how often a position and the positions after its legal moves occur in the stored games,
 * and how those games ended. Each count runs over one or two passes, the board as it stands and
 * its colour-exchanged mirror, and both add to the same counts. The counts are kept from White's
 * side and turned to the side to move once a row is complete. The window's entry point first
 * decides whether a count is needed; the count then does the position, and the moves only if the
 * position was found.
 */
#include "gamesdb/position_statistics.h"

#include <cmath>
#include <tuple>

#include "rules/move_execution.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

// The move count uses this ply for the position and the next one for the position after each move;
// both are overwritten.
constexpr int kStatisticsPly = kScratchPly;

// One way of looking for a position: as it stands, or with the colours
// exchanged (the mirrored board, the other side to move, and White's and
// Black's wins exchanged).
struct Pass {
  bool mirrored = false;
};

// Each call raises `occurrences` and exactly one of the other four counts, so those four always
// sum to it. Only wins depend on the colours; draws and unknown results count the same in both
// passes.
void count_result(GameResult result, bool exchange_colours, ResultCounts& counts) {
  ++counts.occurrences;
  switch (result) {
    case GameResult::WhiteWon:
      ++(exchange_colours ? counts.black_wins : counts.white_wins);
      break;
    case GameResult::BlackWon:
      ++(exchange_colours ? counts.white_wins : counts.black_wins);
      break;
    case GameResult::Draw:
      ++counts.draws;
      break;
    default:
      ++counts.unknown;
      break;
  }
}

// Every move row whose position after the half-move has `key`; a game that
// passes the position several times counts each time.
void count_rows_with_key(const GamesDb& db, const PositionKey& key, bool exchange_colours, ResultCounts& counts) {
  for (int row = db.newest_row_with_key(key); row != 0; row = db.older_row_with_same_key(row)) {
    const GamesDb::GameOutcome outcome = db.outcome(db.game_of_found_row(row));
    if (!outcome.deleted) count_result(outcome.result, exchange_colours, counts);
  }
}

// A move row holds the position after a half-move, so a game's starting position is in no row and
// has to be looked up by its squares.
void count_games_starting_at(const GamesDb& db, const Position& board, bool exchange_colours, ResultCounts& counts) {
  for (const std::int32_t number : db.games_starting_from(board.Squares())) {
    const GamesDb::GameOutcome outcome = db.outcome(number);
    if (!outcome.deleted) count_result(outcome.result, exchange_colours, counts);
  }
}

// The position as the pass compares it, with its side to move.
Position board_of_pass(const Position& position, const Pass& pass) {
  return pass.mirrored ? MirroredPosition(position) : position;
}
// The sides are opposite numbers, so negating one gives the other.
int side_of_pass(int side, const Pass& pass) { return pass.mirrored ? -side : side; }

std::vector<Pass> passes_for(const Position& position) {
  // The initial position is its own mirror with the colours exchanged. A second pass would find
  // the same starting games again and count their wins for the wrong colour.
  if (position.SameSquares(Position::Initial())) return {Pass{false}};
  return {Pass{false}, Pass{true}};
}

// Scores and the side to move's view of the counts.
void complete_row(PositionStatisticsRow& row, int side) {
  const ResultCounts& c = row.counts;
  row.score = (c.white_wins - c.black_wins) * side;
  row.wins = side == kWhite ? c.white_wins : c.black_wins;
  row.losses = side == kWhite ? c.black_wins : c.white_wins;
  row.draws = c.draws;
}

// A whole of 0 gives 0 instead of a division by zero. Each share is rounded by itself, halves away
// from zero, so the shares need not sum to 100: one win, one draw and one loss give 33 each.
// Unknown results are part of the whole and lower all three.
int percent_of(long long part, long long whole) {
  if (whole <= 0) return 0;
  return static_cast<int>(std::lround(100.0 * static_cast<double>(part) / static_cast<double>(whole)));
}

void count_position(const GamesDb& db, const Position& position, int side, const std::vector<Pass>& passes,
                    ResultCounts& counts) {
  for (const Pass& pass : passes) {
    const Position board = board_of_pass(position, pass);
    count_games_starting_at(db, board, pass.mirrored, counts);
    count_rows_with_key(db, key_of(board, side_of_pass(side, pass)), pass.mirrored, counts);
  }
}

// One row per legal move, in move-list order, each counted over the move
// rows only (no game starts after a move).
std::vector<PositionStatisticsRow> count_moves(const GamesDb& db, const Position& position, int side,
                                       const std::vector<Pass>& passes, WorkerTables& tables, Notation notation) {
  tables.position(kStatisticsPly) = position;
  tables.SetSideToMove(kStatisticsPly, side);
  GenerateMoveRecords(tables, kStatisticsPly, side);
  std::vector<PositionStatisticsRow> rows;
  // Move numbers are 1-based, as the move list is.
  for (int number = 1; number <= tables.kvs(kStatisticsPly); ++number) {
    PositionStatisticsRow row;
    row.move_number = number;
    row.move_text = move_text(tables, kStatisticsPly, number, notation).text;
    MakeMoveRecord(tables, kStatisticsPly, number);
    // The position is rebuilt from its squares, as count_position_games does with the board, so
    // that both keys are formed in the same way.
    const Position after = Position::FromSquares(tables.position(kStatisticsPly + 1).Squares());
    // After the move the other side is to move, hence `-side`; the mirrored pass negates it again
    // and so looks for the original side.
    for (const Pass& pass : passes)
      count_rows_with_key(db, key_of(board_of_pass(after, pass), side_of_pass(-side, pass)), pass.mirrored,
                          row.counts);
    // The row is completed for the side that makes the move, not for the one to move after it, so
    // a high score means a good move for the mover.
    complete_row(row, side);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Tuples compare from the left: wins decide only between equal scores, and occurrences only when
// wins are equal too.
std::tuple<long long, long long, long long> rank_of(const PositionStatisticsRow& row) {
  return {row.score, row.wins, row.counts.occurrences};
}

}  // namespace

void order_moves_by_score(std::vector<PositionStatisticsRow>& moves) {
  // Each round leaves the lowest remaining rank at `place`. Scores 1, 3, 2 become 2, 3, 1 in the
  // first round and 3, 2, 1 in the second. The test reads `place` before lowering it, so lists of
  // no or one entry skip the loop.
  for (std::size_t place = moves.size(); place-- > 1;) {
    for (std::size_t earlier = 0; earlier < place; ++earlier)
      if (rank_of(moves[earlier]) < rank_of(moves[place])) std::swap(moves[earlier], moves[place]);
  }
}

PositionGamesStatistics count_position_games(const GamesDb& db, const Position& position, int side,
                                             WorkerTables& tables, Notation notation,
                                             const std::function<bool()>& stop_requested) {
  PositionGamesStatistics statistics;
  const Position board = Position::FromSquares(position.Squares());
  statistics.key = key_of(board, side);
  const std::vector<Pass> passes = passes_for(board);

  count_position(db, board, side, passes, statistics.position.counts);
  complete_row(statistics.position, side);
  const ResultCounts& counts = statistics.position.counts;
  // Without occurrences the percentages stay 0 and the moves are not counted.
  if (counts.occurrences == 0) return statistics;
  statistics.win_percent = percent_of(statistics.position.wins, counts.occurrences);
  statistics.draw_percent = percent_of(statistics.position.draws, counts.occurrences);
  statistics.loss_percent = percent_of(statistics.position.losses, counts.occurrences);

  // An empty function must not be called, so it is tested first. A stop here still returns the
  // complete figures of the position, with no moves.
  if (stop_requested && stop_requested()) return statistics;
  std::vector<PositionStatisticsRow> moves = count_moves(db, board, side, passes, tables, notation);
  order_moves_by_score(moves);
  // Dropping the moves that never occur after the sort keeps the order of the rest.
  for (PositionStatisticsRow& row : moves)
    if (row.counts.occurrences > 0) statistics.moves.push_back(std::move(row));
  return statistics;
}

std::optional<PositionGamesStatistics> position_games_statistics(const GamesDb& db, const Position& position,
                                                                 int side, bool analysis_running,
                                                                 GamesStatisticsState& state, WorkerTables& tables,
                                                                 Notation notation,
                                                                 const std::function<bool()>& stop_requested) {
  // These returns leave `last_key` alone, so a position passed over while an analysis runs is
  // still counted at a later refresh.
  if (!state.switch_on || analysis_running || db.games_count() == 0) return std::nullopt;
  const PositionKey key = key_of(Position::FromSquares(position.Squares()), side);
  // The key includes the side to move, so the same board with the other side to move is counted
  // anew. Before the first count `last_key` is empty and equals no key.
  if (state.last_key == key) return std::nullopt;
  state.last_key = key;
  return count_position_games(db, position, side, tables, notation, stop_requested);
}

}  // namespace velmora
