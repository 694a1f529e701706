// The alpha-beta search. The steps of a node follow one another in Search;
// the rare ones (pruning probes, the move loop, the finish) are functions.
#include "search/search.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "rules/move_execution.h"
#include "rules/move_generation.h"
#include "search/engine.h"
#include "search/move_ordering.h"
#include "search/pruning_parameters.h"
#include "search/root_search.h"
#include "search/search_progress.h"

namespace velmora {
namespace {

constexpr int kRootPly = 1;
// Forced moves are compressed only this near the root: deeper, the plies
// they would add are not worth the generation.
constexpr int kCompressionPlyLimit = 60;
constexpr int kCompressedPlies = 2;
// A repetition needs four plies of the search below the node to matter.
constexpr int kRepetitionHorizon = 4;
// The shallow database probe of the database-building analysis.
constexpr int kShallowProbePlies = 6;
// The score text near the board follows plies 1 and 2.
constexpr int kScorePlies = 3;
// Nodes this close to the limit are not worth a table entry.
constexpr int kUnstoredPlies = 1;
constexpr std::uint64_t kTableGaugeStep = 2000;
// Captures beyond the depth limit are followed up to this ply, within the
// per-ply tables.
constexpr int kLastCapturePly = kListPlies - 12;

// Squares 0..32: the board and its border, without the capture description.
constexpr std::size_t kBoardBytes = kSquareCount + 1;

// Step 16: clamp, remember, keep the window alive.
int Conclude(Engine& engine, int ply, int alpha, int beta, int value) {
  SearchState& state = engine.state();
  value = ClampToWindow(value, alpha, beta);
  state.plies[ply].best_value = value;
  if (engine.StopRequested()) return value;
  if (ply < kScorePlies) ShowScore(engine, value);
  if (ProgressDue(engine)) ShowProgress(engine, ply);
  return value;
}

// Step 15: store the node's result and hint, then conclude.
int Finish(Engine& engine, int ply, int alpha, int beta, int value, int best_index, int move_count, int depth) {
  SearchState& state = engine.state();
  WorkerTables& tables = engine.tables();
  value = ClampToWindow(value, alpha, beta);
  if (move_count >= 1) {
    const bool near_leaves = ply > state.limit - kUnstoredPlies && !engine.endgames().CalculatingEnd16();
    if (ply <= state.table_ply_limit && !engine.StopRequested() && !near_leaves) {
      TranspositionTable& table = engine.table();
      const auto outcome = table.Store(tables.position(ply), tables.colxod[ply], alpha, beta, value, depth,
                                       best_index, move_count);
      if (outcome == TranspositionTable::StoreOutcome::NewSlot && table.used_count() % kTableGaugeStep == 0)
        engine.display().OnTableFill(table.used_count(), table.capacity());
    }
    state.plies[ply].anv = best_index;
  }
  return Conclude(engine, ply, alpha, beta, value);
}

// Step 3: when the side to move has one move and the reply is forced too,
// the node jumps two plies ahead (same side to move) without spending
// depth. Returns whether the move list of the ply is valid. Never at the
// root: its position and move list are the game's, and the decision reads
// them after the search.
bool CompressForcedMoves(Engine& engine, int ply, int side, bool calculating_end16) {
  SearchState& state = engine.state();
  if (calculating_end16 || ply == kRootPly || ply >= kCompressionPlyLimit || ply > state.limit - 1) return false;
  WorkerTables& tables = engine.tables();
  GenerateSuccessors(tables, ply, side);
  if (tables.kvs(ply) != 1) return true;
  MakeSuccessor(tables, ply, 1);
  GenerateSuccessors(tables, ply + 1, -side);
  if (tables.kvs(ply + 1) != 1) return true;
  MakeSuccessor(tables, ply + 1, 1);
  std::memcpy(tables.position(ply).bytes.data(), tables.position(ply + 2).bytes.data(), kBoardBytes);
  if (!state.in_probcut && !state.in_multicut) state.plies[ply].compression = kCompressedPlies;
  return false;
}

NodeProbeAnswer ProbeDatabases(Engine& engine, int ply, int side, int depth) {
  SearchState& state = engine.state();
  state.database_probe_running = true;
  NodeProbeAnswer answer = engine.probe().Probe(engine, ply, side, depth);
  state.database_probe_running = false;
  return answer;
}

int ValidIndexOr(int index, int count, int fallback) { return index >= 1 && index <= count ? index : fallback; }

// What a pruning probe at the same ply overwrites and the node still needs.
struct SavedNode {
  int anv;
  int compression;
  int compression_sum;
};

// Step 11: a shallow search of this same node with a window shifted by the
// margin predicts whether the full search would fail high (or low).
std::optional<int> ProbCut(Engine& engine, int ply, int alpha, int beta, int iteration_depth, int probe_depth) {
  SearchState& state = engine.state();
  PlyState& node = state.plies[ply];
  const SavedNode saved{node.anv, node.compression, node.compression_sum};
  const int margin = state.margin;
  auto probe = [&](int low, int high) {
    const int saved_limit = state.limit;
    state.limit = ply + probe_depth;
    state.in_probcut = true;
    const int value = Search(engine, ply, low, high, iteration_depth);
    state.in_probcut = false;
    state.limit = saved_limit;
    return value;
  };
  std::optional<int> cut;
  if (std::abs(beta) < kProvenResult && probe(beta + margin - 1, beta + margin) >= beta + margin) cut = beta;
  if (!cut && std::abs(alpha) < kProvenResult && probe(alpha - margin, alpha - margin + 1) <= alpha - margin)
    cut = alpha;
  node.anv = saved.anv;
  node.compression = saved.compression;
  node.compression_sum = saved.compression_sum;
  if (cut) node.best_value = *cut;
  return cut;
}

// Step 12: when enough of the first moves fail high in a shallow search,
// the node is taken to fail high.
std::optional<int> MultiCut(Engine& engine, int ply, int alpha, int beta, int iteration_depth,
                            const PruningParameters& pruning) {
  SearchState& state = engine.state();
  WorkerTables& tables = engine.tables();
  PlyState& node = state.plies[ply];
  const int side = tables.colxod[ply];
  const int move_count = tables.kvs(ply);
  ++state.multicut_attempts;
  const int saved_limit = state.limit;
  const int saved_anv = node.anv;
  state.limit = ply + pruning.probe_depth;
  int tries = move_count < pruning.multicut_tries ? move_count : pruning.multicut_tries;
  if (tries <= pruning.multicut_cutoffs) tries = 0;
  const int bound = side == kWhite ? beta : alpha;
  int cutoffs = 0;
  state.in_multicut = true;
  for (int i = 1; i <= tries; ++i) {
    MakeSuccessor(tables, ply, node.nsort[i]);
    const int value = side == kWhite ? Search(engine, ply + 1, beta - 1, beta, iteration_depth)
                                     : Search(engine, ply + 1, alpha, alpha + 1, iteration_depth);
    if (side == kWhite ? value >= beta : value <= alpha) {
      if (++cutoffs == pruning.multicut_cutoffs) {
        state.in_multicut = false;
        state.limit = saved_limit;
        node.best_value = bound;
        return bound;
      }
    }
    if (engine.StopRequested()) break;
  }
  state.in_multicut = false;
  state.limit = saved_limit;
  ++state.multicut_failures;
  node.anv = saved_anv;
  return std::nullopt;
}

// At the root the search of each move is recorded; the first move's value
// of a database win or loss asks for the tie-break values of all moves.
void RecordRootMove(Engine& engine, int index, int value, bool first) {
  RootMoveValues& root = engine.state().root;
  root.value[index] = value;
  root.complete[index] = !engine.StopRequested();
  if (!first) return;
  root.first_index = index;
  if (std::abs(value) == kDatabaseWin) RootAuxValues(engine, value);
}

// A move at the root that equals a database win or loss replaces the best
// one when its tie-break value is larger.
bool WinsRootTie(Engine& engine, int value, int best, int index, int best_index) {
  const RootMoveValues& root = engine.state().root;
  return value == best && std::abs(best) == kDatabaseWin && root.aux[index] > root.aux[best_index];
}

// Step 14: the first move with the full window, the others with a null
// window around the best so far, searched again with a wider window when
// they beat it. Returns the best value; `best_position` its place in nsort.
int SearchMoves(Engine& engine, int ply, int alpha, int beta, int iteration_depth, int& best_position) {
  WorkerTables& tables = engine.tables();
  PlyState& node = engine.state().plies[ply];
  const int side = tables.colxod[ply];
  const int move_count = tables.kvs(ply);
  const bool root = ply == kRootPly;

  node.current = 1;
  best_position = 1;
  MakeSuccessor(tables, ply, node.nsort[1]);
  int best = Search(engine, ply + 1, alpha, beta, iteration_depth);
  if (root) RecordRootMove(engine, node.nsort[1], best, true);
  if (side == kWhite ? best >= beta : best <= alpha) return best;

  for (int k = 2; k <= move_count; ++k) {
    if (engine.StopRequested()) break;
    node.current = k;
    const int index = node.nsort[k];
    // Around a database win the null window would hide a better win: the
    // whole band of proven results is searched.
    int low, high;
    if (root && best == kDatabaseWin) {
      low = kProvenResult, high = kInfinity;
    } else if (root && best == -kDatabaseWin) {
      low = -kInfinity, high = -kProvenResult;
    } else if (side == kWhite) {
      low = best, high = best + 1;
    } else {
      high = beta < best ? beta : best;
      low = high - 1;
    }
    MakeSuccessor(tables, ply, index);
    int value = Search(engine, ply + 1, low, high, iteration_depth);
    if (side == kWhite) {
      // Searched again only when the first window did not already cover the
      // wider one; the child may have compressed its position, so the move
      // is made again.
      if (value > low && beta - low >= 2 && high < beta) {
        MakeSuccessor(tables, ply, index);
        value = Search(engine, ply + 1, low, beta, iteration_depth);
      }
    } else {
      const int bound = beta < best ? beta : best;
      if (value < bound && bound - alpha >= 2 && !(low <= alpha && high >= bound)) {
        MakeSuccessor(tables, ply, index);
        value = Search(engine, ply + 1, alpha, bound, iteration_depth);
      }
    }
    if (root) RecordRootMove(engine, index, value, false);
    const bool better = side == kWhite ? value > best : value < best;
    if (better || (root && WinsRootTie(engine, value, best, index, node.nsort[best_position]))) {
      best = value;
      best_position = k;
      if (root) engine.state().clock.new_best_move = true;
    }
    if (side == kWhite ? best >= beta : best <= alpha) break;
  }
  return best;
}

}  // namespace

int Search(Engine& engine, int ply, int alpha, int beta, int iteration_depth) {
  SearchState& state = engine.state();
  WorkerTables& tables = engine.tables();
  PlyState& node = state.plies[ply];
  const int side = tables.colxod[ply];
  const Variant variant = engine.variant();

  // Step 1: a stopped search returns the worst value for the root's side.
  const int stopped_value = -kInfinity * state.game_side;
  if (engine.StopRequested()) return stopped_value;

  // Step 2.
  if (ply >= 2) node.anv = 0;
  node.compression = 0;
  node.recorded_pieces = 0;
  const bool calculating_end16 = engine.endgames().CalculatingEnd16();

  // Step 3: forced-move compression.
  bool moves_ready = CompressForcedMoves(engine, ply, side, calculating_end16);
  node.compression_sum = state.plies[ply - 1].compression_sum + node.compression;

  // Step 4: repetition. A position seen once before on this path or in the
  // game is not trusted to the table or to the pruning probes.
  bool seen_once = false;
  if (variant == Variant::Normal && ply <= state.limit - kRepetitionHorizon) {
    const RepetitionScope scope{false, engine.record().History(), false};
    const RepetitionResult repetition = IsRepetition(tables, ply, side, scope);
    if (repetition.found) {
      if (!moves_ready) GenerateSuccessors(tables, ply, side);
      ResetMoveOrder(engine, ply);
      const int move_count = tables.kvs(ply);
      return Finish(engine, ply, alpha, beta, 0, move_count >= 1 ? 1 : 0, move_count, kRepetitionDepth);
    }
    seen_once = repetition.earlier_occurrences == 1;
  }

  // Step 5: the shallow database probe of the database-building analysis.
  if (engine.settings().database_building && ply < kShallowProbePlies && iteration_depth >= 1) {
    node.recorded_pieces = engine.probe().PreparePermissions(engine, ply, side);
    const NodeProbeAnswer answer = ProbeDatabases(engine, ply, side, iteration_depth);
    if (answer.found) {
      const int move_count = moves_ready ? tables.kvs(ply) : 0;
      return Finish(engine, ply, alpha, beta, answer.value, ValidIndexOr(answer.best_index, move_count, 0),
                    move_count, state.limit - ply);
    }
  }

  // Step 6: the transposition table.
  if (!seen_once && ply >= 2 && ply <= state.table_ply_limit) {
    const TableProbe probe = engine.table().Probe(tables.position(ply), side, state.limit - ply);
    node.anv = probe.hint;
    if (probe.value != kNoTableValue) {
      if (probe.lower < probe.value && probe.value < probe.upper) return probe.value;
      if (probe.value == probe.lower && alpha >= probe.value) return alpha;
      if (probe.value == probe.upper && probe.value >= beta) return beta;
    }
  }

  // Step 8: a leaf gets the static evaluation, unless the side to move
  // must capture: the material is about to change, so the captures (the
  // only moves there are) are searched on until the position is quiet.
  if (ply > state.limit && !(ply < kLastCapturePly && HasCapture(tables, ply, side))) {
    const int value = HasAnyPiece(tables.position(ply), side) ? engine.evaluator().Evaluate(tables, ply, true)
                                                              : NoPieceScore(ply, side, variant);
    const int reached = ply + node.compression_sum;
    if (reached > state.seldepth) state.seldepth = reached;
    if (!state.in_probcut && !state.in_multicut && ply < state.smallest_leaf_ply) state.smallest_leaf_ply = ply;
    return Conclude(engine, ply, alpha, beta, value);
  }

  // Step 7: the moves; none is a loss (a win in the give-away game).
  if (!moves_ready) GenerateSuccessors(tables, ply, side);
  const int move_count = tables.kvs(ply);
  if (move_count == 0) return Conclude(engine, ply, alpha, beta, NoMoveScore(ply, side, variant));

  // Step 9: move order, then the databases.
  OrderMoves(engine, ply);
  node.recorded_pieces = engine.probe().PreparePermissions(engine, ply, side);
  if (ply >= 2 && iteration_depth >= 1 && !state.database_probe_running) {
    const NodeProbeAnswer answer = ProbeDatabases(engine, ply, side, state.limit);
    if (answer.found) {
      node.anv = 0;
      return Finish(engine, ply, alpha, beta, answer.value, ValidIndexOr(answer.best_index, move_count, node.nsort[1]),
                    move_count, state.limit - ply);
    }
  }

  // Step 10: pruning parameters (none while the 16-piece calculation runs).
  PruningParameters pruning;
  if (!calculating_end16) pruning = PruningParametersFor(state.limit, state.pruning_score, variant);
  const bool probe_fits = ply >= pruning.min_ply && state.limit - pruning.margin_plies >= pruning.probe_depth + ply;

  // Step 11: ProbCut.
  if (pruning.probcut && probe_fits && !seen_once && !state.in_probcut && !state.in_multicut && move_count >= 2) {
    if (const std::optional<int> cut = ProbCut(engine, ply, alpha, beta, iteration_depth, pruning.probe_depth))
      return *cut;
  }

  // Step 12: multi-cut. Not on the null windows around a level score.
  const bool level_null_window = (alpha == -1 && beta == 0 && side == kWhite) || (alpha == 0 && beta == 1 && side == kBlack);
  if (pruning.multicut && probe_fits && !state.in_probcut && !state.in_multicut && !seen_once && !level_null_window &&
      move_count >= pruning.multicut_cutoffs) {
    if (const std::optional<int> cut = MultiCut(engine, ply, alpha, beta, iteration_depth, pruning)) return *cut;
  }

  // Step 13.
  if (engine.StopRequested()) return stopped_value;
  if (CheckInnerMoveOrder(engine, ply)) return stopped_value;

  // Step 14: the moves.
  int best_position = 1;
  const int value = SearchMoves(engine, ply, alpha, beta, iteration_depth, best_position);
  return Finish(engine, ply, alpha, beta, value, node.nsort[best_position], move_count, state.limit - ply);
}

}  // namespace velmora
