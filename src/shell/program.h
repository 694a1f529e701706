// The program between start and exit: everything it keeps for the whole
// run (protocol and folder lock, settings, engine storage, endgame and
// position databases, games database, the game session) in one object,
// with the start-up and shut-down sequences that open and close it.
//
// How a front end uses it:
//
//   ProgramOptions options;
//   options.arguments = {argv + 1, argv + argc};   // "/s" "/r" "/c" "/deb" "/fly"
//   options.folder = program_folder();               // or a test's folder
//   options.screen = {screen_width, screen_height};
//   Program program(options, window_port, clock);
//   program.hooks.collect_window_settings = [&](Settings& s) { /* menus, places */ };
//   program.hooks.close_window = [&] { main_window.close(); };
//   program.session().hooks.terminate_process = [&] { application.exit(1); };
//
//   // First show of the main window:
//   const StartupReport& report = StartUp(program);
//   // report.folder_ok false: nothing was opened; start the timers anyway,
//   // the first ControllerTick shows "ERROR 3314 ..." through the window
//   // port and calls terminate_process. Else apply program.settings()
//   // (menu check marks, options, the "Screen" places), load the move
//   // sound report.move_sound when report.sound_available, and start the
//   // timers (ControllerTick etc. on program.session()).
//
//   // Close box: if (RequestClose(program)) accept the close, else ignore
//   // it: the engine is thinking, and the next controller tick shuts down
//   // and calls hooks.close_window. Menu Exit: ShutDown(program); the
//   // window then closes through hooks.close_window, at once or, while the
//   // engine thinks, from the tick after the search has returned.
//   // SIGTERM/SIGINT: a TerminationSignals object (termination_signals.h)
//   // watched by a socket notifier; when Take() says one came:
//   // RequestClose(program, ShutdownOptions{.ask_questions = false}) and
//   // quit the event loop when it returns true (else hooks.close_window
//   // follows). Stop the timers once program.shut_down() is true.
//   // After start-up with report.out_of_memory the program has already
//   // shut down (the message was shown) and hooks.close_window was called.
//
// Shut-down runs once, whichever path comes first; the give-away toggle
// and the controller tick reach it through the session's shutdown hook.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/game_session.h"
#include "control/millisecond_clock.h"
#include "endgame/engine_link.h"
#include "endgame/open_end_db.h"
#include "gamesdb/games_db.h"
#include "positiondb/engine_book.h"
#include "positiondb/position_database.h"
#include "shell/command_line.h"
#include "shell/protocol_log.h"
#include "shell/settings.h"
#include "shell/window_port.h"

namespace velmora {

struct ProgramOptions {
  // The command line without the program's name.
  std::vector<std::string> arguments;
  // Where the settings, protocol, sound and databases lie (program_folder()).
  std::filesystem::path folder;
  // The screen the stored window places are checked against.
  ScreenSize screen;
  // The machine's memory in MiB for sizing the caches and the
  // transposition table; below 0 it is read from the system.
  long long physical_memory_mib = -1;
  // An upper bound on the transposition table's entries (0: none), for
  // tests and small machines that must not take what the sizing offers.
  std::uint64_t most_table_entries = 0;
  // Seed of the game's random choices (0: from the system).
  std::uint32_t random_seed = 0;
};

// What start-up found, for the window and the About box.
struct StartupReport {
  bool started = false;    // the sequence ran (once)
  bool folder_ok = false;  // the folder is ours: false means error 3314
  // The machine cannot hold the databases' tables: the message was shown
  // and the program has been shut down.
  bool out_of_memory = false;
  std::filesystem::path move_sound;  // "velm1.wav" in the program folder
  bool sound_available = false;      // the file is there (else Sound is disabled)
  bool position_db_usable = false;   // enables "Search in BD", "Adv.search in BD"
  bool database_update_available = false;  // enables "&DataBase Update"
  bool flying_folder = false;        // the folder "flying" exists
  bool endgame_databases_found = false;  // an 8-piece or "16" file is open
  std::string engine_name;           // the engine-name label: "VELMORA " or "VELMORA fly"
  std::string operating_system;      // for the About box
  int processors = 1;
};

struct ShutdownOptions {
  // False for a session logout or Ctrl+C: nothing is asked, every
  // question takes the answer that loses nothing.
  bool ask_questions = true;
};

// Calls the program makes on the window around it.
struct ProgramHooks {
  // Puts the window's own state into the settings written at exit: menu
  // items the game does not keep, the view switches, the window places
  // ("Screen" section), the board size. Called once, at shut-down.
  std::function<void(Settings&)> collect_window_settings;
  // Closes the main window when shut-down did not start from its close box.
  std::function<void()> close_window;
};

class Program {
 public:
  Program(ProgramOptions options, WindowPort& window, const MillisecondClock& clock);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  const ProgramOptions& options() const { return options_; }
  const std::filesystem::path& folder() const { return options_.folder; }
  const CommandLineSwitches& switches() const { return switches_; }
  WindowPort& window() { return window_; }
  ProtocolLog& protocol() { return protocol_; }
  SettingsFiles& settings_files() { return settings_files_; }
  GameSession& session() { return *session_; }
  Engine& engine() { return session_->engine(); }
  // Open after a start-up that got the folder; nullptr before and after.
  PositionDatabase* position_db() { return position_db_.get(); }
  EndgameFiles* endgame_files() { return endgames_.databases.get(); }
  // The endgame files of the folder that start-up could not use.
  const std::vector<UnusableEndgameFile>& unusable_endgame_files() const { return endgames_.unusable; }
  GamesDb& games_db() { return games_db_; }
  // The file the games database was last read from or saved to; empty
  // when it has none (the save dialog then proposes nothing).
  std::filesystem::path games_db_file;

  // Every menu item, option and window place as start-up left them: the
  // settings files after both passes, with the game's own state. The
  // window applies them once start-up has ended.
  const Settings& settings() const { return settings_; }
  // The settings to write: the window's state (`window_state`, from
  // settings() as the user changed it) with the game's own values over it
  // (the session's play settings, mode, level, time control, statistics,
  // database switches, and the language of session().texts).
  Settings SettingsToWrite(const Settings& window_state) const;

  const StartupReport& startup_report() const { return report_; }
  bool shut_down() const { return shut_down_; }

  ProgramHooks hooks;

 private:
  // The steps of start-up and shut-down (program_steps.h).
  friend struct ProgramSteps;

  ProgramOptions options_;
  WindowPort& window_;
  const MillisecondClock& clock_;
  CommandLineSwitches switches_;
  ProtocolLog protocol_;
  SettingsFiles settings_files_;
  Settings settings_;
  std::unique_ptr<GameSession> session_;
  EndgameOpening endgames_;
  std::unique_ptr<EndgameEngineLink> endgame_link_;
  std::unique_ptr<PositionDatabase> position_db_;
  std::unique_ptr<PositionDbBook> book_;
  GamesDb games_db_;
  StartupReport report_;
  bool settings_read_ = false;  // a settings pass has run: saving keeps the user's values
  bool shut_down_ = false;
  // A close asked for while the engine thought, carried out by the tick.
  std::optional<ShutdownOptions> pending_close_;
};

// The start-up sequence, once (a second call returns the first report).
// Reports through the window port (captions, progress) and the protocol.
const StartupReport& StartUp(Program& program);
// The transposition table entries of a size the user chose in MiB, given
// the memory the program allows itself (MiB, 0 when unknown).
std::int64_t table_entries_for_chosen_size(int chosen_mb, long long allowed_mib);

// Opens the endgame files of the program folder again, after new ones
// were computed while the program ran, and puts them in the engine; the
// caches and the transposition table keep the sizes of the start. Only
// between searches: false (nothing changed) while the engine is busy, or
// before start-up and after shut-down.
bool ReopenEndgameDatabases(Program& program);

// The shut-down sequence: settings saved, search stopped, statistics
// logged, the games database offered for saving, databases closed, the
// protocol kept in "protocol.all". Runs once; later calls do nothing. In a
// folder that was not ours nothing is written.
void ShutDown(Program& program, const ShutdownOptions& options = {});

// The main window's close box (and the signals): stops the search. True
// when the program has shut down and the window may close; false while
// the engine is still thinking, in which case the controller tick runs
// the shut-down once the search has returned and calls hooks.close_window.
bool RequestClose(Program& program, const ShutdownOptions& options = {});

}  // namespace velmora
