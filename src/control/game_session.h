// The game session: one game of draughts between any two of the human at
// the board, the engine and a network peer. It owns the engine, the game
// record with its tables, the clocks and the controller's flags, and
// reaches the user only through the window port and the protocol. Nothing
// in it runs long on its own: the window's timers drive the ticks
// (controller_tick.h), menu commands and board actions set requests that
// the next tick carries out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "control/controller_flags.h"
#include "control/game_clocks.h"
#include "control/game_statistics.h"
#include "control/millisecond_clock.h"
#include "control/session_ports.h"
#include "control/time_settings.h"
#include "records/game_record.h"
#include "records/notation.h"
#include "search/engine.h"
#include "search/move_report.h"
#include "shell/interface_texts.h"
#include "shell/protocol_sink.h"
#include "shell/settings.h"
#include "shell/window_port.h"

namespace velmora {

// The user's choices the game flow reads.
struct PlaySettings {
  bool autocapture = true;
  GameModel model = GameModel::Usual;
  Notation notation = kDefaultNotation;
  bool sound = false;
  bool navigation_left_right = true;  // "l_r": Left undoes, Right repeats; else Delete and Insert
  bool rotated = true;                // the board is shown turned round
  bool forecast = true;               // the forecast label under the board
  bool hand_input = false;            // the move edit is shown
  bool full_protocol = false;         // the notation view shows the engine's variations
};

struct SessionOptions {
  std::filesystem::path folder;  // the program folder ("flying" lies in it)
  EngineOptions engine;
  // Seed of the random choices (the pondered move when nothing predicts
  // one, the random position); 0 draws one from the system.
  std::uint32_t random_seed = 0;
  // Tools and tests: every engine decision searches exactly this depth
  // instead of thinking by the clock (0: by the clock).
  int fixed_depth = 0;
};

// Enabled and visible states of the game's menu items and buttons.
struct MenuState {
  bool undo_enabled = false;
  bool undo_visible = true;
  bool repeat_enabled = false;
  bool repeat_visible = true;
  bool offer_draw_enabled = false;
  bool new_game_enabled = true;
  bool resign_enabled = true;
  bool analysis_items_enabled = true;  // the four analysis items
  bool best_lines_enabled = true;
};

// What the window shows beside the board.
struct DisplayState {
  bool setup_panel_shown = false;
  bool whites_begin = true;  // the set-up check box "whites is beginnig"
  bool board_locked = false;
  bool forecast_label_shown = true;
  std::string forecast_label;  // the assessment of the engine's last move
  std::string best_line;       // its forecast with move numbers, for the best-lines window
  bool chart_shown = false;
  bool result_panel_shown = true;
  std::string last_message;  // the last short message ("Reversed", "Incorrect position!")
};

// The state of the board input between events.
struct BoardInputState {
  // Click-click memory (board squares) and its event counter.
  int current_square = 0;
  int previous_square = 0;
  int event_counter = 0;
  bool hints_shown = false;
  bool handling_drop = false;
  bool typed_move_processing = false;
  bool free_move = false;
  // Set-up: the last square set and the piece of the selected button.
  int last_setup_square = 0;
  int selected_piece = kWhiteMan;
};

// Calls the session makes on the program around it.
struct SessionHooks {
  // The shut-down sequence of the program (settings saved, databases
  // closed); the default only marks it done and stops the engine.
  std::function<void()> shutdown_sequence;
  // Ends the process after a fatal start (error 3314).
  std::function<void()> terminate_process;
  // Reads the network peer's messages (its move) while a peer is connected.
  std::function<void()> read_peer_moves;
};

// A game or position file chosen for loading, read by the next tick.
struct PendingLoad {
  std::filesystem::path file;
  bool position = false;  // a position file rather than a game
};

class GameSession {
 public:
  GameSession(ProtocolSink& protocol, WindowPort& window, const MillisecondClock& clock, SessionOptions options = {});
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  ProtocolSink& protocol;
  WindowPort& window;
  const MillisecondClock& clock;
  const SessionOptions options;
  InterfaceTexts texts;

  Engine& engine() { return *engine_; }
  const Engine& engine() const { return *engine_; }
  WorkerTables& tables() { return *tables_; }
  const WorkerTables& tables() const { return *tables_; }
  GameRecord& record() { return *record_; }
  const GameRecord& record() const { return *record_; }

  TimeSettings time;
  GameClocks clocks;
  ControllerFlags flags;
  GameStatistics stats;
  PlaySettings play;
  MenuState menus;
  DisplayState display;
  BoardInputState input;
  SessionHooks hooks;
  // The settings as read at start; the game's own values are merged in
  // when they are written (current_settings).
  Settings settings;
  std::mt19937 random;

  // Changed by every command that makes a running decision pointless (new
  // game, set-up, mode switch, undo, draw offer, game end): a decision
  // that returns into another generation is dropped.
  std::uint64_t generation = 0;
  int games_started = 0;
  int controller_interval_ms = 420;
  // The engine's score before its last decision (`ocen` is the engine's
  // last_score), for the draw offer.
  int score_before_last = 0;
  // The engine's last best line: its second move is the human's predicted
  // reply, pondered on.
  std::vector<PvMove> last_line;
  // What was shown and logged after the engine's last decided move.
  std::optional<MoveReport> last_report;
  // The ponder search: the position after the predicted reply, and whether
  // the human played it while the search ran.
  BoardSquares ponder_position{};
  bool ponder_hit = false;
  // The evaluation the last decision handed to the record; kept until its
  // move is really played (a ponder search may be dropped).
  std::optional<int> pending_evaluation;
  // The file the load request reads.
  PendingLoad pending_load;
  // The file the game on the board was read from; empty for a game begun
  // here, pasted, or one of a collection imported into the games database.
  std::filesystem::path game_file;

  // --- The parts installed around the session -------------------------------
  // The views that follow the session; each is told of every change.
  void AddObserver(SessionObserver& observer);
  void RemoveObserver(SessionObserver& observer);
  void Notify(SessionChange change);
  void SetHalfMoveObserver(HalfMoveObserver* observer);
  HalfMoveObserver& half_move_observer() { return *observer_; }
  void SetGameFileLoader(GameFileLoader* loader) { loader_ = loader ? loader : &no_loader_; }
  GameFileLoader& game_file_loader() { return *loader_; }
  void SetGameArchive(GameArchive* archive) { archive_ = archive ? archive : &no_archive_; }
  GameArchive& game_archive() { return *archive_; }
  // A display of the search beside the session's own (which lets the
  // window process its events while the engine thinks).
  void SetSearchDisplay(SearchDisplay* display);

  // --- Shared helpers -------------------------------------------------------
  Position& board() { return tables_->position(kGamePly); }
  const Position& board() const { return tables_->position(kGamePly); }
  int side_to_move() const { return record_->colxod; }
  bool engine_plays(int side) const { return !human_plays(flags.mode, side); }
  bool tournament() const { return play.model == GameModel::Tournament; }
  // Hands the move to `side`: the record, the tables and the clock flag.
  void SetSideToMove(int side);
  // Generates the legal moves of the side to move (record form) at the
  // game's ply, as every input handler expects them.
  int GenerateGameMoves();
  // Records move `index` of the game ply's list as the next half-move, in
  // the user's notation. False (with a protocol line) when the record
  // refused it.
  bool RecordHalfMove(int index);
  // Display squares (1 at the bottom left of the board as shown) and board
  // squares, through the board's rotation.
  int BoardSquareOf(int display_square) const;
  int DisplaySquareOf(int board_square) const { return BoardSquareOf(board_square); }
  // The interface text whose English entry is `english_entry`.
  std::string Text(int english_entry) const { return std::string(texts.Text(BaseOf(english_entry))); }
  void Log(std::string_view line) { protocol.WriteLine(line); }
  // Whether the endgame databases cover the position at `ply` of the game tables.
  bool EndgameCovers(int ply);
  // Drops a running decision: a new generation and the stop flag.
  void AbandonRunningDecision();
  // The settings as they are now, for writing.
  Settings current_settings() const { return settings_over(settings); }
  // `base` (the window's menu items and places) with the values the game
  // keeps itself put over it.
  Settings settings_over(const Settings& base) const;
  // Takes over the settings read at start-up.
  void ApplySettings(const Settings& read);

 private:
  class RecordPort;
  class SearchPump;

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<WorkerTables> tables_;
  std::unique_ptr<GameRecord> record_;
  std::unique_ptr<RecordPort> record_port_;
  std::unique_ptr<SearchPump> search_pump_;
  std::unique_ptr<HalfMoveObserver> protocol_writer_;
  HalfMoveObserver* observer_ = nullptr;
  std::vector<SessionObserver*> session_observers_;
  GameFileLoader no_loader_;
  GameFileLoader* loader_ = &no_loader_;
  GameArchive no_archive_;
  GameArchive* archive_ = &no_archive_;
};

}  // namespace velmora
