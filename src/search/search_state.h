// What the search keeps per ply and per search context beside the
// WorkerTables: move orders, move hints, best values, the depth limit and
// the pruning probes under way, the root's per-move values, and the
// clock and counters of the current decision.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "rules/worker_tables.h"

namespace velmora {

struct PlyState {
  int anv = 0;                // move hint for this ply (successor index), 0 none
  int best_value = 0;         // the value this ply returned last
  int current = 0;            // position in nsort of the move under search
  int compression = 0;        // 2 when two forced moves were compressed here
  int compression_sum = 0;    // compression counts of plies 1..this one on the current path
  int recorded_pieces = 0;    // piece count recorded by the database probes, 0 none
  std::array<std::int16_t, kMaxSuccessors + 1> nsort{};  // move order, positions 1..kvs
};

// The values of the root moves of the running iteration, by successor index.
struct RootMoveValues {
  std::array<int, kMaxSuccessors + 1> value{};
  std::array<bool, kMaxSuccessors + 1> complete{};  // searched to the end, not cut by a stop
  std::array<int, kMaxSuccessors + 1> aux{};        // the tie-break among database wins
  int first_index = 0;                              // the root move searched first
};

struct DecisionClock {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  // -1: no time limit (fixed-depth analysis).
  std::int64_t budget_ms = -1;
  // With a game clock, the side's remaining time; -1 for a fixed time a
  // move, where the budget is all there is and nothing is lost by using it.
  std::int64_t clock_remaining_ms = -1;
  // The running iteration has put another root move first: it may take a
  // little more than its share of the clock to confirm or refute it.
  bool new_best_move = false;

  std::int64_t ElapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  }
  bool limited() const { return budget_ms >= 0; }
  bool clock_mode() const { return clock_remaining_ms >= 0; }
};

struct SearchState {
  std::array<PlyState, kListPlies> plies{};

  int limit = 0;            // nodes at plies above this are leaves
  int table_ply_limit = 0;  // the transposition table serves plies up to this
  int iteration_depth = 0;
  bool in_probcut = false;
  bool in_multicut = false;
  bool database_probe_running = false;
  int margin = 150;         // the ProbCut margin of the iteration
  int pruning_score = 0;    // the game's score as the pruning parameters read it
  int game_side = 1;        // the side to move at the root of the game
  int seldepth = 0;
  int smallest_leaf_ply = 200;
  std::uint64_t multicut_attempts = 0;
  std::uint64_t multicut_failures = 0;
  RootMoveValues root;

  // Progress display and time control.
  DecisionClock clock;
  bool analysis = false;              // no time control at all
  std::uint64_t display_period = 1000;
  std::uint64_t last_display_nodes = 0;
  // The window must not wait long for its events, however slowly the nodes
  // come: the clock is read every few dozen nodes to see whether a display
  // is due by time.
  std::chrono::steady_clock::time_point last_display = std::chrono::steady_clock::now();
  int nodes_since_clock_read = 0;
  int progress_calls = 0;
  std::chrono::steady_clock::time_point last_speed_check = std::chrono::steady_clock::now();
  std::uint64_t last_speed_nodes = 0;
  std::uint64_t nodes_per_second = 0;
  std::uint64_t timeouts = 0;
  bool timed_out = false;
  std::chrono::steady_clock::time_point last_panel_refresh = std::chrono::steady_clock::now();
  int shown_root_move = 0;      // successor index at ply 1 shown as the current move, 0 none
  std::string shown_score_text;  // what the score label near the board shows
  // Set by the endgame move choice while its own root searches run: they
  // get a short time limit of their own.
  bool endgame_choice_mark = false;
  // An internal inconsistency stopped the search; the program shuts down.
  bool internal_error = false;
};

}  // namespace velmora
