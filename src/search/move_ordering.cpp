// Move ordering and the move-order guards.
#include "search/move_ordering.h"

#include <string>

#include "search/engine.h"
#include "search/search_progress.h"

namespace velmora {
namespace {

// Passed to WaitPumpingEvents by both guards once they have raised the stop. The "03" root check
// returns earlier and doesn't wait.
constexpr int kBrokenOrderWaitMs = 500;
// The endgame stage when the databases recorded no piece count.
constexpr int kDefaultOrderingStage = 3;

// Without a hint: the quiet move whose piece gains most on the stage
// weights (for Black, the most negative gain), the first of equals.
void PromoteBestQuietMove(Engine& engine, int ply) {
  WorkerTables& tables = engine.tables();
  PlyState& state = engine.state().plies[ply];
  const int recorded = state.recorded_pieces;
  const int stage = recorded > 0 ? StageOf(recorded) : kDefaultOrderingStage;
  const EvaluationTables& weights = engine.evaluator().tables();
  const int side = tables.colxod[ply];
  int best_index = 1;
  int best_gain = 0;
  for (int i = 1; i <= tables.kvs(ply); ++i) {
    // For a quiet move, the three entries from kCaptureEndByte on hold the origin square, the
    // destination square and the piece code.
    const Position& entry = tables.successor(ply, i);
    const int from = entry[kCaptureEndByte];
    const int to = entry[kCaptureEndByte + 1];
    const int code = entry[kCaptureEndByte + 2];
    const int gain = weights.StageWeight(stage, code, to) - weights.StageWeight(stage, code, from);
    // Multiplying by the side makes a gain good for the mover positive: for side -1, gains of -3
    // and 2 compare as 3 and -2, so -3 wins. Taking the first move unconditionally lets a list of
    // losing moves still yield its least bad one, and the strict comparison keeps the first of
    // equals.
    if (i == 1 || gain * side > best_gain * side) {
      best_gain = gain;
      best_index = i;
    }
  }
  // The choice is stored as the ply's hint, so OrderMoves treats it like any other hint if it
  // meets it again.
  state.anv = best_index;
  // A swap with slot 1, which relies on the natural order set just before. With move 4 best of
  // five the order becomes 4 2 3 1 5, whereas a hint of 4 in OrderMoves gives 4 1 2 3 5.
  state.nsort[best_index] = 1;
  state.nsort[1] = static_cast<std::int16_t>(best_index);
}

// Prints slots 1 to `count` whatever the length of the move list, so slots past its end show what
// they last held. With the join flag no blank follows the eighth entry: 8 and 9 in those slots
// print as "89".
std::string OrderEntries(const PlyState& state, int count, bool join_eighth_and_ninth) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += std::to_string(state.nsort[i]);
    if (i < count && !(join_eighth_and_ninth && i == 8)) text += ' ';
  }
  return text;
}

}  // namespace

// Only the slots of the current move list are rewritten, and the hint `anv` keeps its value.
void ResetMoveOrder(Engine& engine, int ply) {
  PlyState& state = engine.state().plies[ply];
  const int count = engine.tables().kvs(ply);
  for (int i = 1; i <= count; ++i) state.nsort[i] = static_cast<std::int16_t>(i);
}

void OrderMoves(Engine& engine, int ply) {
  WorkerTables& tables = engine.tables();
  PlyState& state = engine.state().plies[ply];
  const int count = tables.kvs(ply);
  // A single move needs no ordering, so the hint is neither checked nor changed here.
  if (count == 1) {
    state.nsort[1] = 1;
    return;
  }
  // A hint that is not a move of this list (it came from elsewhere) is no hint.
  int hint = state.anv;
  // The stored hint is cleared too, not just the local copy, so later readers of `anv` don't meet
  // an index outside the list.
  if (hint > count || hint < 0) hint = state.anv = 0;
  if (hint >= 2) {
    state.nsort[1] = static_cast<std::int16_t>(hint);
    // The other moves close up behind the hint: hint 3 of four moves gives 3 1 2 4.
    int position = 2;
    for (int i = 1; i <= count; ++i)
      if (i != hint) state.nsort[position++] = static_cast<std::int16_t>(i);
    return;
  }
  ResetMoveOrder(engine, ply);
  // Hint 1 already matches the natural order, so only a missing hint leads to the stage weights.
  // The root is excluded: its hint is never set from the weights here.
  if (hint == 0 && tables.count(ply).capture_count == 0 && count > 1 && ply > 1) PromoteBestQuietMove(engine, ply);
}

// Tests only the lower bound of the first slot; CheckRootMoveOrder tests the upper one. A sound
// order costs a single comparison, and everything after it runs only on failure.
bool CheckInnerMoveOrder(Engine& engine, int ply) {
  SearchState& search = engine.state();
  const PlyState& state = search.plies[ply];
  if (state.nsort[1] >= 1) return false;
  const WorkerTables& tables = engine.tables();
  engine.protocol().WriteLine(
      " ERROR XN004_31 nvar=" + std::to_string(state.nsort[1]) + " yr=" + std::to_string(ply) +
      " c[yr]=" + std::to_string(tables.colxod[ply]) + " kvs=" + std::to_string(tables.kvs(ply)) +
      " num_processor=" + std::to_string(tables.num_processor) + " kxod=" + std::to_string(tables.kxod) +
      " is_calc_end16=" + std::to_string(engine.endgames().CalculatingEnd16() ? 1 : 0) +
      "   anv[1]=" + std::to_string(search.plies[1].anv));
  engine.protocol().WriteLine(" nsort 1-8=" + OrderEntries(state, 8, false));
  engine.RequestStop();
  WaitPumpingEvents(engine, kBrokenOrderWaitMs);
  DumpPosition(engine, ply);
  // Set only by this guard; the root check stops the search without marking an internal error.
  search.internal_error = true;
  return true;
}

bool CheckRootMoveOrder(Engine& engine, std::string_view tag) {
  SearchState& search = engine.state();
  PlyState& root = search.plies[1];
  const WorkerTables& tables = engine.tables();
  if (root.nsort[1] <= tables.kvs(1)) return false;
  engine.protocol().WriteLine(" ERROR XN004_" + std::string(tag) + " nvar=" + std::to_string(root.nsort[1]) +
                              " yr=1 kvs=" + std::to_string(tables.kvs(1)) +
                              " num_processor=" + std::to_string(tables.num_processor) +
                              " kxod=" + std::to_string(tables.kxod) + " anv=" + std::to_string(root.anv));
  engine.protocol().WriteLine(" nsort 1-8=" + OrderEntries(root, 12, true) + " anv[1]=" + std::to_string(root.anv) +
                              " pred_deep_anv=" + std::to_string(engine.last_best_index));
  // The two lines above are written for every tag. For "03" the natural order then replaces the
  // broken one and no stop is raised, but the caller still gets true.
  if (tag == "03") {
    ResetMoveOrder(engine, 1);
    return true;
  }
  DumpPosition(engine, 1);
  engine.RequestStop();
  WaitPumpingEvents(engine, kBrokenOrderWaitMs);
  return true;
}

}  // namespace velmora

