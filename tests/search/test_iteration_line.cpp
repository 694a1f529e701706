/*
 * Checks the protocol line for a finished iteration of a long analysis, and when a search writes
 * it. IterationProtocolLine formats a set of figures into fixed columns. The second test runs
 * DecideMove with a recording protocol and looks for the line.
 */
#include "search/iteration_line.h"

#include <gtest/gtest.h>

#include "search/engine.h"
#include "search/move_decision.h"
#include "support/search_setup.h"

namespace velmora {
namespace {

TEST(IterationLine, ColumnsOfTheLongAnalysisLine) {
  IterationLineFigures figures;
  figures.depth = 14;
  figures.move_text = "c3-d4";
  figures.value = 35;
  // Time is printed in minutes: 75,000 ms are 1.250.
  figures.elapsed_ms = 75'000;
  figures.seldepth = 22;
  figures.nodes = 1'234'567;
  figures.nodes_per_second = 987'654;
  figures.margin = 150;
  EXPECT_EQ(IterationProtocolLine(figures),
            " deep_inc= 14 c3-d4 ocen=     35 time=     1.250 min  (14- 22)       1,234,567 v=       987654 (150;)");

  // The give-away game has no margin; the databases add their counters.
  figures.giveaway = true;
  figures.value = -29500;
  figures.endgame_statistics = "12;3[25%|4%]";
  figures.language = Language::Russian;
  const std::string line = IterationProtocolLine(figures);
  EXPECT_NE(line.find(" ocen=    xxx time="), std::string::npos) << line;
  EXPECT_NE(line.find(" мин  (14- 22) "), std::string::npos) << line;
  // The last 15 characters show the counters standing where the margin was.
  EXPECT_EQ(line.substr(line.size() - 15), " (12;3[25%|4%])");
}

TEST(IterationLine, OnlyMovesWithABudgetBeyondAnHourWriteIt) {
  // Exactly one hour and one millisecond more: the limit itself does not count as long. The depth
  // limit of 4 ends both searches early.
  for (const std::int64_t budget : {std::int64_t{3'600'000}, std::int64_t{3'600'001}}) {
    RecordingProtocol protocol;
    Engine engine(protocol, testing::SmallEngine());
    DecisionRequest request;
    request.budget_ms = budget;
    request.max_depth = 4;
    ASSERT_TRUE(DecideMove(engine, request).has_move);
    EXPECT_EQ(protocol.Contains(" deep_inc=  4 "), budget > kLongAnalysisBudgetMs) << budget;
  }
}

}  // namespace
}  // namespace velmora
