/*
 * Scores each legal move of a position with a shallow engine and checks the result lines, the
 * protocol and the command-line form, then checks that a stop request leaves the list empty.
 */
#include <gtest/gtest.h>

#include "analysis/short_analysis.h"
#include "support/analysis_fixture.h"

namespace velmora {
namespace {

using testing::AnalysisFixture;

TEST(ShortAnalysis, EveryMoveOfTheStartIsScoredAndLogged) {
  AnalysisFixture fixture(2);
  const ShortAnalysisResult result = short_analysis(fixture.context, Position::Initial(), kWhite);
  ASSERT_EQ(result.lines.size(), 7u);
  EXPECT_EQ(result.lines[0].number, 1);
  for (const ShortAnalysisLine& line : result.lines) {
    EXPECT_EQ(line.symbol.size(), 4u);
    EXPECT_EQ(line.depth, "3");  // the answer's depth 2, plus one
  }
  EXPECT_EQ(fixture.protocol.lines().size(), 7u);
  const std::string cli = short_analysis_cli_line(result.lines[0]);
  EXPECT_EQ(cli.substr(0, 2), "1 ");
}

TEST(ShortAnalysis, StopEndsTheList) {
  AnalysisFixture fixture(2);
  // The stop is raised before the call, so the analysis must look at it before scoring even its
  // first move.
  fixture.stop.Request();
  const ShortAnalysisResult result = short_analysis(fixture.context, Position::Initial(), kWhite);
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(result.lines.empty());
}

}  // namespace
}  // namespace velmora
