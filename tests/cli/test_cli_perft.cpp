// The command-line tool's perft and divide output, as outside checks read it.
#include <gtest/gtest.h>

#include <string>

#include "support/cli_runner.h"
#include "support/temporary_folder.h"

namespace {

using velmora::testing::RunCli;
using Output = velmora::testing::CliOutput;

TEST(CliPerft, PrintsOneLinePerDepthThenTheFigures) {
  const Output out = RunCli("perft --generator both 4");
  EXPECT_EQ(out.exit_code, 0);
  // The node figure is the sum over all depths, 7 + 49 + 302 + 1469 = 1827, not the count of the
  // last depth alone. The time after it varies, so the comparison stops there.
  EXPECT_EQ(out.text.rfind("perft 1 7\nperft 2 49\nperft 3 302\nperft 4 1469\nnodes 1827 time_ms ", 0), 0u) << out.text;
  EXPECT_NE(out.text.find(" nps "), std::string::npos);
}

TEST(CliPerft, TakesAPositionWithOrWithoutTheFullStop) {
  const Output with_stop = RunCli("perft --fen W:WK29:B1. 1");
  const Output without = RunCli("perft --fen W:WK29:B1 1");
  EXPECT_EQ(with_stop.exit_code, 0);
  EXPECT_EQ(with_stop.text.substr(0, 10), "perft 1 7\n");  // the king on a1 runs up the long diagonal
  // Ten characters are exactly the line "perft 1 7\n". The rest holds timings, which differ
  // between the two runs.
  EXPECT_EQ(with_stop.text.substr(0, 10), without.text.substr(0, 10));
}

TEST(CliPerft, RefusesBadInputClearly) {
  // Bad input exits with 2. A square number of 99 lies outside the 32 playing squares.
  const Output bad_fen = RunCli("perft --fen W:W99 2");
  EXPECT_EQ(bad_fen.exit_code, 2);
  EXPECT_NE(bad_fen.text.find("invalid --fen"), std::string::npos) << bad_fen.text;
  EXPECT_EQ(RunCli("perft").exit_code, 2);
  EXPECT_EQ(RunCli("perft --generator fast 2").exit_code, 2);
  EXPECT_EQ(RunCli("no-such-command").exit_code, 2);
}

// Every command that takes a position reads it through the one check: the
// same positions are refused everywhere, with the same reason.
TEST(CliPositions, EveryCommandRefusesAPositionNoGameCanReach) {
  const velmora::testing::TemporaryFolder folder;
  const std::string home = folder.path().string();
  struct Bad {
    const char* fen;
    const char* reason;
  };
  // Each position breaks a single rule, so the reason is unambiguous. In the last two the other
  // side has exactly 12 men: 17-32 is 16 pieces against 1-12, and 1-13 is 13 pieces against 21-32.
  const Bad positions[] = {
      {"W:W1:B20", "white man on its crowning row"},
      {"B:W5:B30", "black man on its crowning row"},
      {"W:W17-32:B1-12", "White has 16 pieces"},
      {"W:W21-32:B1-13", "Black has 13 pieces"},
  };
  // FEN in capitals is a placeholder. It stands before the home path in each line, and the
  // lower-case --fen does not match it, so the first hit is the right one.
  const std::string commands[] = {
      "perft --fen FEN 1",
      "divide --fen FEN 1",
      "go --fen FEN --depth 2",
      "selfplay --fen FEN --movetime 10 --home " + home,
      "egdb probe --fen FEN --dir " + home,
      "posdb show --fen FEN --home " + home,
  };
  for (const std::string& command : commands) {
    for (const Bad& bad : positions) {
      // The command is copied for each position, because the replacement would otherwise use up
      // the placeholder after the first one. Six commands with four positions make 24 runs.
      std::string line = command;
      line.replace(line.find("FEN"), 3, bad.fen);
      const Output out = RunCli(line);
      EXPECT_EQ(out.exit_code, 2) << line << "\n" << out.text;
      EXPECT_NE(out.text.find(bad.reason), std::string::npos) << line << "\n" << out.text;
    }
  }
}

TEST(CliDivide, ListsRootMovesInNumericOrChessNotation) {
  const Output numeric = RunCli("divide 2");
  EXPECT_EQ(numeric.exit_code, 0);
  EXPECT_NE(numeric.text.find("22-18 7\n"), std::string::npos) << numeric.text;
  // The total agrees with perft at the same depth, 49 for depth 2. At depth 1 each root move
  // counts as one node, hence the 1 after c3-d4.
  EXPECT_NE(numeric.text.find("total 49\n"), std::string::npos);
  const Output chess = RunCli("divide --notation chess 1");
  EXPECT_NE(chess.text.find("c3-d4 1\n"), std::string::npos) << chess.text;
}

}  // namespace
