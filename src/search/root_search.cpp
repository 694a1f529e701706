// The root search of one iteration.
#include "search/root_search.h"

#include <cstdlib>

#include "records/notation.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"
#include "search/engine.h"
#include "search/move_ordering.h"
#include "search/pruning_parameters.h"
#include "search/search.h"

namespace velmora {
namespace {

constexpr int kRootPly = 1;
constexpr int kLastPreparedPly = 256;
// Windows reaching beyond this are narrowed ply by ply toward the middle,
// so that a ply's starting best value is never a won-game score.
constexpr int kWideWindow = 29400;
// The position database is asked for entries this much shallower than the
// iteration: a slightly shallower stored result still orders well.
constexpr int kBookDepthAllowance = 4;
// The table serves plies up to the depth less this: all but the last ply,
// whose nodes' children are leaves.
constexpr int kTableDepthReserve = 1;

// Tie-break weights of RootAuxValues.
constexpr int kForcedCaptureWeight = 3000;
// Worth five men of evaluation at about 200 each, so a man move outweighs ordinary positional
// differences.
constexpr int kManMoveWeight = 1000;
constexpr int kReplyCaptureWeight = 5;
constexpr int kRepetitionWeight = 100;

// Step 2: sides, hints and starting best values of the plies above the root.
void PreparePlies(Engine& engine, int side, int alpha, int beta) {
  WorkerTables& tables = engine.tables();
  SearchState& state = engine.state();
  // Comes before the loop, which reads the side of each ply from colxod.
  tables.SetSideToMove(kRootPly, side);
  const bool wide = alpha < -kWideWindow || beta > kWideWindow;
  for (int p = 2; p <= kLastPreparedPly; ++p) {
    PlyState& ply = state.plies[p];
    ply.anv = 0;
    const bool white = tables.colxod[p] == kWhite;
    // With the window -30000..30000, ply 2 starts at -29998 for White or 29998 for Black, and each
    // further ply one point nearer the middle. A narrower window is copied unchanged.
    ply.best_value = white ? (wide ? alpha + p : alpha) : (wide ? beta - p : beta);
  }
  // Search adds the sum of the ply above to its own, and for the root that is ply 0.
  state.plies[0].compression_sum = 0;
}

// Step 4.
void ClearIterationRecords(Engine& engine) {
  SearchState& state = engine.state();
  state.seldepth = 0;
  state.root = RootMoveValues{};
  for (int p = 0; p < kListPlies; ++p) {
    state.plies[p].current = 0;
    // Keeps the first place of the order a usable index even where no ordering has run; Conclude
    // falls back on it at the root.
    state.plies[p].nsort[1] = 1;
  }
}

// With the window -50..50, a value of 49 gives 0, 50 gives 1 and -50 gives -1. When alpha is
// -29000 or lower, or beta 29000 or higher, the flag is 0 whatever the value.
int WindowFlag(int value, int alpha, int beta) {
  if (alpha < -(kProvenResult - 1) || beta >= kProvenResult) return 0;
  if (value <= alpha) return -1;
  if (value >= beta) return 1;
  return 0;
}

// Step 5: a solved position database entry answers without search; any
// other entry only suggests the first move. Returns the solved result.
struct BookStep {
  bool solved = false;
  int value = 0;
  int index = 0;
};
BookStep AskPositionBook(Engine& engine, int side, int depth) {
  BookStep step;
  if (engine.endgames().InScope8(engine.tables(), kRootPly)) return step;
  // Iteration 12 asks for entries of depth 8.
  const BookAnswer answer = engine.book().Lookup(engine, kRootPly, side, depth - kBookDepthAllowance);
  // The book may have listed the moves in record form: the search's list is made again.
  GenerateSuccessors(engine.tables(), kRootPly, side);
  if (!answer.found) return step;
  step.index = FindRootMove(engine, answer.from, answer.to);
  step.value = answer.value;
  // Without a matching root move there is nothing to play, so even a solved entry then leaves the
  // search to run.
  if (answer.depth == kSolvedDepth && step.index > 0) {
    // Up to 29000 just the magnitude counts and the sign is set in favour of the side to move;
    // larger values keep their own sign.
    if (std::abs(step.value) <= kProvenResult) step.value = side * std::abs(step.value);
    step.solved = true;
  }
  return step;
}

int RootHint(Engine& engine, int side, int book_index) {
  if (book_index > 0) return book_index;
  WorkerTables& tables = engine.tables();
  const int count = tables.kvs(kRootPly);
  // Just the hint is used here, so the depth asked for is 0 and the value is ignored.
  const int table_hint = engine.table().Probe(tables.position(kRootPly), side, 0).hint;
  if (table_hint >= 1 && table_hint <= count) return table_hint;
  if (engine.last_best_index >= 1 && engine.last_best_index <= count) return engine.last_best_index;
  return 0;
}

RootResult Conclude(Engine& engine, int value, int best_index, int depth, bool solved, int alpha, int beta) {
  WorkerTables& tables = engine.tables();
  RootResult result;
  // A solved entry short of a proven result counts as level.
  if (solved && std::abs(value) < kProvenResult) value = 0;
  // Compared before normalising, so the flag reflects the value as searched: 29150 is tested as it
  // is and reported as 29200.
  result.window_flag = WindowFlag(value, alpha, beta);
  result.depth = solved ? kSolvedDepth : (depth < 1 ? 1 : depth);
  const int count = tables.kvs(kRootPly);
  if (count == 1) best_index = 1;
  // An index outside the list falls back to the first ordered move, then to move 1 if that is out
  // of range too. With no moves it becomes 0 and the squares stay 0.
  if (best_index < 1 || best_index > count) best_index = count >= 1 ? engine.state().plies[kRootPly].nsort[1] : 0;
  if (best_index > count) best_index = count >= 1 ? 1 : 0;
  result.best_index = best_index;
  if (best_index > 0) {
    const MoveSquares squares = SuccessorSquares(engine, kRootPly, best_index);
    result.from = squares.from;
    result.to = squares.to;
  }
  result.value = NormaliseRootValue(value);
  result.stopped = engine.StopRequested();
  return result;
}

}  // namespace

int NormaliseRootValue(int value) {
  // 29150 becomes 29200, while 29000 and 29400 pass unchanged, so wins scored by their distance
  // from the root keep it.
  if (value >= 29001 && value <= 29399) return kDatabaseWin;
  if (value >= -29399 && value <= -29001) return -kDatabaseWin;
  return value;
}

MoveSquares SuccessorSquares(Engine& engine, int ply, int index) {
  const MoveTextResult text = move_text(engine.tables(), ply, index, Notation::Numeric);
  // The capture flag comes from the count for the whole ply, so it is the same for each index of
  // that list.
  return {text.start, text.end, engine.tables().count(ply).capture_count >= 1};
}

int FindRootMove(Engine& engine, int from, int to) {
  if (from == 0 && to == 0) return 0;
  for (int i = 1; i <= engine.tables().kvs(kRootPly); ++i) {
    const MoveSquares squares = SuccessorSquares(engine, kRootPly, i);
    // Two captures by different routes can share both squares; the lower index is returned.
    if (squares.from == from && squares.to == to) return i;
  }
  return 0;
}

RootResult RootSearch(Engine& engine, int side, int depth, int alpha, int beta) {
  SearchState& state = engine.state();
  WorkerTables& tables = engine.tables();
  // Leaves before any search state is touched, so a late call cannot disturb what the last
  // iteration recorded.
  if (engine.StopRequested()) {
    RootResult stopped;
    stopped.stopped = true;
    return stopped;
  }
  state.game_side = side;
  state.iteration_depth = depth;
  PreparePlies(engine, side, alpha, beta);
  state.margin = ProbCutMargin(depth, engine.last_score);
  ClearIterationRecords(engine);

  GenerateSuccessors(tables, kRootPly, side);
  if (tables.kvs(kRootPly) >= 1) {
    const BookStep book = AskPositionBook(engine, side, depth);
    if (book.solved) return Conclude(engine, book.value, book.index, depth, true, alpha, beta);
    // Search clears anv from ply 2 on but not at the root, so this hint is still there when Search
    // orders the root moves again.
    state.plies[kRootPly].anv = RootHint(engine, side, book.index);
    OrderMoves(engine, kRootPly);
    CheckRootMoveOrder(engine, "01");
  }

  // At depth 10 the table is used down to ply 7.
  state.table_ply_limit = depth - kTableDepthReserve;
  state.multicut_attempts = 0;
  state.multicut_failures = 0;
  if (tables.kvs(kRootPly) >= 1) CheckRootMoveOrder(engine, "03");
  const int value = Search(engine, kRootPly, alpha, beta, depth);
  // When Finish closes the root it writes the best move's index to anv, replacing the hint stored
  // above.
  return Conclude(engine, value, state.plies[kRootPly].anv, depth, false, alpha, beta);
}

void RootAuxValues(Engine& engine, int value) {
  WorkerTables& tables = engine.tables();
  RootMoveValues& root = engine.state().root;
  const int side = tables.colxod[kRootPly];
  const RepetitionScope scope{engine.giveaway(), engine.record().History(), false};
  root.aux.fill(0);
  for (int i = 1; i <= tables.kvs(kRootPly); ++i) {
    const MoveSquares squares = SuccessorSquares(engine, kRootPly, i);
    const bool man_moved = IsMan(tables.position(kRootPly)[squares.from]);
    // Overwrites the tables of plies 2 and 3 in the middle of a root search. SearchMoves makes
    // each root move afresh before searching it, so nothing there is relied on afterwards.
    MakeSuccessor(tables, kRootPly, i);
    GenerateSuccessors(tables, kRootPly + 1, -side);
    int sum = 0;
    if (tables.count(kRootPly + 1).capture_count >= 1) sum += kForcedCaptureWeight * side;
    if (man_moved) sum += kManMoveWeight * side;
    // Turns the bonuses so that they favour the winner and count against the loser. For Black
    // (side -1) a forcing man move sums to -4000: a value of -29200 is a Black win and flips it to
    // 4000, while 29200 leaves it at -4000. The evaluation is added later and keeps its sign.
    if (value == -kDatabaseWin) sum = -sum;
    sum += side * engine.evaluator().Evaluate(tables, kRootPly + 1, false);
    bool repeats = IsRepetition(tables, kRootPly + 1, -side, scope).found;
    for (int r = 1; r <= tables.kvs(kRootPly + 1); ++r) {
      MakeSuccessor(tables, kRootPly + 1, r);
      if (HasCapture(tables, kRootPly + 2, side)) sum += kReplyCaptureWeight;
      repeats = repeats || IsRepetition(tables, kRootPly + 2, side, scope).found;
    }
    // Taken off once per move, whether the move itself or one or more replies repeat a position.
    if (repeats) sum -= kRepetitionWeight;
    root.aux[i] = sum;
  }
}

}  // namespace velmora
