/*
 * Runs the games list, stats and bench commands as a user would and compares what they print. The
 * fixture writes one small PDN collection into a temporary folder before each test, and the
 * commands read it by path. List and stats output is compared whole, so column order, tabs and
 * totals are all fixed; bench is checked only for its labels, since its figures depend on the
 * machine.
 */
#include <gtest/gtest.h>

#include "gamesdb/small_games_db.h"
#include "support/cli_runner.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::RunCli;
using testing::TemporaryFolder;

class CliGames : public ::testing::Test {
 protected:
  void SetUp() override { testing::WriteFile(folder / "small.pdn", testing::kSmallGamesPdn); }
  std::string File() const { return (folder / "small.pdn").string(); }

  TemporaryFolder folder;
};

TEST_F(CliGames, StatsPrintsThePositionThenItsMovesBestFirst) {
  const testing::CliOutput output =
      RunCli("games stats --fen B:W18,21,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12 " + File());
  EXPECT_EQ(output.exit_code, 0) << output.text;
  // In each row the last figure is the sum of the three before it: 2 + 1 + 2 = 5 for the board.
  // Here the totals of the moves, 1 + 2 + 2, also add up to that 5.
  EXPECT_EQ(output.text, "board 0 2 1 2 5\n1 d6-c5 1 1 0 0 1\n2 b6-c5 0 1 0 1 2\n3 f6-g5 -1 0 1 1 2\n");
  EXPECT_EQ(RunCli("games stats " + File()).text, "board -1 1 2 2 5\n1 c3-d4 0 1 1 1 3\n2 e3-f4 0 0 1 0 1\n");
}

TEST_F(CliGames, ListPrintsTheBrowsersColumnsAndTheTotal) {
  const testing::CliOutput output = RunCli("games list --white Petrov --black Petrov --sort 8 " + File());
  EXPECT_EQ(output.exit_code, 0) << output.text;
  // The same name given for both colours selects games with Petrov on either side, and the total
  // shows 3 listed out of 7.
  EXPECT_EQ(output.text,
            "1\tIvanov\tPetrov\t 1-0\t2\tCup\t\t\tc3-d4 f6-g5 b2-c3 g5-h4 \t\n"
            "4\tSidorov\tPetrov\t1/2\t2\tLeague\t\t\tc3-d4 f6-g5 g3-h4 \t\n"
            "2\tPetrov\tIvanov\t 0-1\t1\tCup\t\t\tc3-d4 d6-c5 \t\n"
            "total 3 (7)\n");
  const std::string filtered =
      RunCli("games list --event Set-up --fen B:W18,21,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12 " +
             File())
          .text;
  EXPECT_EQ(filtered, "7\tC\tD\t 0-1\t1\tSet-up\t\t\t* b6-c5 \t\ntotal 1 (7)\n");
}

TEST_F(CliGames, BadInputIsAUsageErrorOrAReadError) {
  // Refused arguments give 2; a well-formed command whose file cannot be read gives 1.
  EXPECT_EQ(RunCli("games list --sort 17 " + File()).exit_code, 2);
  EXPECT_EQ(RunCli("games stats --fen nonsense " + File()).exit_code, 2);
  EXPECT_EQ(RunCli("games stats").exit_code, 2);
  EXPECT_EQ(RunCli("games stats " + (folder / "missing.pdn").string()).exit_code, 1);
}

TEST(CliGamesBench, PrintsEveryFigure) {
  const testing::CliOutput output = RunCli("games bench --games 300");
  EXPECT_EQ(output.exit_code, 0) << output.text;
  for (const char* figure : {"import_games_per_second ", "list_all_ms ", "list_position_ms ", "stats_start_ms ",
                             "stats_six_half_moves_ms ", "memory_per_game_bytes "})
    EXPECT_NE(output.text.find(figure), std::string::npos) << figure << "\n" << output.text;
}

}  // namespace
}  // namespace velmora
