// Debut autoplay: the lines typed in, the engine's play-out with its log
// lines, and a PDN file the program's own reader takes back.
#include "analysis/debut_autoplay.h"

#include <gtest/gtest.h>

#include "support/game_reading.h"
#include "support/game_session_setup.h"

namespace velmora {
namespace {

// The index is the half-move's place in its line: at 0 and 1 the four characters are split into
// two squares, "c3d4" giving "c3>d4", while from index 2 the text passes unchanged. A first move
// too short for two squares gives an empty text.
TEST(DebutAutoplay, TypesTheFirstTwoMovesAsSquaresAndTheRestAsWritten) {
  EXPECT_EQ(TypedDebutMove("c3d4", 0), "c3>d4");
  EXPECT_EQ(TypedDebutMove("2218", 1), "22>18");
  EXPECT_EQ(TypedDebutMove("b2-c3", 2), "b2-c3");
  EXPECT_EQ(TypedDebutMove("c3", 0), "");
  EXPECT_EQ(AutoplayPdnFile("/x/lines.txt"), std::filesystem::path("/x/lines.pdn"));
}

TEST(DebutAutoplay, PlaysEveryLineBeforeTheFirstEmptyOneAndWritesReadableGames) {
  testing::SessionHarness harness(PlayingMode::PlayerComputer, 2);
  const std::filesystem::path lines = harness.folder / "lines.txt";
  testing::WriteFile(lines, "c3d4 f6g5\r\ne3f4 b6a5 f4-e5\r\n\r\ng3h4\r\n");
  const std::filesystem::path pdn = AutoplayPdnFile(lines);
  std::atomic<bool> stop{false};
  std::vector<std::string> shown;
  AutoplayContext context{*harness, stop, [&](const std::string& text) { shown.push_back(text); }, std::nullopt};

  const AutoplayOutcome outcome = autoplay_debuts(context, lines, pdn);
  ASSERT_TRUE(outcome.ran);
  EXPECT_EQ(outcome.games, 2);
  EXPECT_FALSE(outcome.stopped);
  EXPECT_EQ(shown, (std::vector<std::string>{" debuts number: 1; c3d4 f6g5", " debuts number: 2; e3f4 b6a5 f4-e5", ""}));

  // The log: the start position of each game and a pair of lines per turn.
  EXPECT_TRUE(harness.protocol.Contains("  autopay_debutes  parts.fen=B:W"));
  EXPECT_TRUE(harness.protocol.Contains("  autopay_debutes  parts.fen=W:W"));
  EXPECT_TRUE(harness.protocol.Contains("   colxod="));
  EXPECT_TRUE(harness.protocol.Contains(" trassa[1,1]="));
  EXPECT_TRUE(harness.protocol.Contains("   dmm="));
  EXPECT_TRUE(harness.protocol.Contains(" max_deep="));

  testing::GameReading reading;
  const ReadReport report = reading.ReadFile(pdn);
  ASSERT_EQ(report.outcome, ReadReport::Outcome::Read) << report.message;
  EXPECT_EQ(report.games, 2);
  EXPECT_EQ(report.errors, 0);
  const std::string text = testing::ReadFile(pdn);
  EXPECT_NE(text.find("[Site \"c3d4 f6g5\"]"), std::string::npos);
  EXPECT_NE(text.find("[Site \"e3f4 b6a5 f4-e5\"]"), std::string::npos);
  EXPECT_NE(text.find("[Fen \""), std::string::npos);
  EXPECT_EQ(text.find("g3h4"), std::string::npos);
  // A new game stands on the board afterwards.
  EXPECT_TRUE(harness->board().SameSquares(Position::Initial()));
}

TEST(DebutAutoplay, StopsOnRequestAndDoesNothingWithoutItsFile) {
  testing::SessionHarness harness(PlayingMode::PlayerComputer, 2);
  std::atomic<bool> stop{true};
  AutoplayContext context{*harness, stop, {}, std::nullopt};
  const AutoplayOutcome missing = autoplay_debuts(context, harness.folder / "none.txt", harness.folder / "none.pdn");
  EXPECT_FALSE(missing.ran);
  EXPECT_FALSE(std::filesystem::exists(harness.folder / "none.pdn"));

  testing::WriteFile(harness.folder / "lines.txt", "c3d4 f6g5\n");
  const AutoplayOutcome stopped = autoplay_debuts(context, harness.folder / "lines.txt", harness.folder / "lines.pdn");
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.games, 0);
  EXPECT_TRUE(harness.protocol.Contains("   Break from user!"));
}

}  // namespace
}  // namespace velmora
