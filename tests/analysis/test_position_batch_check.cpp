// The batch check of "end16.txt": its lines read as positions, a bad line
// logged and skipped, and the positions with a clear score reported.
#include "analysis/position_batch_check.h"

#include <gtest/gtest.h>

#include "support/search_setup.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

// A line of the file: the 32 squares' codes and the side to move.
std::string BatchLine(const Position& position, int side, const std::string& rest = "") {
  std::string line;
  for (int s = 1; s <= kSquareCount; ++s) {
    const int code = position[s];
    line += code < 0 ? std::to_string(code) : " " + std::to_string(code);
  }
  return line + (side < 0 ? std::to_string(side) : " " + std::to_string(side)) + rest;
}

TEST(PositionBatchCheck, ReadsTheSquaresAndTheSideAndRefusesBrokenLines) {
  const Position start = Position::Initial();
  std::string problem;
  const std::optional<BatchPosition> read = ReadBatchLine(BatchLine(start, kBlack, " comment"), problem);
  ASSERT_TRUE(read) << problem;
  EXPECT_TRUE(read->position.SameSquares(start));
  EXPECT_EQ(read->side, kBlack);

  std::string bad_code = BatchLine(start, kWhite);
  bad_code.replace(2, 2, " 7");
  Position crowned = Position::Empty();
  crowned[30] = kWhiteMan;  // a white man on its crowning row
  crowned[10] = kBlackMan;
  for (const std::string& line : {std::string(" 1 1"), bad_code, BatchLine(start, 0), BatchLine(crowned, kWhite)}) {
    EXPECT_FALSE(ReadBatchLine(line, problem)) << line;
    EXPECT_FALSE(problem.empty());
  }
}

TEST(PositionBatchCheck, ReportsThePositionsWithAClearScore) {
  // Two white kings against a lone man: clearly won. The start: level.
  Position won = Position::Empty();
  won[1] = kWhiteKing;
  won[4] = kWhiteKing;
  won[20] = kBlackMan;
  testing::TemporaryFolder folder;
  testing::WriteFile(folder / kBatchCheckFileName,
                     BatchLine(Position::Initial(), kWhite) + "\r\nnot a position\r\n" + BatchLine(won, kWhite) + "\r\n");
  RecordingProtocol protocol;
  Engine engine(protocol, testing::SmallEngine());
  SilentWindow window;
  std::atomic<bool> stop{false};
  std::vector<int> shown;
  BatchCheckContext context{engine, window, stop, [&](int n, const BatchPosition&) { shown.push_back(n); }};

  const BatchCheckOutcome outcome = RunPositionBatchCheck(context, folder / kBatchCheckFileName, 5);
  ASSERT_TRUE(outcome.opened);
  EXPECT_EQ(outcome.checked, 2);
  EXPECT_EQ(outcome.refused, 1);
  EXPECT_EQ(outcome.reported, 1);
  EXPECT_EQ(shown, (std::vector<int>{1, 3}));
  EXPECT_TRUE(protocol.Contains(" ERROR end16 line=2"));
  EXPECT_TRUE(protocol.Contains(" " + position_to_fen(won, kWhite)));
  EXPECT_TRUE(protocol.Contains(" col=1 nvar="));
  EXPECT_TRUE(protocol.Contains(" в продолжении есть лучшая оценка!="));

  EXPECT_FALSE(RunPositionBatchCheck(context, folder / "missing.txt", 5).opened);
}

}  // namespace
}  // namespace velmora
