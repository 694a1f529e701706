#include "search/search_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "rules/move_generation.h"
#include "search/engine.h"
#include "support/board_diagram.h"
#include "support/recording_display.h"
#include "support/search_setup.h"

namespace velmora {
namespace {

using testing::FromDiagram;
using testing::PlaceForSearch;
using testing::RecordingDisplay;
using testing::SmallEngine;

TEST(ScoreText, ProvenResultsAreNamedForTheSideToMoveAtTheRoot) {
  struct Case {
    int value;
    int root_side;
    const char* text;
  };
  // A positive value favours White: 29500 reads "!!!!" with White at the root and "xxx" with Black
  // there. The names cover 29001 to 29899 here, while 29000 and 29900 still print as digits and
  // 29999 or 30000 give an empty text.
  const Case cases[] = {
      {29500, kWhite, "!!!!"}, {29500, kBlack, "xxx"},  {-29500, kWhite, "xxx"}, {-29500, kBlack, "!!!!"},
      {29001, kWhite, "!!!!"}, {29899, kBlack, "xxx"},  {29000, kWhite, "29000"}, {29900, kWhite, "29900"},
      {29999, kWhite, ""},     {-29999, kBlack, ""},    {30000, kWhite, ""},     {-35, kBlack, "-35"},
      {0, kWhite, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScoreText(c.value, c.root_side), c.text) << c.value << " " << c.root_side;
}

class FlagEnd16 : public EndgameDatabases {
 public:
  bool CalculatingEnd16() const override { return running; }
  bool running = false;
};

TEST(ShowScore, RewritesTheLabelOnlyWhenItsTextChangesAndThePlyTwoValueIsSteady) {
  NullProtocol protocol;
  Engine engine(protocol, SmallEngine());
  RecordingDisplay display;
  FlagEnd16 endgames;
  engine.SetDisplay(&display);
  engine.SetEndgameDatabases(&endgames);
  engine.state().game_side = kBlack;

  // Four calls leave three labels, because the second 35 gives the same text as the first.
  ShowScore(engine, 35);
  ShowScore(engine, 35);
  ShowScore(engine, -1234);
  ShowScore(engine, 29500);
  ASSERT_EQ(display.scores.size(), 3u);
  EXPECT_EQ(display.scores[0].text, "35");
  EXPECT_TRUE(display.scores[0].shifted_right);
  EXPECT_EQ(display.scores[1].text, "-1234");
  EXPECT_FALSE(display.scores[1].shifted_right);
  EXPECT_EQ(display.scores[2].text, "xxx");

  // Ply 2 beyond +-29990 (a finished game) or the 16-piece calculation keep the label.
  engine.state().plies[2].best_value = 29991;
  ShowScore(engine, 40);
  // Exactly -29990 does not hold the label back, so 41 is kept off by the running calculation
  // alone. Once that ends, 42 appears with the same ply 2 value.
  engine.state().plies[2].best_value = -29990;
  endgames.running = true;
  ShowScore(engine, 41);
  endgames.running = false;
  ShowScore(engine, 42);
  ASSERT_EQ(display.scores.size(), 4u);
  EXPECT_EQ(display.scores[3].text, "42");
}

TEST(ShowProgress, PumpsEveryCallAndShowsMoveAndPanelEveryFourth) {
  NullProtocol protocol;
  Engine engine(protocol, SmallEngine());
  RecordingDisplay display;
  engine.SetDisplay(&display);
  engine.settings().report.notation = Notation::Chess;
  PlaceForSearch(engine, 1, FromDiagram(".\n.\n.\n.\n.\n..w.....\n"), kWhite, 8);  // c3: two moves
  GenerateSuccessors(engine.tables(), 1, kWhite);
  SearchState& state = engine.state();
  state.plies[1].nsort[1] = 1;
  state.plies[1].nsort[2] = 2;
  state.plies[1].current = 1;
  // Puts the last refresh a second back, so that the panel's wait is already over when the fourth
  // call comes.
  state.last_panel_refresh = std::chrono::steady_clock::now() - std::chrono::seconds(1);

  for (int call = 1; call <= 3; ++call) ShowProgress(engine, 5);
  EXPECT_EQ(display.progress_calls, 3);
  EXPECT_EQ(display.busy_calls, 3);
  EXPECT_TRUE(display.current_moves.empty());
  EXPECT_TRUE(display.panels.empty());

  ShowProgress(engine, 5);
  ASSERT_EQ(display.current_moves.size(), 1u);
  EXPECT_EQ(display.panels.size(), 1u);

  // The same root move is not shown again; the panel waits 350 ms.
  for (int call = 1; call <= 4; ++call) ShowProgress(engine, 5);
  EXPECT_EQ(display.current_moves.size(), 1u);
  EXPECT_EQ(display.panels.size(), 1u);

  // Each group ends on a call divisible by four, here the twelfth, so the changed move is shown by
  // the last call of the loop.
  state.plies[1].current = 2;
  for (int call = 1; call <= 4; ++call) ShowProgress(engine, 5);
  ASSERT_EQ(display.current_moves.size(), 2u);
  // Compared as a set, since the test does not fix which of the two moves is generated first.
  EXPECT_EQ(std::set<std::string>(display.current_moves.begin(), display.current_moves.end()),
            (std::set<std::string>{"c3-b4", "c3-d4"}));
  EXPECT_FALSE(engine.StopRequested());
}

TEST(ShowProgress, StopsTheSearchWhenTheBudgetIsSpent) {
  NullProtocol protocol;
  Engine engine(protocol, SmallEngine());
  PlaceForSearch(engine, 1, Position::Initial(), kWhite, 8);
  SearchState& state = engine.state();
  state.clock = DecisionClock{std::chrono::steady_clock::now() - std::chrono::milliseconds(900), 1000};
  state.clock.clock_remaining_ms = 60'000;  // a game clock: the search keeps 150 ms
  ShowProgress(engine, 3);
  EXPECT_TRUE(engine.StopRequested());
  EXPECT_EQ(state.timeouts, 1u);
}

TEST(IterationCut, AFixedTimeKeepsAFewMillisecondsAndAClockItsReserve) {
  struct Case {
    std::int64_t budget, remaining;
    bool new_best;
    std::int64_t cut;
  };
  const Case cases[] = {
      {100, -1, false, 95},          // a fixed time: a twentieth, at most 8 ms
      {1000, -1, true, 992},         // nothing beyond a fixed budget
      {1000, 60'000, false, 850},    // a game clock keeps 150 ms
      {200, 60'000, false, 150},     // or a quarter of a short budget
      {1000, 60'000, true, 1100},    // a new best move: a quarter more
      {1000, 3'000, true, 1000},     // never beyond a third of the clock
      {1000, 1'500, true, 850},      // nor below the plain cut
  };
  for (const Case& c : cases) {
    DecisionClock clock;
    clock.budget_ms = c.budget;
    clock.clock_remaining_ms = c.remaining;
    clock.new_best_move = c.new_best;
    EXPECT_EQ(IterationCutMs(clock), c.cut) << c.budget << " " << c.remaining << " " << c.new_best;
  }
}

TEST(DumpPosition, WritesTheBoardRowByRowFromRowEight) {
  RecordingProtocol protocol;
  Engine engine(protocol, SmallEngine());
  PlaceForSearch(engine, 4, Position::Initial(), kBlack, 8);  // ply 4: the game's side is White
  DumpPosition(engine, 4);
  const std::vector<std::string> lines = protocol.lines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], " -->vyv_d gl=4 colxod=1 col_yr=-1");
  // Each number takes four columns and even rows are shifted by two more, so the dark squares
  // stand staggered as on the board.
  EXPECT_EQ(lines[1], "    -1  -1  -1  -1");  // row 8
  EXPECT_EQ(lines[4], "   0   0   0   0");    // row 5
  EXPECT_EQ(lines[5], "     0   0   0   0");  // row 4
  EXPECT_EQ(lines[8], "   1   1   1   1");    // row 1
}

}  // namespace
}  // namespace velmora
