// The shut-down sequence: settings saved, search stopped, statistics
// logged, the games database offered for saving, databases closed and the
// protocol kept. Once, whichever path reaches it first.
#include <string>

#include "gamesdb/save_as_pdn.h"
#include "shell/program_steps.h"

namespace velmora {

namespace {

constexpr int kSaveGamesDbEntry = 1765;  // "Save PDN DB to disk"
// Where the games database goes when the program is ended without
// questions (a logout, Ctrl+C): beside the program, never over a file the
// user chose.
constexpr const char* kUnattendedGamesDbFile = "Velmora_games_db.pdn";

}  // namespace

bool ProgramSteps::RunShutdownWhenIdle(Program& program, const ShutdownOptions& options, bool from_close_box) {
  if (program.shut_down_) return true;
  // A quiet request (a signal) stays quiet when a later path carries it out.
  ShutdownOptions wanted = options;
  if (program.pending_close_ && !program.pending_close_->ask_questions) wanted.ask_questions = false;

  GameSession& session = program.session();
  if (EngineBusy(program)) {
    // The search (or another long step) is on the stack below this call
    // and reads the tables and files that shut-down frees: it is told to
    // stop, and the controller tick comes back once it has returned.
    program.pending_close_ = wanted;
    session.flags.close_requested = true;
    session.flags.stop_exit = true;
    session.AbandonRunningDecision();
    return false;
  }
  RunShutdown(program, wanted);
  if (!from_close_box && program.hooks.close_window) program.hooks.close_window();
  return true;
}

bool ProgramSteps::EngineBusy(const Program& program) {
  const ControllerFlags& flags = program.session_->flags;
  return flags.engine_thinking || flags.tick_busy || flags.pondering_now || flags.analysis_running ||
         flags.short_analysis_running || flags.database_busy || flags.move_execution_running;
}

void ProgramSteps::RunShutdown(Program& program, const ShutdownOptions& options) {
  program.shut_down_ = true;
  program.pending_close_.reset();
  program.session().flags.shutdown_done = true;
  // A folder that is not ours (error 3314) belongs to the instance that
  // holds it: nothing of it is written or appended to.
  const bool folder_ours = program.report_.folder_ok;
  if (folder_ours) SaveSettings(program);
  StopSearch(program);
  if (folder_ours) {
    LogStatistics(program);
    OfferGamesDbSave(program, options);
  }
  CloseDatabases(program);
  if (folder_ours) program.protocol_.CloseAndKeep();
}

// The window's menu items and places with the game's own values over them.
// Before the settings were first read there is nothing of the user's to
// keep, and writing the defaults would overwrite his files.
void ProgramSteps::SaveSettings(Program& program) {
  if (!program.settings_read_) return;
  Settings window_state = program.settings_;
  if (program.hooks.collect_window_settings) program.hooks.collect_window_settings(window_state);
  const SaveResult saved = program.settings_files_.Write(program.SettingsToWrite(window_state));
  if (!saved.ok) program.protocol_.WriteLine(" ERROR SAVE_SETTINGS " + saved.error);
}

// The ticks return at once from now on; a search still running ends at
// its next node.
void ProgramSteps::StopSearch(Program& program) {
  GameSession& session = program.session();
  session.flags.stop_exit = true;
  session.flags.clock_running = false;
  session.engine().RequestStop();
  session.engine().table().SetProgramStopping(true);
}

void ProgramSteps::LogStatistics(Program& program) { program.engine().WriteStatistics(); }

// Asked only when games were added or edited since the last save. Without
// questions the safe answer is to save, into a file of the program folder.
void ProgramSteps::OfferGamesDbSave(Program& program, const ShutdownOptions& options) {
  GamesDb& db = program.games_db_;
  if (db.changes <= 0) return;
  GameSession& session = program.session();
  if (!options.ask_questions) {
    const std::filesystem::path file = program.folder() / kUnattendedGamesDbFile;
    const SavePdnResult result =
        save_db_to_pdn_file(db, file, session.tables(), program.window_, session.texts);
    program.protocol_.WriteLine(" Save PDN DB to disk without questions file=" + file.string() +
                                " games=" + std::to_string(result.games_written) + " saved=" +
                                (result.saved ? "1" : "0"));
    return;
  }
  const std::string question = session.Text(kSaveGamesDbEntry) + "?";
  if (!program.window_.AskYesNo("Velmora", question)) return;
  save_as_pdn(db, program.games_db_file, session.tables(), program.window_, session.texts);
}

void ProgramSteps::CloseDatabases(Program& program) {
  Engine& engine = program.engine();
  // The book leaves the engine on destruction.
  program.book_.reset();
  if (program.position_db_) {
    program.position_db_->switches = PositionDbSwitches{false, false, false, false};
    program.position_db_->Close();
    program.position_db_.reset();
  }
  if (program.endgame_link_) {
    engine.SetEndgameDatabases(nullptr);
    engine.SetSearchProbe(nullptr);
    program.endgame_link_.reset();
  }
  if (program.endgames_.databases) {
    program.endgames_.databases->closing = true;
    program.endgames_.databases.reset();
  }
}

}  // namespace velmora
