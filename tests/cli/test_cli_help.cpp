// What velmora-cli says about itself: one text for the help of all
// commands, the help of one command and the manual page, and the version
// with the program folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/cli_runner.h"
#include "support/temporary_folder.h"
#include "velmora_version.h"

namespace velmora {
namespace {

using testing::RunCli;

TEST(CliHelp, EachCommandsHelpIsItsPartOfTheWholeHelpAndOfTheManual) {
  const testing::CliOutput whole = RunCli("--help");
  ASSERT_EQ(whole.exit_code, 0) << whole.text;
  testing::TemporaryFolder folder;
  const std::string manual_file = (folder / "velmora-cli.1").string();
  ASSERT_EQ(RunCli("--manual " + manual_file).exit_code, 0);
  const std::string manual = testing::ReadFile(manual_file);
  for (const char* command : {"perft", "go", "egdb", "posdb", "games", "dxp"}) {
    const testing::CliOutput one = RunCli(std::string(command) + " --help");
    EXPECT_EQ(one.exit_code, 0) << command;
    EXPECT_NE(whole.text.find(one.text), std::string::npos) << one.text;
    // The manual shows the same usage, its minus signs marked for roff.
    EXPECT_NE(manual.find(".B velmora\\-cli " + std::string(command) + " "), std::string::npos) << command;
  }
  EXPECT_NE(RunCli("egdb --help").text.find("velmora-cli egdb generate --dir DIR"), std::string::npos);
}

TEST(CliHelp, VersionNamesTheProgramFolderInUse) {
  const testing::CliOutput output = RunCli("--version");
  EXPECT_EQ(output.exit_code, 0);
  EXPECT_EQ(output.text.rfind("velmora-cli " + std::string(kVersion) + "\n", 0), 0u) << output.text;
  setenv("VELMORA_HOME", "/srv/draughts", 1);
  const testing::CliOutput with_home = RunCli("--version");
  unsetenv("VELMORA_HOME");
  EXPECT_NE(with_home.text.find("program folder: /srv/draughts\n"), std::string::npos) << with_home.text;
}

}  // namespace
}  // namespace velmora
