// The score every view shows comes from one decided move: the forecast
// label, the information panel and the best line agree on the moves to a
// proven end, and a game read afterwards forgets them.
#include "control/game_score.h"

#include <gtest/gtest.h>

#include "control/engine_turn.h"
#include "control/game_start.h"
#include "search/forecast.h"
#include "support/game_session_setup.h"

namespace velmora {
namespace {

using testing::Pieces;
using testing::SessionHarness;

TEST(GameScore, ForecastPanelAndBestLineAgreeOnAProvenWin) {
  SessionHarness h(PlayingMode::ComputerComputer, 8);
  // Two white kings against a lone man: a win the search proves.
  h.SetUp(Pieces({{"a1", kWhiteKing}, {"g1", kWhiteKing}, {"d6", kBlackMan}}), kWhite);
  EXPECT_FALSE(game_score(*h).known);
  EXPECT_EQ(board_info_panel(*h).score, "");

  h->flags.engine_thinking = true;
  h->flags.engine_to_move = false;
  RunEngineTurn(*h);
  const GameScore score = game_score(*h);
  ASSERT_TRUE(score.known);
  ASSERT_GE(score.moves_to_end, 0) << score.value;
  const InfoPanel panel = board_info_panel(*h);
  // The panel counts what the forecast label says.
  const std::string moves = std::to_string(score.moves_to_end);
  EXPECT_EQ(panel.score.rfind(moves, 0), 0u) << panel.score;
  EXPECT_NE(h->display.forecast_label.find(" " + moves + " "), std::string::npos) << h->display.forecast_label;
  EXPECT_EQ(panel.outcome, PanelOutcome::Win);
  // The best line runs on towards that end, not one move.
  ASSERT_TRUE(h->last_report);
  EXPECT_GE(h->last_report->forecast.plies_filled(), std::min(2, PliesToProvenEnd(score.value)));
  EXPECT_EQ(panel.material, "0+2 vs 1");

  // A game read afterwards keeps nothing of it.
  StartViewingReadGame(*h);
  EXPECT_FALSE(game_score(*h).known);
  EXPECT_TRUE(h->display.forecast_label.empty());
  EXPECT_TRUE(h->display.best_line.empty());
  EXPECT_FALSE(h->flags.clock_running);
}

// A notation view showing the start of the game on the board: the panel
// counts the pieces of that position and gives no score, which belongs to
// the game's own position.
TEST(GameScore, APositionShownByANotationViewHasItsOwnMaterialAndNoScore) {
  SessionHarness h(PlayingMode::ComputerComputer, 8);
  h.SetUp(Pieces({{"a1", kWhiteKing}, {"g1", kWhiteKing}, {"d6", kBlackMan}}), kWhite);
  h->flags.engine_thinking = true;
  h->flags.engine_to_move = false;
  RunEngineTurn(*h);
  ASSERT_TRUE(game_score(*h).known);
  const InfoPanel viewed = viewed_position_panel(*h, Position::Initial().Squares());
  EXPECT_EQ(viewed.material, "12 vs 12");
  EXPECT_EQ(viewed.score, "");
  EXPECT_EQ(viewed.outcome, PanelOutcome::None);
  EXPECT_EQ(board_info_panel(*h).material, "0+2 vs 1");
}

}  // namespace
}  // namespace velmora
