// The start-up sequence: the folder and its lock, the engine's storage and
// the endgame databases, both settings passes, the position database with
// its maintenance switches, the move sound and the first game.
#include <algorithm>
#include <system_error>

#include "control/game_start.h"
#include "control/mode_switch.h"
#include "control/playing_model.h"
#include "positiondb/cleaning.h"
#include "positiondb/startup.h"
#include "shell/move_sound.h"
#include "shell/program_steps.h"
#include "shell/system_info.h"

namespace velmora {

namespace {

constexpr const char* kOldGamesFile = "Velmora_parts.vdb";
constexpr const char* kGamesFile = "Velmora_parts.vgd";
constexpr int kMemoryInitializationEntry = 1405;  // "Memory initialization..."

}  // namespace

// The user's size, at most the half of the memory the program allows
// itself: the table must leave room for everything else.
std::int64_t table_entries_for_chosen_size(int chosen_mb, long long allowed_mib) {
  constexpr std::int64_t kSlotBytes = TranspositionTable::kEntryBytes + 1;  // the entry and its used byte
  const long long mib = allowed_mib > 0 ? std::min<long long>(chosen_mb, allowed_mib / 2) : chosen_mb;
  return static_cast<std::int64_t>(mib) * (1 << 20) / kSlotBytes;
}

const StartupReport& StartUp(Program& program) { return ProgramSteps::StartUp(program); }

const StartupReport& ProgramSteps::StartUp(Program& program) {
  StartupReport& report = program.report_;
  if (report.started) return report;
  report.started = true;
  ControllerFlags& flags = program.session().flags;

  // Without the folder nothing more happens: the first controller tick
  // shows error 3314 and ends the process.
  if (!TakeFolder(program)) return report;
  PrepareFolderFiles(program);
  flags.startup_running = true;
  // The endgame files depend on the variant, so it is read before them.
  ReadGiveawayEarly(program);
  if (!OpenEndgameDatabases(program)) return report;
  ApplySettings(program, program.settings_files_.Read(program.options_.screen));
  PreparePlay(program);
  OpenPositionDatabase(program);
  PrepareMoveSound(program);
  ReadSettingsAgainAndStartGame(program);
  flags.startup_running = false;
  CleanPositionDatabase(program);
  FinishStartUp(program);
  return report;
}

// The machine's description, the interface in English until the settings
// say otherwise, and the protocol, whose lock claims the folder.
bool ProgramSteps::TakeFolder(Program& program) {
  StartupReport& report = program.report_;
  GameSession& session = program.session();
  report.operating_system = operating_system_text();
  report.processors = processor_count();
  session.texts.SetLanguage(Language::English);
  report.folder_ok = program.protocol_.Open();
  session.flags.folder_ok = report.folder_ok;
  return report.folder_ok;
}

void ProgramSteps::PrepareFolderFiles(Program& program) {
  program.window_.SetApplicationTitle("Velmora");
  // The games of older versions are kept under their new name; a file
  // already of that name is never replaced.
  std::error_code error;
  const std::filesystem::path old_games = program.folder() / kOldGamesFile;
  const std::filesystem::path games = program.folder() / kGamesFile;
  if (std::filesystem::exists(old_games, error) && !std::filesystem::exists(games, error))
    std::filesystem::rename(old_games, games, error);
}

void ProgramSteps::ReadGiveawayEarly(Program& program) {
  const bool giveaway = program.settings_files_.ReadGiveaway();
  program.engine().SetVariant(giveaway ? Variant::GiveAway : Variant::Normal);
}

// Opens the files of the variant and sizes the caches and the
// transposition table from the machine's memory. False when the machine
// cannot hold them: the program has then been shut down.
bool ProgramSteps::OpenEndgameDatabases(Program& program) {
  GameSession& session = program.session();
  Engine& engine = program.engine();
  EndgameOpenOptions options;
  options.folder = program.folder();
  options.giveaway = engine.giveaway();
  options.physical_memory_mib = program.options_.physical_memory_mib;
  const std::uint64_t most_entries = program.options_.most_table_entries;
  const int chosen_mb = program.settings_files_.ReadTableSizeMb();
  options.allocate_table = [allocate = AllocateEngineTable(engine), most_entries, chosen_mb](
                               std::int64_t entries, const MemoryBudget& budget) {
    if (chosen_mb > 0) entries = table_entries_for_chosen_size(chosen_mb, budget.total_memory);
    if (most_entries > 0 && static_cast<std::uint64_t>(entries) > most_entries)
      entries = static_cast<std::int64_t>(most_entries);
    return allocate(entries, budget);
  };
  options.write_protocol_header = [&session] { WriteStartupProtocolHeader(session); };
  options.window = &program.window_;
  options.caption = "Velmora";
  options.memory_text = session.Text(kMemoryInitializationEntry);
  program.endgames_ = open_end_db(options, program.protocol_);

  StartupReport& report = program.report_;
  report.flying_folder = program.endgames_.flying_folder;
  if (program.endgames_.shut_down) {
    report.out_of_memory = true;
    if (!program.endgames_.shut_down_message.empty())
      program.window_.Inform("Velmora", program.endgames_.shut_down_message);
    session.flags.startup_running = false;
    RunShutdown(program, ShutdownOptions{.ask_questions = false});
    if (program.hooks.close_window) program.hooks.close_window();
    return false;
  }
  EndgameFiles& files = *program.endgames_.databases;
  program.endgame_link_ = std::make_unique<EndgameEngineLink>(files, engine);
  program.endgame_link_->Install();
  report.endgame_databases_found = files.base8_present() || files.database16 != nullptr;
  return true;
}

bool ReopenEndgameDatabases(Program& program) { return ProgramSteps::ReopenEndgameDatabases(program); }

bool ProgramSteps::ReopenEndgameDatabases(Program& program) {
  if (!program.report_.folder_ok || program.endgames_.databases == nullptr || program.shut_down_) return false;
  if (EngineBusy(program)) return false;
  EndgameOpenOptions options;
  options.folder = program.folder();
  options.giveaway = program.engine().giveaway();
  options.physical_memory_mib = program.options_.physical_memory_mib;
  EndgameOpening opening = open_end_db(options, program.protocol_);
  if (opening.shut_down || opening.databases == nullptr) return false;
  // The old link leaves the engine before the files it reads are closed.
  program.endgame_link_.reset();
  program.endgames_ = std::move(opening);
  EndgameFiles& files = *program.endgames_.databases;
  program.endgame_link_ = std::make_unique<EndgameEngineLink>(files, program.engine());
  program.endgame_link_->Install();
  program.report_.endgame_databases_found = files.base8_present() || files.database16 != nullptr;
  return true;
}

// One settings pass: the language first, then everything the game keeps.
void ProgramSteps::ApplySettings(Program& program, Settings settings) {
  GameSession& session = program.session();
  session.texts.SetLanguage(static_cast<Language>(settings.language));
  session.ApplySettings(settings);
  program.settings_ = session.current_settings();
  program.settings_read_ = true;
}

// The board waits in the set-up state until the first game starts.
void ProgramSteps::PreparePlay(Program& program) {
  GameSession& session = program.session();
  session.display.whites_begin = true;
  session.engine().ClearTable();
  RefreshModelMenus(session);
  RunSetup(session);
  program.report_.engine_name = program.switches_.fly ? "VELMORA fly" : "VELMORA ";
}

// Compaction ("/c"), creation, repair ("/r") and opening, in that order;
// the book goes onto the engine whether or not the file could be used (it
// then finds nothing).
void ProgramSteps::OpenPositionDatabase(Program& program) {
  const CommandLineSwitches& switches = program.switches_;
  program.position_db_ =
      std::make_unique<PositionDatabase>(program.folder(), program.protocol_, program.window_, program.engine().giveaway());
  const MaintenanceSwitches maintenance{.clean = false, .repair = switches.repair, .compact = switches.compact};
  program.report_.position_db_usable = open_position_db(*program.position_db_, maintenance);
  // Learning stops without anything the user would notice: he is told.
  if (program.position_db_->read_only())
    program.window_.Inform("Velmora", std::string(kWorkingDbFile) + " opened read-only (" +
                                          program.position_db_->read_only_reason() +
                                          "): lookups and the book work, learning is off");
  program.report_.database_update_available = program.position_db_->update_available;
  program.book_ = std::make_unique<PositionDbBook>(*program.position_db_, program.engine());
}

// The program's own click is put into the folder when the file is missing.
void ProgramSteps::PrepareMoveSound(Program& program) {
  StartupReport& report = program.report_;
  report.move_sound = program.folder() / kMoveSoundFileName;
  std::string error;
  report.sound_available = EnsureMoveSound(program.folder(), error);
  if (!report.sound_available) program.protocol_.WriteLine(" ERROR SOUND file=" + report.move_sound.string() + " " + error);
}

// The second pass lets the switches that need the opened databases take
// effect; a database that did not open, or a missing sound, keeps its
// items off whatever the file says.
void ProgramSteps::ReadSettingsAgainAndStartGame(Program& program) {
  Settings settings = program.settings_files_.Read(program.options_.screen);
  const StartupReport& report = program.report_;
  if (!report.position_db_usable) {
    settings.selfteaching = false;
    settings.opening_books = false;
  }
  // A file that could only be opened for reading still serves the book.
  if (program.position_db_ != nullptr && program.position_db_->read_only()) settings.selfteaching = false;
  if (!report.sound_available) settings.sound = settings.sound_on = false;
  write_back_sound_on(program.folder(), settings.sound_on);
  ApplySettings(program, settings);
  RunNewGame(program.session());
}

void ProgramSteps::CleanPositionDatabase(Program& program) {
  if (!program.switches_.clean || !program.report_.position_db_usable) return;
  clean_db(*program.position_db_);
}

void ProgramSteps::FinishStartUp(Program& program) {
  GameSession& session = program.session();
  RebuildCaption(session);
  session.engine().LoadPatterns(program.folder());
}

}  // namespace velmora
