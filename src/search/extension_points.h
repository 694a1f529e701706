// What the engine asks of the subsystems built around it: the position
// database, the endgame databases, the game record and the display.
// Every interface answers "nothing" (or keeps a neutral default) until the
// program installs a real one on its Engine, so the engine plays on its
// own; later modules plug in here without touching the search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/move_execution.h"
#include "rules/position.h"
#include "rules/worker_tables.h"

namespace velmora {

class Engine;

// ---------------------------------------------------------------------------
// Position database: opening book and learned results.

// One stored answer for a position. A depth of 100 marks an opening-book
// move, 99 a solved position; below that it is the search depth the value
// is worth. from = to = 0 means no move.
struct BookAnswer {
  bool found = false;
  int from = 0;
  int to = 0;
  int value = 0;     // absolute, positive good for White
  int depth = 0;
  int version = 0;
  std::string note;  // the opening's name for a book move
  // With few pieces on the board an entry the database accepts as final
  // ends the decision at once, without search.
  bool final = false;
};

// A result the move decision learned, to be stored for the position
// before the move.
struct LearnedResult {
  Position position;
  int side = kWhite;
  int depth = 0;
  int from = 0;
  int to = 0;
  int value = 0;  // absolute
};

class PositionBook {
 public:
  virtual ~PositionBook() = default;
  // The stored move for the position at `ply` of the engine's tables (its
  // move list generated), worth at least `minimum_depth`. The book reads
  // its switches from the engine's settings and answers nothing when off.
  virtual BookAnswer Lookup(Engine& engine, int ply, int side, int minimum_depth) {
    (void)engine, (void)ply, (void)side, (void)minimum_depth;
    return {};
  }
  // Called after a decided move while "Selfteaching" is on.
  virtual void Learn(Engine& engine, const LearnedResult& result) { (void)engine, (void)result; }
};

// ---------------------------------------------------------------------------
// Probes the search makes at its inner nodes (endgame databases, and the
// position database during the database-building analysis).

struct NodeProbeAnswer {
  bool found = false;
  int value = 0;       // absolute
  int best_index = 0;  // successor index in the ply's move list, 0 none
};

class SearchDatabaseProbe {
 public:
  virtual ~SearchDatabaseProbe() = default;
  // Prepares what the probes of this node may look at. Returns the piece
  // count it recorded for the ply (0 when none); move ordering takes the
  // game stage from it.
  virtual int PreparePermissions(Engine& engine, int ply, int side) {
    (void)engine, (void)ply, (void)side;
    return 0;
  }
  // The database value of the position at `ply` with its moves generated.
  virtual NodeProbeAnswer Probe(Engine& engine, int ply, int side, int depth) {
    (void)engine, (void)ply, (void)side, (void)depth;
    return {};
  }
};

// ---------------------------------------------------------------------------
// Endgame databases, as the move decision and the root search see them.

struct EndgameAnswer {
  bool found = false;
  int value = 0;  // absolute: +-29200 a win, 0 a draw, larger a faster win
  int from = 0;   // 0: no move
  int to = 0;
};

class EndgameDatabases {
 public:
  virtual ~EndgameDatabases() = default;
  // Inside the 8-piece scope (and the databases switched on).
  virtual bool InScope8(const WorkerTables& tables, int ply) const { (void)tables, (void)ply; return false; }
  // Inside the scope of the large-material database.
  virtual bool InScope16(const WorkerTables& tables, int ply) const { (void)tables, (void)ply; return false; }
  // The 8-piece probe asked for a move, at `ply` with its moves generated.
  virtual EndgameAnswer ProbeWithMove(Engine& engine, int ply, int side) {
    (void)engine, (void)ply, (void)side;
    return {};
  }
  // The endgame move choice for a database value of -1, 0 or +1 (absolute).
  virtual EndgameAnswer ChooseMove(Engine& engine, int ply, int side, int database_value) {
    (void)engine, (void)ply, (void)side, (void)database_value;
    return {};
  }
  // The database value of the position at `ply` (its moves generated):
  // the 8-piece probe inside its scope, else the large-material database.
  // The forecast follows the moves that keep this value.
  virtual EndgameAnswer ProbeValue(Engine& engine, int ply, int side) {
    (void)engine, (void)ply, (void)side;
    return {};
  }
  // True while the 16-piece endgame calculation runs: the search then
  // neither compresses forced moves nor prunes.
  virtual bool CalculatingEnd16() const { return false; }
  // The counters a long analysis writes after every iteration, closing its
  // protocol line: counts separated by ";", shares in "[" ... "%]" with "|"
  // between. Empty while no database is open.
  virtual std::string IterationStatistics() const { return {}; }
  // The first statistics line written at shut-down (the database counters).
  virtual std::string StatisticsLine() const {
    return " kol_povt_block_8=0 kol_povt_block_16=0 kol_poisk_end8=0 kol_poisk_end16=0";
  }
};

// ---------------------------------------------------------------------------
// The game record, as far as the engine needs it.

class GameRecordPort {
 public:
  virtual ~GameRecordPort() = default;
  // The positions of the game so far, for the repetition test; nullptr
  // while there is no game.
  virtual GameHistory* History() { return nullptr; }
  // The engine's evaluation after one of its moves (the evaluation history).
  virtual void AppendEvaluation(int value) { (void)value; }
  // The number of the full move the side to move plays next.
  virtual int FullMoveNumber() const { return 1; }
};

// ---------------------------------------------------------------------------
// Display and progress.

struct ScoreLabel;  // search/search_progress.h
struct InfoPanel;   // search/info_panel.h

// One move of a principal variation.
struct PvMove {
  int from = 0;
  int to = 0;
  bool capture = false;
};

struct ProgressReport {
  std::uint64_t nodes = 0;
  std::int64_t elapsed_ms = 0;
  std::uint64_t nodes_per_second = 0;
  int depth = 0;            // the iteration running
  int root_move_index = 0;  // the root move under search (successor index)
  int root_move_count = 0;
};

struct IterationReport {
  int depth = 0;
  int seldepth = 0;
  int value = 0;  // absolute
  std::uint64_t nodes = 0;
  std::int64_t elapsed_ms = 0;
  int best_index = 0;
  int from = 0;
  int to = 0;
  std::vector<PvMove> pv;
};

class SearchDisplay {
 public:
  virtual ~SearchDisplay() = default;
  // Called from inside the search a few dozen times a second: the place to
  // let the window process its events (a Stop click raises the stop flag).
  // It runs on the search's thread and must return quickly.
  virtual void OnProgress(const ProgressReport& report) { (void)report; }
  // The short score text near the board changed.
  virtual void OnScore(const ScoreLabel& label) { (void)label; }
  // The search is working: show the busy cursor. The front end restores
  // its own cursor when the decision returns.
  virtual void OnBusy() {}
  // The root move under search changed; its text in the user's notation.
  virtual void OnCurrentMove(const std::string& move_text) { (void)move_text; }
  // The information panel's content, a few times a second and after
  // every iteration.
  virtual void OnInfoPanel(const InfoPanel& panel) { (void)panel; }
  // One iteration of the deepening has finished.
  virtual void OnIteration(const IterationReport& report) { (void)report; }
  // The transposition table's fill gauge.
  virtual void OnTableFill(std::uint64_t used, std::uint64_t capacity) { (void)used, (void)capacity; }
};

}  // namespace velmora
