/*
 * Tests the side panel shown during play: material, advancement, score label, outcome, nodes and
 * time. BuildInfoPanel turns an InfoPanelInput into finished texts, and small helper functions
 * make the single texts. The score is counted for White, while material, advancement and outcome
 * are told from the panel's side. RefreshInfoPanel gathers the same input from an engine and
 * passes the panel to its display.
 */
#include "search/info_panel.h"

#include <gtest/gtest.h>

#include "search/engine.h"
#include "support/board_diagram.h"
#include "support/recording_display.h"
#include "support/search_setup.h"

namespace velmora {
namespace {

using testing::FromDiagram;

// White: men on b2 (row 2) and e5 (row 5), a king on h4. Black: men on
// d6 (row 6) and a7 (row 7), kings on c1 and f8.
const Position kMixed = FromDiagram(
    ".....B..\n"
    "b.......\n"
    "...b....\n"
    "....w...\n"
    ".......W\n"
    "........\n"
    ".w......\n"
    "..B.....\n");

TEST(InfoPanel, MaterialAndAdvancementFromThePanelsSide) {
  EXPECT_EQ(MaterialText(Position::Initial(), kWhite), "12 vs 12");
  EXPECT_EQ(AdvancementBalance(Position::Initial(), kWhite), 0);
  // The number of kings follows a plus sign and is left out when a side has none, as in the start
  // position. The panel's side comes first.
  EXPECT_EQ(MaterialText(kMixed, kWhite), "2+1 vs 2+2");
  EXPECT_EQ(MaterialText(kMixed, kBlack), "2+2 vs 2+1");
  // White's men: rows 2 + 5; Black's men: (9 - 6) + (9 - 7). Kings do not count.
  EXPECT_EQ(AdvancementBalance(kMixed, kWhite), 2);
  EXPECT_EQ(AdvancementBalance(kMixed, kBlack), -2);

  InfoPanelInput input;
  input.position = kMixed;
  EXPECT_EQ(BuildInfoPanel(input).advancement, "+2");
  input.panel_side = kBlack;
  EXPECT_EQ(BuildInfoPanel(input).advancement, "-2");
}

TEST(InfoPanel, ScoreLabelCountsTheMovesToAProvenEnd) {
  struct Case {
    int ocen;
    const char* label;
  };
  // Proven scores turn into moves, half the distance to 30000 rounded down: 29987 is 13 plies away
  // and gives 6. At 29799 the 201 plies still give 100 moves, while 29797 would give 101 and
  // leaves the label empty. A score of 29000 of either sign shows a question mark, and -29200 is
  // printed as a number.
  const Case cases[] = {
      {35, "35"},         {-29200, "-29200"},  {29000, "?"},        {-29000, "?"},
      {29991, "4 move"},  {-29991, "4 move"},  {29997, "1 move"},   {29987, "6 Moves"},
      {29799, "100 Moves"}, {29797, ""},       {29201, ""},         {29999, "0 Moves"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScoreLabelText(c.ocen, Language::English), c.label) << c.ocen;
  EXPECT_EQ(ScoreLabelText(29997, Language::Russian), "1 ход");
  EXPECT_EQ(ScoreLabelText(29987, Language::Russian), "6 ходов");
}

TEST(InfoPanel, AProvenResultIsAWinOrALossForThePanelsSide) {
  InfoPanelInput input;
  input.ocen = 29991;
  InfoPanel panel = BuildInfoPanel(input);
  EXPECT_EQ(panel.outcome, PanelOutcome::Win);
  EXPECT_EQ(panel.outcome_text, "Win after:");
  // The same score with the panel turned to Black: White's win becomes a loss.
  input.panel_side = kBlack;
  EXPECT_EQ(BuildInfoPanel(input).outcome, PanelOutcome::Loss);
  input.ocen = 29200;
  EXPECT_EQ(BuildInfoPanel(input).outcome, PanelOutcome::None);
  input.ocen = 29001;  // too far to count: no outcome either
  EXPECT_EQ(BuildInfoPanel(input).outcome, PanelOutcome::None);
}

TEST(InfoPanel, DetailsShowNodesAndTimeOnlyWhenAsked) {
  InfoPanelInput input;
  input.nodes = 2'500'000;
  // 3,723,400 ms are 1 hour, 2 minutes and 3 seconds, with the rest dropped. Node counts are cut
  // in the same way, so 2.5 million shows as 2M and 999 as 0K.
  input.elapsed_ms = 3'723'400;
  EXPECT_TRUE(BuildInfoPanel(input).nodes.empty());
  input.details = true;
  const InfoPanel panel = BuildInfoPanel(input);
  EXPECT_EQ(panel.nodes, "2M");
  EXPECT_EQ(panel.elapsed, "1:02:03");
  EXPECT_EQ(NodeCountText(830'999), "830K");
  EXPECT_EQ(NodeCountText(999), "0K");
  EXPECT_EQ(ElapsedText(59'999), "0:00:59");
}

TEST(InfoPanel, TheEngineHandsItsPanelToTheDisplay) {
  NullProtocol protocol;
  Engine engine(protocol, testing::SmallEngine());
  testing::RecordingDisplay display;
  engine.SetDisplay(&display);
  engine.settings().report.panel_side = kBlack;
  // The refresh takes its position from ply 1 of the engine's tables and its score from
  // last_score, so both are set beforehand.
  engine.tables().position(1) = kMixed;
  engine.last_score = -29995;
  RefreshInfoPanel(engine);
  ASSERT_EQ(display.panels.size(), 1u);
  EXPECT_EQ(display.panels[0].material, "2+2 vs 2+1");
  EXPECT_EQ(display.panels[0].score, "2 move");
  // -29995 is a win for Black, 5 plies away, and the panel is Black's: 2 moves and a win.
  EXPECT_EQ(display.panels[0].outcome, PanelOutcome::Win);
}

}  // namespace
}  // namespace velmora
