// velmora-cli studies and autoplay: the refusal without a database large
// enough, the printed lines of a search, and the games of an autoplay run.
#include <gtest/gtest.h>

#include <string>

#include "endgame/egdb_generation.h"
#include "endgame/open_end_db.h"
#include "endgame/placements.h"
#include "support/cli_runner.h"
#include "support/endgame_file_writers.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::RunCli;
using testing::TemporaryFolder;

// Runs the command-line tool through RunCli in a fresh temporary folder and judges it by exit code
// and printed text. Exit code 2 answers refused options, 1 a well-formed command whose data is
// absent or too small. The studies tests go from an empty folder to a generated three-piece
// database and then a file written directly with four pieces; the autoplay test writes opening
// lines and reads back the games. LastLine skips trailing newlines before it looks for the line
// start, so "a\nb\n" gives "b".
std::string LastLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  const std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(CliStudies, RefusesBadOptionsAndDatabasesTooSmall) {
  TemporaryFolder home;
  EXPECT_EQ(RunCli("studies --home " + home.path().string()).exit_code, 2);
  EXPECT_EQ(RunCli("studies --kind long --home " + home.path().string()).exit_code, 2);
  EXPECT_EQ(RunCli("studies --kind win --count 0 --home " + home.path().string()).exit_code, 2);
  EXPECT_EQ(RunCli("studies --kind win --notation pdn --home " + home.path().string()).exit_code, 2);

  const testing::CliOutput empty = RunCli("studies --kind win --home " + home.path().string());
  EXPECT_EQ(empty.exit_code, 1);
  EXPECT_NE(empty.text.find("cover 0 pieces completely"), std::string::npos) << empty.text;

  GenerationOptions options;
  options.folder = home.path();
  options.max_pieces = 3;
  options.threads = 2;
  ASSERT_TRUE(GenerateEndgameDatabase(options).ok);
  const testing::CliOutput small = RunCli("studies --kind draw --home " + home.path().string());
  EXPECT_EQ(small.exit_code, 1);
  EXPECT_NE(small.text.find("cover 3 pieces completely"), std::string::npos) << small.text;
}

// Every class of up to four pieces, every position a draw: the draw search
// accepts positions (and finds no single moves), the win search none.
TEST(CliStudies, RunsItsCountOfPositionsOnAFourPieceDatabase) {
  TemporaryFolder home;
  const ClassLayout layout = LayOutClasses(StoredClassesUpTo(4));
  testing::WriteFlatFile(home / kFlatFileName, layout.table, testing::LogicalBlocks(layout.blocks), 3);

  const std::string common = " --home " + home.path().string() + " --out " + home.path().string();
  const testing::CliOutput draw = RunCli("studies --kind draw --count 5 --seed 9" + common);
  EXPECT_EQ(draw.exit_code, 0) << draw.text;
  // The 18 characters compared end just after "tried ", which leaves the number of attempts free
  // to change.
  EXPECT_EQ(LastLine(draw.text).substr(0, 18), "positions 5 tried ") << draw.text;
  EXPECT_NE(draw.text.find(" pieces 4 finds 0"), std::string::npos) << draw.text;
  // The same seed must give the same output to the last character.
  EXPECT_EQ(RunCli("studies --kind draw --count 5 --seed 9" + common).text, draw.text);

  const testing::CliOutput win = RunCli("studies --kind win --count 1" + common);
  EXPECT_EQ(win.exit_code, 0) << win.text;
  // With every stored value a draw, no win can be found; the search gives up after 10000 attempts
  // and still exits with 0.
  EXPECT_NE(win.text.find("positions 0 tried 10000"), std::string::npos) << win.text;
  EXPECT_NE(win.text.find("no more positions of this kind"), std::string::npos) << win.text;
}

TEST(CliAutoplay, PlaysTheLinesOutToAPdnFile) {
  TemporaryFolder home;
  // Each line of the list becomes one game. The second mixes "e3f4" with "f4-e5", and the Site tag
  // must keep the text exactly as written.
  testing::WriteFile(home / "lines.txt", "c3d4 f6g5\ne3f4 b6a5 f4-e5\n");
  const std::string pdn = (home / "games.pdn").string();
  const testing::CliOutput run =
      RunCli("autoplay " + (home / "lines.txt").string() + " --out " + pdn + " --movetime 5 --home " + home.path().string());
  ASSERT_EQ(run.exit_code, 0) << run.text;
  EXPECT_NE(run.text.find("played 2 games"), std::string::npos);
  EXPECT_NE(run.text.find("  autopay_debutes  parts.fen="), std::string::npos);
  const std::string games = testing::ReadFile(pdn);
  EXPECT_NE(games.find("[Site \"c3d4 f6g5\"]"), std::string::npos) << games;
  EXPECT_NE(games.find("[Site \"e3f4 b6a5 f4-e5\"]"), std::string::npos) << games;

  // Leaving out --out is a usage error (2), while a list that does not exist is a failure at run
  // time (1).
  EXPECT_EQ(RunCli("autoplay " + (home / "lines.txt").string() + " --home " + home.path().string()).exit_code, 2);
  EXPECT_EQ(RunCli("autoplay " + (home / "none.txt").string() + " --out " + pdn).exit_code, 1);
}

}  // namespace
}  // namespace velmora
