#include <gtest/gtest.h>


#include "support/build_paths.h"
#include "support/cli_runner.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::RunCli;
using testing::TemporaryFolder;

std::string DataFile(const std::string& name) { return velmora::testing::TestDataFolder() + "/pdn/" + name; }

// Trailing newlines go first, because otherwise the search would find the final one and return an
// empty string: "a\nb\n" gives "b". Text without an inner newline comes back whole.
std::string LastLine(const std::string& text) {
  std::string trimmed = text;
  while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
  const std::size_t at = trimmed.rfind('\n');
  return at == std::string::npos ? trimmed : trimmed.substr(at + 1);
}

TEST(CliPdn, StatsEndsWithTheCountsOfTheFile) {
  const testing::CliOutput output = RunCli("pdn stats " + DataFile("ussr1947.pdn"));
  EXPECT_EQ(output.exit_code, 0) << output.text;
  const std::string last = LastLine(output.text);
  // rfind with position 0 can match only at the start, so this is a prefix test. The number of
  // errors is left open.
  EXPECT_EQ(last.rfind("games 153 errors ", 0), 0u) << last;
  EXPECT_NE(last.find(" moves "), std::string::npos) << last;
  // The compared tail is 11 characters long, which also proves that nothing follows the comment
  // count.
  EXPECT_EQ(last.substr(last.size() - 11), " comments 0") << last;
  EXPECT_NE(output.text.find("Wrong move! "), std::string::npos);
}

TEST(CliPdn, StatsReadsEitherNotationAndAGameWithoutReadableMovesFails) {
  TemporaryFolder folder;
  testing::WriteFile(folder / "one.pdn", "[Event \"x\"]\n1. 22-18 11-15 {c}\n2. 18x11 8x15 *\n");
  const std::string file = (folder / "one.pdn").string();
  EXPECT_EQ(LastLine(RunCli("pdn stats --notation numeric " + file).text), "games 1 errors 0 moves 4 comments 1");
  EXPECT_EQ(LastLine(RunCli("pdn stats " + file).text), "games 1 errors 0 moves 4 comments 1");
  const testing::CliOutput chosen_wrong = RunCli("pdn stats --notation chess " + file);
  EXPECT_EQ(chosen_wrong.exit_code, 1);
  EXPECT_NE(chosen_wrong.text.find("no move could be read in 1 of 1 games"), std::string::npos) << chosen_wrong.text;
}

TEST(CliPdn, ConvertWritesTheDatabaseAsPdn) {
  TemporaryFolder folder;
  const std::string out = (folder / "out.pdn").string();
  const testing::CliOutput convert = RunCli("pdn convert " + DataFile("abatsiev.pdn") + " " + out);
  ASSERT_EQ(convert.exit_code, 0) << convert.text;
  EXPECT_EQ(LastLine(convert.text), "saved 56 games to " + out);
  // Read again, the converted file has the same games and no wrong moves.
  const std::string stats = LastLine(RunCli("pdn stats " + out).text);
  EXPECT_EQ(stats.substr(0, stats.find(" moves")), "games 56 errors 0");
  // Cutting at the last "saved" leaves the statistics that convert printed before its summary.
  // From " moves" on they must equal what stats finds in the new file, so no move or comment was
  // lost or added.
  const std::string first = convert.text.substr(0, convert.text.rfind("saved"));
  EXPECT_EQ(LastLine(first).substr(LastLine(first).find(" moves")), stats.substr(stats.find(" moves")));
}

TEST(CliPdn, BenchPrintsGamesPerSecond) {
  const testing::CliOutput output = RunCli("pdn bench --games 300");
  EXPECT_EQ(output.exit_code, 0) << output.text;
  EXPECT_NE(output.text.find("games 300 errors "), std::string::npos) << output.text;
  const std::string last = LastLine(output.text);
  EXPECT_EQ(last.rfind("time_ms ", 0), 0u) << last;
  EXPECT_NE(last.find(" games_per_second "), std::string::npos) << last;
}

TEST(CliPdn, ReportsMistakes) {
  EXPECT_EQ(RunCli("pdn stats /no/such/file.pdn").exit_code, 1);
  EXPECT_EQ(RunCli("pdn stats").exit_code, 2);
  EXPECT_EQ(RunCli("pdn unknown x").exit_code, 2);
  EXPECT_EQ(RunCli("pdn stats --notation roman x.pdn").exit_code, 2);
}

}  // namespace
}  // namespace velmora
