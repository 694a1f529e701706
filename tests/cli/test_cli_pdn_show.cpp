/*
 * Checks pdn show in its two forms, the plain grid of moves on standard output and the rich view
 * written to an RTF file. Both work on the same file of two commented games, with --game choosing
 * one of them and the first taken by default. The error cases also make sure that a failed command
 * leaves no output file behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/build_paths.h"
#include "support/cli_runner.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::RunCli;
using testing::TemporaryFolder;

std::string CommentedGames() { return velmora::testing::TestDataFolder() + "/games/commented.pdn"; }

// Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an empty
// string, so a missing output shows up as a failed comparison in the caller.
std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CliPdnShow, PrintsTheMovesGridOfTheChosenGame) {
  const testing::CliOutput first = RunCli("pdn show " + CommentedGames());
  ASSERT_EQ(first.exit_code, 0) << first.text;
  // Move numbers are aligned on the right: "   1." and "  10." both take five characters, so the
  // columns keep their place from row ten on.
  EXPECT_EQ(first.text.rfind("   1.  c3-d4     f6-e5\n   2.  d4:f6     g7:e5\n", 0), 0u) << first.text;
  EXPECT_NE(first.text.find("  10.  h2-g3     h8-g7\n"), std::string::npos) << first.text;

  // The second game begins with Black: White's cell of the first row is empty.
  const testing::CliOutput second = RunCli("pdn show " + CommentedGames() + " --game 2");
  ASSERT_EQ(second.exit_code, 0) << second.text;
  // The whole output is compared, so the last row must end right after White's move, without
  // padding for the absent reply.
  EXPECT_EQ(second.text, "   1.            f6-g5\n   2.  c3-d4     g7-f6\n   3.  b2-c3\n");
}

TEST(CliPdnShow, WritesTheRichViewAsRtf) {
  TemporaryFolder folder;
  const std::filesystem::path out = folder / "game.rtf";
  const testing::CliOutput output = RunCli("pdn show " + CommentedGames() + " --rtf " + out.string());
  ASSERT_EQ(output.exit_code, 0) << output.text;
  const std::string rtf = ReadWhole(out);
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1251", 0), 0u);
  EXPECT_NE(rtf.find("Ana Souza - Pedro Lima 2026.03.14 Club championship 3 Porto Alegre\\line  1-0\\par"),
            std::string::npos)
      << rtf;
  // In RTF a backslash with a tilde is a non-breaking space, so the variation is indented by two
  // of them.
  EXPECT_NE(rtf.find("\\~\\~[1... b6-a5 the calmer reply, 1... f6-g5 2. g3-h4]"), std::string::npos) << rtf;
}

TEST(CliPdnShow, AGameTheFileDoesNotHoldIsAnError) {
  TemporaryFolder folder;
  const std::filesystem::path out = folder / "out.rtf";
  const testing::CliOutput output = RunCli("pdn show " + CommentedGames() + " --game 3 --rtf " + out.string());
  EXPECT_EQ(output.exit_code, 1);
  EXPECT_NE(output.text.find("has no game 3 (it holds 2)"), std::string::npos) << output.text;
  // The game number must be checked before the output is created, or a failed command would leave
  // a file here.
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(RunCli("pdn show " + (folder / "missing.pdn").string()).exit_code, 1);
}

}  // namespace
}  // namespace velmora
