#include "shell/program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>

#include "control/controller_tick.h"
#include "control/mode_switch.h"
#include "control/playing_model.h"
#include "shell/command_line.h"
#include "support/recording_window.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::ReadFile;
using testing::RecordingWindow;
using testing::TemporaryFolder;

// Every file of a folder with its content.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  // A directory is listed in no fixed order; the map sorts by name, so two snapshots can be
  // compared directly.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadFile(entry.path());
  return files;
}

int Occurrences(const std::string& text, const std::string& fragment) {
  int count = 0;
  for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
  return count;
}

// One run of the program in a folder, with a small transposition table.
struct ProgramRun {
  RecordingWindow window;
  ManualMillisecondClock clock;
  // Works on the window and clock above, so it is declared after them and destroyed before them.
  std::unique_ptr<Program> program;
  int windows_closed = 0;
  int terminations = 0;

  explicit ProgramRun(const std::filesystem::path& folder, std::vector<std::string> arguments = {},
                      std::uint64_t most_table_entries = 1u << 15) {
    ProgramOptions options;
    options.folder = folder;
    options.arguments = std::move(arguments);
    options.screen = ScreenSize{1024, 768};
    options.physical_memory_mib = 2000;
    options.most_table_entries = most_table_entries;
    options.random_seed = 1;
    program = std::make_unique<Program>(options, window, clock);
    program->hooks.close_window = [this] { ++windows_closed; };
    program->session().hooks.terminate_process = [this] { ++terminations; };
  }
  Program& operator*() { return *program; }
  Program* operator->() { return program.get(); }
};

class ProgramTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so runs share this folder within one
  // test but not between tests.
  TemporaryFolder folder_;
  std::filesystem::path File(const char* name) const { return folder_.path() / name; }
};

TEST_F(ProgramTest, StartUpClaimsTheFolderAndShutDownKeepsSettingsAndProtocol) {
  ProgramRun run(folder_.path());
  const StartupReport& report = StartUp(*run);
  ASSERT_TRUE(report.folder_ok);
  EXPECT_FALSE(run->session().flags.startup_running);
  EXPECT_TRUE(std::filesystem::exists(File("protocol.lock")));
  EXPECT_NE(ReadFile(File("protocol.vmr")).find("Velmora Version 6.55.0.14 "), std::string::npos);
  EXPECT_TRUE(report.sound_available);
  EXPECT_TRUE(std::filesystem::exists(File("velm1.wav")));
  EXPECT_TRUE(report.position_db_usable);
  ASSERT_NE(run->position_db(), nullptr);
  EXPECT_EQ(report.engine_name, "VELMORA ");
  EXPECT_EQ(run->engine().table().capacity(), 1u << 15) << "sized at the opening, within the test's bound";
  // The caption of the level, model and time control closes the start.
  ASSERT_FALSE(run.window.captions.empty());
  EXPECT_EQ(run.window.captions.back().rfind("Velmora (6.55.0.14)  Hard.", 0), 0u) << run.window.captions.back();
  // A new game stands on the board.
  EXPECT_EQ(run->session().record().npxoda, 1);
  EXPECT_EQ(ReadFile(File("Velmora.ini")).find("Board_size"), std::string::npos) << "written at exit only";

  ShutDown(*run);
  EXPECT_NE(ReadFile(File("Velmora.ini")).find("Board_size=634"), std::string::npos);
  EXPECT_NE(ReadFile(File("Velmora_main.ini")).find("Save_on_exit=1"), std::string::npos);
  const std::string kept = ReadFile(File("protocol.all"));
  EXPECT_NE(kept.find("Velmora Version 6.55.0.14 "), std::string::npos);
  EXPECT_NE(kept.find(" kxod_total="), std::string::npos) << "the statistics lines";
  EXPECT_EQ(run->position_db(), nullptr);
  EXPECT_EQ(run.windows_closed, 1);
}

// Both runs live in one process here, so the claim on the folder has to hold between two Program
// objects as well.
TEST_F(ProgramTest, ASecondStartInTheFolderStopsWithError3314AndTouchesNothing) {
  ProgramRun first(folder_.path());
  ASSERT_TRUE(StartUp(*first).folder_ok);
  const auto before = Snapshot(folder_.path());

  // The compact and clean switches would change files if the second start got as far as its
  // maintenance work.
  ProgramRun second(folder_.path(), {"/c", "/s"});
  EXPECT_FALSE(StartUp(*second).folder_ok);
  EXPECT_EQ(second->position_db(), nullptr);
  // The first tick shows the error and ends the process.
  ControllerTick(second->session());
  ASSERT_EQ(second.window.messages.size(), 1u);
  EXPECT_NE(second.window.messages[0].find("ERROR 3314  The program cannot be run twice in the same folder"),
            std::string::npos);
  EXPECT_EQ(second.terminations, 1);
  ShutDown(*second);
  // The second program is destroyed before the snapshot, so anything its destructor wrote would
  // show up too.
  second.program.reset();
  EXPECT_EQ(Snapshot(folder_.path()), before);

  // The first instance goes on and keeps its protocol.
  first->protocol().WriteLine(" still running");
  ShutDown(*first);
  EXPECT_NE(ReadFile(File("protocol.all")).find(" still running"), std::string::npos);
}

TEST_F(ProgramTest, AFolderWithoutWritePermissionTakesTheSamePath) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  // Without write permission the folder can be entered and listed, but no file can be created in
  // it, not even the lock.
  std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  ProgramRun run(folder_.path());
  EXPECT_FALSE(StartUp(*run).folder_ok);
  ControllerTick(run->session());
  EXPECT_EQ(run.terminations, 1);
  ShutDown(*run);
  std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_all);
  EXPECT_TRUE(Snapshot(folder_.path()).empty());
}

TEST_F(ProgramTest, EveryMenuStateWrittenAtExitIsReadAtTheNextStart) {
  Settings written;
  {
    // The inner block destroys the first run before the next one starts in the same folder.
    ProgramRun run(folder_.path());
    ASSERT_TRUE(StartUp(*run).folder_ok);
    // What the user changed in the game...
    GameSession& session = run->session();
    session.flags.mode = PlayingMode::ComputerComputer;
    LevelCommand(session, Level::Medium);
    ModelCommand(session, GameModel::Tournament);
    session.play.autocapture = false;
    session.texts.SetLanguage(Language::Russian);
    session.play.rotated = false;
    session.time.game_clock_mode = false;
    session.time.time_for_move_ms = 7000;
    session.engine().settings().databases.selfteaching = true;
    session.engine().settings().databases.search_in_db = true;
    // ...and in the window.
    run->hooks.collect_window_settings = [](Settings& s) {
      s.details = false;
      s.bestlines = false;
      s.view_of_tool_bar = false;
      s.view_of_checker = 3;
      s.view_of_square = 2;
      s.moves_at_line = 4;
      s.short_notation = true;
      s.sound = true;
      s.sound_on = true;
      s.font_notation_size = 11;
      s.position_number_in_square = 2;
      s.left = 111;
      s.top = 222;
      s.board_size = 700;
      s.index_of_open_game = 3;
      s.index_of_save_game = 2;
      s.f12_x = 300;
      s.path_file = "/home/player/games";
    };
    // Repeats by hand what the exit does: the hook fills in the window's share and SettingsToWrite
    // adds the session's. This has to happen before the run is gone, as the copy is compared with
    // what the next start reads.
    Settings window_state = run->settings();
    run->hooks.collect_window_settings(window_state);
    written = run->SettingsToWrite(window_state);
    ShutDown(*run);
  }
  // These values are spelled out because the comparison of the two structs further down would also
  // pass if the changes had been lost on both sides.
  EXPECT_EQ(written.language, 2);
  EXPECT_TRUE(written.velm_vs_velm);
  EXPECT_TRUE(written.play_medium);
  EXPECT_EQ(written.model_of_game, GameModel::Tournament);
  EXPECT_FALSE(written.time_per_game);

  ProgramRun next(folder_.path());
  ASSERT_TRUE(StartUp(*next).folder_ok);
  // Compares the whole struct, so a setting that is written but not read back, or the reverse,
  // fails here once its value differs from the default.
  EXPECT_EQ(next->settings(), written);
  EXPECT_EQ(next->session().texts.language(), Language::Russian);
  EXPECT_EQ(next->session().flags.mode, PlayingMode::ComputerComputer);
  EXPECT_EQ(next->engine().level(), Level::Medium);
  EXPECT_FALSE(next->session().play.autocapture);
}

// Shutdown is reached in four ways: the session's hook, RequestClose, a direct ShutDown, and a
// tick with close_requested set. Only the first may do the work; a repeat would close the window
// again or add the protocol to protocol.all a second time.
TEST_F(ProgramTest, ShutDownRunsOnceWhicheverPathComesFirst) {
  ProgramRun run(folder_.path());
  ASSERT_TRUE(StartUp(*run).folder_ok);
  // The give-away toggle and the tick reach it through the session's hook.
  run->session().hooks.shutdown_sequence();
  EXPECT_TRUE(run->shut_down());
  EXPECT_TRUE(RequestClose(*run));
  ShutDown(*run);
  run->session().flags.close_requested = true;
  ControllerTick(run->session());
  EXPECT_EQ(Occurrences(ReadFile(File("protocol.all")), "Velmora Version 6.55.0.14 "), 1);
  EXPECT_EQ(run.windows_closed, 1);
}

TEST_F(ProgramTest, ClosingDuringALongSearchEndsItAndShutsDownOnceItHasReturned) {
  ProgramRun run(folder_.path());
  ASSERT_TRUE(StartUp(*run).folder_ok);
  GameSession& session = run->session();
  // The clock stands still: only the close can end the engine's search.
  bool asked = false;
  bool close_refused = false;
  bool shut_down_under_the_search = false;
  // The search calls this while it lets the window process events, so the close request arrives
  // with the search still on the call stack. The guard makes it act once, and only while the
  // engine is thinking.
  run.window.on_pump = [&] {
    if (asked || !session.flags.engine_thinking) return;
    asked = true;
    // A false result means the window must stay open for now; the request is remembered and ends
    // the search.
    close_refused = !RequestClose(*run);
    UndoRepeatTick(session);  // the 50 ms timer fires while the search is on the stack
    shut_down_under_the_search = run->shut_down();
  };
  RunModeSwitch(session, PlayingMode::ComputerComputer);
  // The search runs inside this tick, which returns only because the request stopped it.
  ControllerTick(session);
  ASSERT_TRUE(asked) << "the search let the window process its events";
  EXPECT_TRUE(close_refused);
  EXPECT_FALSE(shut_down_under_the_search);
  EXPECT_FALSE(session.flags.engine_thinking);
  // No protocol has been kept yet, so the shutdown is still to come.
  EXPECT_FALSE(std::filesystem::exists(File("protocol.all")));

  // With no search on the stack any more, this tick carries out the postponed shutdown.
  ControllerTick(session);
  EXPECT_TRUE(run->shut_down());
  EXPECT_TRUE(std::filesystem::exists(File("protocol.all")));
  EXPECT_NE(ReadFile(File("Velmora.ini")).find("Velm_vs_Velm=1"), std::string::npos);
  EXPECT_EQ(run.windows_closed, 1) << "the close box was refused, so the program closes the window";
}

TEST_F(ProgramTest, TheGiveawayToggleEndsTheRunAndTheNextStartPlaysGiveaway) {
  {
    ProgramRun run(folder_.path());
    ASSERT_TRUE(StartUp(*run).folder_ok);
    EXPECT_FALSE(run->engine().giveaway());
    // The toggle shuts the program down by itself; the test never calls ShutDown. The new variant
    // takes effect through the settings read by the next start.
    GiveawayToggle(run->session());
    EXPECT_TRUE(run->shut_down());
    EXPECT_EQ(run.windows_closed, 1);
  }
  ProgramRun next(folder_.path());
  ASSERT_TRUE(StartUp(*next).folder_ok);
  EXPECT_TRUE(next->engine().giveaway());
  EXPECT_TRUE(next->settings().giveaway);
  EXPECT_NE(ReadFile(File("protocol.vmr")).find("Velmora-Giveaway Version 6.55.0.14 "), std::string::npos);
}

TEST_F(ProgramTest, TheTableSizeChosenInTheSettingsIsUsedAtStartAndKept) {
  constexpr std::uint64_t kNoBound = 0;
  const std::uint64_t one_mb_entries = (1u << 20) / (TranspositionTable::kEntryBytes + 1);
  {
    std::ofstream(File("Velmora.ini")) << "[Options]\nTable_size_MB=1\n";
    ProgramRun run(folder_.path(), {}, kNoBound);
    ASSERT_TRUE(StartUp(*run).folder_ok);
    EXPECT_EQ(run->engine().table().capacity(), one_mb_entries);
    ShutDown(*run);
    EXPECT_NE(ReadFile(File("Velmora.ini")).find("Table_size_MB=1\n"), std::string::npos);
  }
  // A negative size is the automatic one, which the test bounds.
  std::ofstream(File("Velmora.ini")) << "[Options]\nTable_size_MB=-3\n";
  ProgramRun run(folder_.path());
  ASSERT_TRUE(StartUp(*run).folder_ok);
  EXPECT_EQ(run->engine().table().capacity(), 1u << 15);
  EXPECT_EQ(run->settings().table_size_mb, 0);
  // A size beyond the memory the program allows itself takes half of that memory.
  EXPECT_EQ(table_entries_for_chosen_size(1 << 20, 1000), std::int64_t{500} * (1 << 20) / 19);
  EXPECT_EQ(table_entries_for_chosen_size(64, 1000), static_cast<std::int64_t>(64) * (1 << 20) / 19);
}

class GamesDbAtExitTest : public ProgramTest {
 protected:
  // Makes room for one game, appends it and marks the database as changed, which is what the exit
  // looks at. A failed ASSERT leaves only this helper, not the test that called it.
  void ChangeGamesDb(Program& program) {
    GamesDb& db = program.games_db();
    RecordingProtocol ignored;
    ASSERT_TRUE(db.size_for_import(1, ignored).ok);
    GameEntry game;
    game.white = "Ann";
    game.black = "Bob";
    ASSERT_TRUE(db.append_game(game));
    db.changes = 1;
  }
};

TEST_F(GamesDbAtExitTest, IsOfferedForSavingWhenChanged) {
  ProgramRun run(folder_.path());
  ASSERT_TRUE(StartUp(*run).folder_ok);
  ChangeGamesDb(*run);
  // The answer is No, so the question must not be followed by a request for a file name.
  run.window.yes_no_answers = {false};
  ShutDown(*run);
  ASSERT_EQ(run.window.questions.size(), 1u);
  EXPECT_EQ(run.window.questions[0], "Velmora: Save PDN DB to disk?");
  EXPECT_TRUE(run.window.file_requests.empty()) << "No saves nothing";
}

TEST_F(GamesDbAtExitTest, IsSavedWithoutQuestionsWhenASignalEndsTheProgram) {
  ProgramRun run(folder_.path());
  ASSERT_TRUE(StartUp(*run).folder_ok);
  ChangeGamesDb(*run);
  // With questions turned off the changed database is written straight to Velmora_games_db.pdn,
  // without a file dialog either.
  EXPECT_TRUE(RequestClose(*run, ShutdownOptions{.ask_questions = false}));
  EXPECT_TRUE(run.window.questions.empty());
  EXPECT_TRUE(run.window.file_requests.empty());
  EXPECT_NE(ReadFile(File("Velmora_games_db.pdn")).find("[White \"Ann\"]"), std::string::npos);
  // RequestClose returned true, which lets the window go on closing, so the hook is not needed. It
  // is called where the close was refused earlier.
  EXPECT_EQ(run.windows_closed, 0) << "the window closes itself";
}

TEST(CommandLine, SwitchesAreReadInAnyCaseAndOrderAndOthersIgnored) {
  struct Case {
    std::vector<std::string> arguments;
    CommandLineSwitches expected;
  };
  // In the last row only /DeB counts: -s and s lack the slash, and /sr is neither /s nor /r
  // because a switch has to match as a whole.
  const Case cases[] = {
      {{}, {}},
      {{"/S"}, {.clean = true}},
      {{"/fly", "/R", "/c"}, {.repair = true, .compact = true, .fly = true}},
      {{"/DeB", "-s", "/sr", "s", "/x", "file.pdn"}, {.debug = true}},
  };
  for (const Case& c : cases) {
    // The fields are compared one by one, so a new switch needs its own line here.
    const CommandLineSwitches got = ReadCommandLine(c.arguments);
    EXPECT_EQ(got.clean, c.expected.clean);
    EXPECT_EQ(got.repair, c.expected.repair);
    EXPECT_EQ(got.compact, c.expected.compact);
    EXPECT_EQ(got.debug, c.expected.debug);
    EXPECT_EQ(got.fly, c.expected.fly);
  }
}

TEST_F(ProgramTest, TheFlySwitchNamesTheEngineAndTheMaintenanceSwitchesRun) {
  ProgramRun run(folder_.path(), {"/FLY", "/C", "/R", "/S"});
  const StartupReport& report = StartUp(*run);
  ASSERT_TRUE(report.folder_ok);
  EXPECT_TRUE(run->switches().fly);
  EXPECT_EQ(report.engine_name, "VELMORA fly");
  EXPECT_TRUE(report.position_db_usable);
  const std::string protocol = ReadFile(File("protocol.vmr"));
  // Finds a protocol line that begins with " log=", which the compaction writes.
  EXPECT_NE(protocol.find("\r\n log="), std::string::npos) << "compaction ran: " << protocol;
}

}  // namespace
}  // namespace velmora
