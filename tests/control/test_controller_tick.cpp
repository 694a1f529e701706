// The ticks' own rules: the interval, a folder the program cannot use,
// shut-down, loading, the random position and the give-away toggle.
#include <gtest/gtest.h>

#include "control/controller_tick.h"
#include "control/mode_switch.h"
#include "control/random_position.h"
#include "shell/settings.h"
#include "support/game_session_setup.h"

namespace velmora {
namespace {

using testing::SessionHarness;
using testing::TemporaryFolder;
using testing::WriteFile;

// Drives ControllerTick directly on a SessionHarness and checks what one tick does with the flags
// and requests it finds. Hooks replace process termination and shut-down, so the tests can see
// these calls and live on. Commands such as LoadRandomPosition only leave a request in the flags,
// and the next tick carries it out through the session's loader. Text for the user is read from
// the harness window's message list.
TEST(ControllerTick, IntervalAndAFolderThatCannotBeUsed) {
  SessionHarness h(PlayingMode::PlayerComputer);
  EXPECT_EQ(h->controller_interval_ms, kFirstControllerIntervalMs);
  ControllerTick(*h);
  EXPECT_EQ(h->controller_interval_ms, kControllerIntervalMs);
  // A tick replaces the first interval with the normal one, but the kept interval must survive it.
  h->controller_interval_ms = kKeptControllerIntervalMs;
  ControllerTick(*h);
  EXPECT_EQ(h->controller_interval_ms, kKeptControllerIntervalMs);

  bool terminated = false;
  h->hooks.terminate_process = [&] { terminated = true; };
  // From here a tick must report the error, ask for termination and switch to the stopped
  // interval, all in one call.
  h->flags.folder_ok = false;
  ControllerTick(*h);
  EXPECT_TRUE(terminated);
  EXPECT_EQ(h->controller_interval_ms, kStoppedControllerIntervalMs);
  EXPECT_NE(h.window.messages.back().find("ERROR 3314  The program cannot be run twice in the same folder"),
            std::string::npos);
}

TEST(ControllerTick, ACloseRequestRunsTheShutDownOnceAndStopsTheTicks) {
  SessionHarness h(PlayingMode::ComputerComputer);
  int shutdowns = 0;
  h->hooks.shutdown_sequence = [&] {
    ++shutdowns;
    // The hook itself marks the shut-down as done, so the second tick finds it finished and must
    // not call the hook again.
    h->flags.shutdown_done = h->flags.stop_exit = true;
  };
  h->flags.close_requested = true;
  ControllerTick(*h);
  ControllerTick(*h);
  EXPECT_EQ(shutdowns, 1);
  EXPECT_EQ(h->record().npxoda, 1);  // the engine did not move
}

// Stands in for the real loader: it keeps only the file names, in separate lists for games and
// positions, and reports success without opening anything.
class FakeLoader final : public GameFileLoader {
 public:
  bool LoadGame(const std::filesystem::path& file) override {
    games.push_back(file.filename().string());
    return true;
  }
  bool LoadPosition(const std::filesystem::path& file) override {
    positions.push_back(file.filename().string());
    return true;
  }
  std::vector<std::string> games;
  std::vector<std::string> positions;
};

// The folder is filled step by step, and each new file must win over the kinds already there:
// .vpo, then .vgm, then .pdn. A position is chosen only while no game exists.
TEST(RandomPosition, ChoosesAGameBeforeAPositionFromTheFlyingFolder) {
  TemporaryFolder home;
  std::mt19937 random(3);
  EXPECT_EQ(choose_flying_file(home.path(), random).message, " Folder \"Flying\" missing! ");
  const std::filesystem::path flying = home.path() / "flying";
  std::filesystem::create_directory(flying);
  EXPECT_EQ(choose_flying_file(home.path(), random).message, " Flying positions/games missing! ");
  WriteFile(flying / "one.vpo", "");
  // A folder with a game's extension must be passed over; otherwise it would win over one.vpo
  // below.
  std::filesystem::create_directory(flying / "folder.vgm");  // not a file
  FlyingResult result = choose_flying_file(home.path(), random);
  ASSERT_TRUE(result.choice);
  EXPECT_TRUE(result.choice->position);
  WriteFile(flying / "two.vgm", "");
  result = choose_flying_file(home.path(), random);
  ASSERT_TRUE(result.choice);
  EXPECT_EQ(result.choice->file.filename(), "two.vgm");
  EXPECT_FALSE(result.choice->position);
  WriteFile(flying / "a.pdn", "");
  WriteFile(flying / "b.pdn", "");
  // Ten draws from the same generator may pick either .pdn file, but not two.vgm, which is still
  // in the folder.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(choose_flying_file(home.path(), random).choice->file.extension(), ".pdn");
}

TEST(RandomPosition, TheNextTickLoadsTheChosenFile) {
  SessionHarness h(PlayingMode::PlayerComputer);
  FakeLoader loader;
  h->SetGameFileLoader(&loader);
  LoadRandomPosition(*h);
  EXPECT_EQ(h.window.messages.back(), "Velmora:  Folder \"Flying\" missing! ");
  std::filesystem::create_directory(h.folder.path() / "flying");
  WriteFile(h.folder.path() / "flying" / "game.pdn", "");
  LoadRandomPosition(*h);
  // Up to here the file is only chosen; the tick below loads it and clears the request.
  EXPECT_TRUE(h->flags.req_load_game);
  ControllerTick(*h);
  EXPECT_EQ(loader.games, std::vector<std::string>{"game.pdn"});
  EXPECT_FALSE(h->flags.req_load_game);
  // The loader is declared after the harness and so is destroyed first; the session must let go of
  // the pointer before that.
  h->SetGameFileLoader(nullptr);
}

// The new mode must reach both the running engine and the settings in the folder, since the user
// is told to restart and the next start can know it only from the saved value.
TEST(GiveawayToggle, SavesTheSettingsAndShutsDown) {
  SessionHarness h(PlayingMode::PlayerComputer);
  bool shut_down = false;
  h->hooks.shutdown_sequence = [&] { shut_down = true; };
  GiveawayToggle(*h);
  EXPECT_TRUE(shut_down);
  EXPECT_TRUE(h->engine().giveaway());
  EXPECT_TRUE(read_giveaway(h.folder.path()));
  EXPECT_EQ(h.window.messages.back(), "Velmora:  Changed program mode. The program must be restarted! ");
}

}  // namespace
}  // namespace velmora
