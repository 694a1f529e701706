// velmora-cli match as an engine author meets it: engines that claim what
// they have not won, resign, answer badly, crash, think too long or say
// nothing each get the referee's right answer; failures are shown with the
// engine's own words; every game is kept; the figures are printed.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/build_paths.h"
#include "support/cli_runner.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::ReadFile;
using testing::RunCli;
using testing::TemporaryFolder;

std::string Fake(const std::string& options = "") {
  return "cmd=" + testing::FakeEnginePath() + (options.empty() ? "" : " " + options);
}

// A match of the fake engine F (with `options`) against a well-behaved N.
testing::CliOutput FakeMatch(const std::string& options, const std::string& match_options, const std::string& pdn) {
  return RunCli("match --engine \"name=F " + Fake(options) + "\" --engine \"name=N " + Fake() + "\" --seed 1 " +
                match_options + " --out " + pdn);
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

struct Misbehaviour {
  const char* options;
  const char* reason;  // of both games, F losing each
};

class FakeEngineTest : public ::testing::TestWithParam<Misbehaviour> {};

TEST_P(FakeEngineTest, LosesBothColoursForTheRightReason) {
  TemporaryFolder folder;
  const std::string pdn = (folder.path() / "m.pdn").string();
  const testing::CliOutput output =
      FakeMatch(GetParam().options, "--games 2 --movetime 300 --time-margin 100", pdn);
  EXPECT_EQ(output.exit_code, 0) << output.text;
  EXPECT_EQ(Count(output.text, GetParam().reason), 2u) << output.text;
  EXPECT_NE(output.text.find("score F 0-0-2 points 0.0/2"), std::string::npos) << output.text;
  // The well-behaved engine never saw a request inside a running game.
  EXPECT_EQ(output.text.find("crashed"), std::string::npos) << output.text;
  const std::string games = ReadFile(pdn);
  // In the Termination tag and in the comment after the last move.
  EXPECT_EQ(Count(games, GetParam().reason), 4u) << games;
}

INSTANTIATE_TEST_SUITE_P(
    Referee, FakeEngineTest,
    ::testing::Values(Misbehaviour{"--behaviour claim-win", "claimed a win the position does not prove"},
                      Misbehaviour{"--behaviour resign", "F resigned"},
                      Misbehaviour{"--behaviour bad-accept", "F sent a malformed game acceptance"},
                      Misbehaviour{"--behaviour slow", "F lost on time: "},
                      Misbehaviour{"--behaviour silent", "F lost on time: no move after"}),
    [](const auto& info) {
      std::string name = std::string(info.param.options).substr(std::string("--behaviour ").size());
      std::erase(name, '-');
      return name;
    });

TEST(CliMatch, ACrashedEngineIsScoredShownAndRestarted) {
  TemporaryFolder folder;
  const std::string pdn = (folder.path() / "m.pdn").string();
  const testing::CliOutput restarted = FakeMatch("--behaviour crash --crash-at 2", "--games 4 --restart", pdn);
  EXPECT_EQ(restarted.exit_code, 0) << restarted.text;
  EXPECT_NE(restarted.text.find("game 2/4 white N black F opening 1: 1-0 (F crashed; its last output: fake engine: "
                                "crashing at game 2)"),
            std::string::npos)
      << restarted.text;
  EXPECT_NE(restarted.text.find("restarting F"), std::string::npos) << restarted.text;
  EXPECT_NE(restarted.text.find("game 3/4 white F"), std::string::npos) << restarted.text;

  // Without --restart the match stops there and says it failed.
  const std::string second = (folder.path() / "n.pdn").string();
  const testing::CliOutput cut = FakeMatch("--behaviour crash --crash-at 2", "--games 4", second);
  EXPECT_NE(cut.exit_code, 0) << cut.text;
  EXPECT_NE(cut.text.find("cut short: F crashed"), std::string::npos) << cut.text;
  EXPECT_EQ(cut.text.find("game 3/4"), std::string::npos) << cut.text;
  EXPECT_EQ(Count(ReadFile(second), "[Round "), 2u);
}

TEST(CliMatch, AnEngineThatCannotStartIsShownWithItsOwnError) {
  TemporaryFolder folder;
  const testing::CliOutput output =
      RunCli("match --engine \"name=V cmd=" + testing::CliPath() + " --no-such-option\" --engine \"name=N " + Fake() +
             "\" --games 2 --out " + (folder.path() / "m.pdn").string());
  EXPECT_NE(output.exit_code, 0) << output.text;
  EXPECT_NE(output.text.find("V failed to start (ended with exit code 2); its last output: velmora-cli dxp: unknown "
                             "option --no-such-option"),
            std::string::npos)
      << output.text;
}

// A match stopped by Ctrl+C keeps its running game as "*", a second run
// appends to the file, and --resume plays only what is missing.
TEST(CliMatch, NoGameIsLostAndAMatchResumes) {
  TemporaryFolder folder;
  const std::string pdn = (folder.path() / "m.pdn").string();
  const std::filesystem::path accepted = folder.path() / "accepted";
  const std::string silent = "match --engine \"name=F " + Fake("--behaviour silent --mark " + accepted.string()) +
                             "\" --engine \"name=N " + Fake() + "\" --seed 3 --games 2 --movetime 60000 --out " + pdn;
  FILE* running = popen(("exec " + testing::CliPath() + " " + silent + " > /dev/null 2>&1 & echo $!").c_str(), "r");
  int pid = 0;
  ASSERT_EQ(std::fscanf(running, "%d", &pid), 1);
  pclose(running);
  // Stopped once the game runs.
  for (int waited = 0; waited < 400 && !std::filesystem::exists(accepted); ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ::kill(pid, SIGINT);
  for (int waited = 0; waited < 100 && ::kill(pid, 0) == 0; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string interrupted = ReadFile(pdn);
  EXPECT_NE(interrupted.find("[Result \"*\"]\n"), std::string::npos) << interrupted;
  EXPECT_NE(interrupted.find("{interrupted: the match was stopped} *"), std::string::npos) << interrupted;

  // The interrupted game is played again; the earlier text stays.
  const testing::CliOutput resumed =
      RunCli("match --engine \"name=F " + Fake() + "\" --engine \"name=N " + Fake() + "\" --games 4 --resume --out " + pdn);
  EXPECT_EQ(resumed.exit_code, 0) << resumed.text;
  EXPECT_NE(resumed.text.find("seed 3 openings built-in resumed 0 games"), std::string::npos) << resumed.text;
  const testing::CliOutput again =
      RunCli("match --engine \"name=F " + Fake() + "\" --engine \"name=N " + Fake() + "\" --games 6 --resume --out " + pdn);
  EXPECT_NE(again.text.find("resumed 4 games"), std::string::npos) << again.text;
  EXPECT_EQ(again.text.find("game 4/6"), std::string::npos) << again.text;
  EXPECT_NE(again.text.find("game 6/6"), std::string::npos) << again.text;
  const std::string games = ReadFile(pdn);
  EXPECT_EQ(games.rfind(interrupted, 0), 0u);
  EXPECT_EQ(Count(games, "[Round "), 7u);
  // Games of other engines are not taken for this match's.
  const testing::CliOutput other =
      RunCli("match --engine \"name=X " + Fake() + "\" --engine \"name=N " + Fake() + "\" --games 2 --resume --out " + pdn);
  EXPECT_NE(other.exit_code, 0);
  EXPECT_NE(other.text.find("not a game of this match"), std::string::npos) << other.text;
}

// One pair lost twice already accepts H0 (llr -3.9); with three games
// running at once the stop still lets every pair begun finish.
TEST(CliMatch, AnSprtStopWaitsForThePairToFinish) {
  TemporaryFolder folder;
  const testing::CliOutput output = FakeMatch("--behaviour resign", "--games 100 --concurrency 3 --sprt 0,10",
                                              (folder.path() / "m.pdn").string());
  EXPECT_EQ(output.exit_code, 0) << output.text;
  EXPECT_NE(output.text.find(" elo0 0.0 elo1 10.0 H0 accepted\n"), std::string::npos) << output.text;
  const std::size_t games = Count(output.text, "\ngame ");
  EXPECT_EQ(games % 2, 0u) << output.text;
  EXPECT_LT(games, 10u) << output.text;
}

TEST(CliMatch, MoreEnginesPlayARoundRobinOrAGauntlet) {
  TemporaryFolder folder;
  const std::string engines = " --engine \"name=P " + Fake() + "\" --engine \"name=Q " + Fake() +
                              "\" --engine \"name=R " + Fake("--behaviour resign") + "\" --games 2 --seed 1";
  const testing::CliOutput robin = RunCli("match" + engines + " --out " + (folder.path() / "a.pdn").string());
  EXPECT_EQ(robin.exit_code, 0) << robin.text;
  EXPECT_NE(robin.text.find("game 6/6"), std::string::npos) << robin.text;
  EXPECT_NE(robin.text.find("score P vs R 2-0-0"), std::string::npos) << robin.text;
  EXPECT_NE(robin.text.find("R         0.0    0.0      -  0.0/4"), std::string::npos) << robin.text;
  const testing::CliOutput gauntlet = RunCli("match" + engines + " --gauntlet --out " + (folder.path() / "b.pdn").string());
  EXPECT_NE(gauntlet.text.find("game 4/4"), std::string::npos) << gauntlet.text;
  EXPECT_EQ(gauntlet.text.find("score Q vs R"), std::string::npos) << gauntlet.text;
}

// Two differently set copies of the program through the referee: each
// game reported, both colours of the opening played, the figures printed;
// the engine's own --movetime beside the referee's is no clash.
TEST(CliMatch, TwoCopiesWithTheirOwnSettingsPlayEachOpeningWithBothColours) {
  TemporaryFolder folder;
  const std::filesystem::path openings = folder.path() / "openings.txt";
  {
    std::ofstream file(openings);
    file << "# one opening\n1. 22-18 11-15 2. 18x11 8x15\n";
  }
  const std::string home = " --home " + folder.path().string();
  const std::string pdn = (folder.path() / "match.pdn").string();
  const testing::CliOutput output =
      RunCli("match --engine \"name=Quick cmd=" + testing::CliPath() + home + " --movetime 20\" --engine \"name=Steady cmd=" +
             testing::CliPath() + home + " movetime=40\" --games 2 --openings " + openings.string() +
             " --sprt 0,10 --out " + pdn);
  ASSERT_EQ(output.exit_code, 0) << output.text;
  EXPECT_NE(output.text.find("game 1/2 white Quick black Steady opening 1: "), std::string::npos) << output.text;
  EXPECT_NE(output.text.find("game 2/2 white Steady black Quick opening 1: "), std::string::npos) << output.text;
  EXPECT_NE(output.text.find(" trinomial\n"), std::string::npos) << output.text;
  EXPECT_NE(output.text.find(" pentanomial pairs "), std::string::npos) << output.text;
  EXPECT_NE(output.text.find("\nllr "), std::string::npos) << output.text;
  EXPECT_EQ(output.text.find("wrong move"), std::string::npos) << output.text;
  int wins = -1, draws = -1, losses = -1;
  const std::size_t score = output.text.find("score Quick ");
  ASSERT_NE(score, std::string::npos) << output.text;
  ASSERT_EQ(std::sscanf(output.text.c_str() + score, "score Quick %d-%d-%d", &wins, &draws, &losses), 3);
  EXPECT_EQ(wins + draws + losses, 2);
  const std::string games = ReadFile(pdn);
  EXPECT_NE(games.find("[Round \"2\"]"), std::string::npos) << games;
  EXPECT_NE(games.find("[FEN \"W:"), std::string::npos) << games;
  // The games read back move by move without an error.
  const testing::CliOutput replay = RunCli("pdn stats --notation numeric " + pdn);
  EXPECT_NE(replay.text.find("games 2 errors 0"), std::string::npos) << replay.text;
}

}  // namespace
}  // namespace velmora
