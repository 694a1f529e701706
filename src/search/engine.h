// The engine context: everything one engine owns and its search reads.
// The per-ply tables, the transposition table, the evaluation, the search
// state, the settings, the stop flag and the modules installed on it. No
// state lives outside it, so two engines can play in one process.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "records/notation.h"
#include "rules/worker_tables.h"
#include "search/evaluation.h"
#include "search/extension_points.h"
#include "search/score.h"
#include "search/search_state.h"
#include "search/transposition_table.h"
#include "shell/interface_texts.h"
#include "shell/protocol_sink.h"

namespace velmora {

// The playing levels of the menu. Medium plays as Hard (only the window
// caption differs); Easy switches the transposition table off and does
// not search beyond depth 11.
enum class Level { Easy, Medium, Hard };
inline constexpr int kEasyMaxDepth = 11;

// The five evaluations of the main menu.
enum class EvaluationChoice { Original, Previous, Old, New, Variational };

// The user's database switches. The engine owns them; the database
// modules read them on every call, and the endgame move choice turns them
// off for its own searches.
struct DatabaseSwitches {
  bool search_in_db = false;      // "Search in BD"
  bool adv_search_in_db = false;  // "Adv.search in BD"
  bool selfteaching = false;      // "Selfteaching"
  bool opening_books = false;     // the opening book
  bool endgames_db = true;        // "endgames DB"
};

// How the search's reports read: move texts in the user's notation, texts
// in the interface language, the information panel seen from one side and
// with or without its details.
struct ReportSettings {
  Notation notation = kDefaultNotation;
  Language language = Language::English;
  int panel_side = kWhite;
  bool panel_details = false;
};

struct EngineSettings {
  DatabaseSwitches databases;
  ReportSettings report;
  // The analysis setting: 1..14 searches exactly that depth, above 15 the
  // depths 2..12; 0 is normal play.
  int analysis_depth = 0;
  // The database-building analysis runs: shallow database probes in the
  // search and learning at any depth.
  bool database_building = false;
};

// The two time extensions of a game, each used at most once per game.
struct TimeExtensions {
  bool doubling_available = true;
  bool tripling_available = true;
};

struct EngineOptions {
  // Memory for the transposition table. The program sizes it from the
  // free memory when it opens the endgame databases.
  std::uint64_t table_bytes = 64ull << 20;
};

class Engine {
 public:
  explicit Engine(ProtocolSink& protocol, EngineOptions options = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  WorkerTables& tables() { return *tables_; }
  const WorkerTables& tables() const { return *tables_; }
  TranspositionTable& table() { return table_; }
  Evaluator& evaluator() { return evaluator_; }
  const Evaluator& evaluator() const { return evaluator_; }
  SearchState& state() { return *state_; }
  EngineSettings& settings() { return settings_; }
  const EngineSettings& settings() const { return settings_; }
  ProtocolSink& protocol() { return protocol_; }
  // Whether the table could be allocated; the message says why not.
  const TableAllocation& table_allocation() const { return table_allocation_; }

  Variant variant() const { return evaluator_.variant(); }
  bool giveaway() const { return variant() == Variant::GiveAway; }
  // Changing the variant rebuilds the weight tables and clears the table.
  void SetVariant(Variant variant);
  Level level() const { return level_; }
  void SetLevel(Level level);
  // A choice from the evaluation menu: rebuilds the tables and logs it.
  void ChooseEvaluation(EvaluationChoice choice);
  // Reads the pattern file of the variant from the program folder.
  void LoadPatterns(const std::filesystem::path& folder);

  // The stop flag: read at every node; may be raised from any thread.
  void RequestStop() { stop_.store(true, std::memory_order_relaxed); }
  void ClearStop() { stop_.store(false, std::memory_order_relaxed); }
  bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }

  // A new game: clears the table and the game's score, and allows the
  // time extensions again.
  void NewGame();
  // Frees every table slot and zeroes its counters; the next root search
  // sets the table's ply limit again.
  void ClearTable();

  // The game's last score (`ocen`) and the best root move of the last
  // iteration, which the next search tries first.
  int last_score = 0;
  int last_best_index = 0;
  // The move the decision shows as its best so far (from, to).
  int shown_from = 0;
  int shown_to = 0;
  TimeExtensions extensions;
  // Nodes of all decisions since the table was last cleared.
  std::uint64_t total_nodes = 0;

  // The modules installed on the engine; nullptr restores the do-nothing one.
  void SetPositionBook(PositionBook* book) { book_ = book ? book : &no_book_; }
  void SetSearchProbe(SearchDatabaseProbe* probe) { probe_ = probe ? probe : &no_probe_; }
  void SetEndgameDatabases(EndgameDatabases* endgames) { endgames_ = endgames ? endgames : &no_endgames_; }
  void SetGameRecord(GameRecordPort* record) { record_ = record ? record : &no_record_; }
  void SetDisplay(SearchDisplay* display) { display_ = display ? display : &no_display_; }
  PositionBook& book() { return *book_; }
  SearchDatabaseProbe& probe() { return *probe_; }
  EndgameDatabases& endgames() { return *endgames_; }
  GameRecordPort& record() { return *record_; }
  SearchDisplay& display() { return *display_; }

  // The statistics lines written at shut-down.
  void WriteStatistics();

 private:
  ProtocolSink& protocol_;
  std::unique_ptr<WorkerTables> tables_;
  std::unique_ptr<SearchState> state_;
  TranspositionTable table_;
  TableAllocation table_allocation_;
  Evaluator evaluator_;
  EngineSettings settings_;
  Level level_ = Level::Hard;
  std::atomic<bool> stop_{false};

  PositionBook no_book_;
  SearchDatabaseProbe no_probe_;
  EndgameDatabases no_endgames_;
  GameRecordPort no_record_;
  SearchDisplay no_display_;
  PositionBook* book_ = &no_book_;
  SearchDatabaseProbe* probe_ = &no_probe_;
  EndgameDatabases* endgames_ = &no_endgames_;
  GameRecordPort* record_ = &no_record_;
  SearchDisplay* display_ = &no_display_;
};

}  // namespace velmora
