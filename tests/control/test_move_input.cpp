// Moving pieces with the mouse: hints, click-click, drops on the start
// square, the choice among captures with the same squares, and the checks
// that refuse a drop.
#include <gtest/gtest.h>

#include "control/human_move.h"
#include "control/move_input.h"
#include "support/game_session_setup.h"

namespace velmora {
namespace {

using testing::Pieces;
using testing::SessionHarness;
using testing::Sq;

TEST(MoveInput, DraggingAPieceThatCannotMoveHintsThePiecesThatCan) {
  SessionHarness h(PlayingMode::PlayerPlayer);
  EXPECT_FALSE(DragOver(*h, Sq("a1"), Sq("b2")));
  ASSERT_FALSE(h.window.hints.empty());
  EXPECT_EQ(h.window.hints.back(), (std::vector<int>{Sq("a3"), Sq("c3"), Sq("e3"), Sq("g3")}));
  // A drag that is accepted clears the hints.
  EXPECT_TRUE(DragOver(*h, Sq("c3"), Sq("d4")));
  EXPECT_TRUE(h.window.hints.back().empty());

  // With a single legal move its two squares are shown.
  h.SetUp(Pieces({{"a3", kWhiteMan}, {"h8", kBlackMan}}), kWhite);
  EXPECT_FALSE(DragOver(*h, Sq("h8"), Sq("g7")));
  EXPECT_EQ(h.window.hints.back(), (std::vector<int>{Sq("a3"), Sq("b4")}));
}

TEST(MoveInput, AClickOnAPieceWithOneMoveOrOnTheOnlyDestinationPlaysIt) {
  struct Case {
    const char* clicked;
    const char* from;
    const char* to;
  };
  // At the start a3 has one move, and only g3 reaches h4.
  for (const Case c : {Case{"a3", "a3", "b4"}, Case{"h4", "g3", "h4"}}) {
    SessionHarness h(PlayingMode::PlayerPlayer);
    ClickSquare(*h, Sq(c.clicked));
    ASSERT_TRUE(h->flags.req_drop) << c.clicked;
    EXPECT_EQ(h->flags.drop_from, Sq(c.from));
    EXPECT_EQ(h->flags.drop_to, Sq(c.to));
    EXPECT_EQ(h->input.current_square, 0);  // the memory is cleared
  }
  // A piece with two moves waits for the second click.
  SessionHarness h(PlayingMode::PlayerPlayer);
  ClickSquare(*h, Sq("c3"));
  EXPECT_FALSE(h->flags.req_drop);
}

TEST(MoveInput, AKingsCaptureBackToItsSquareIsDroppedOnThatSquare) {
  SessionHarness h(PlayingMode::PlayerPlayer);
  h.SetUp(Pieces({{"e1", kWhiteKing}, {"d2", kBlackMan}, {"f2", kBlackMan}, {"d4", kBlackMan}, {"f4", kBlackMan},
                  {"h8", kBlackMan}}),
          kWhite);
  EXPECT_TRUE(DragOver(*h, Sq("e1"), Sq("e1")));
  ASSERT_TRUE(DropOnBoard(*h, Sq("e1"), Sq("e1")));
  EXPECT_EQ(h.MoveText(1, kWhite), "e1:e1 ");
  EXPECT_EQ(h->board().CountPieces(kBlack), 1);

  // Any other drop on the start square plays nothing and shows the hints.
  SessionHarness other(PlayingMode::PlayerPlayer);
  EXPECT_FALSE(DropOnBoard(*other, Sq("c3"), Sq("c3")));
  EXPECT_TRUE(other->input.hints_shown);
  EXPECT_EQ(other->side_to_move(), kWhite);
}

TEST(MoveInput, CapturesWithTheSameSquaresAreChosenFromAList) {
  SessionHarness h(PlayingMode::PlayerPlayer);
  h->play.notation = Notation::Numeric;
  const FenResult fen = fen_to_position("W:WK15:B25,26,27,28,19,14,9,10,12,7");
  ASSERT_TRUE(fen.ok);
  h.SetUp(fen.position, kWhite);
  h.window.choice_answers.push_back(1);
  ASSERT_TRUE(DropOnBoard(*h, square_from_number(15), square_from_number(29)));
  ASSERT_GE(h.window.questions.size(), 3u);
  EXPECT_EQ(h.window.questions[0], "      Please, select move!");
  EXPECT_EQ(h.window.questions[1].substr(0, 6), "1- 15x");
  EXPECT_EQ(h.window.questions[2].substr(0, 6), "2- 15x");
  EXPECT_EQ(h.MoveText(1, kWhite), "15x29 ");
  // The chosen route is kept for the game file and the protocol.
  const StoredRoute& route = h->record().stored_route;
  EXPECT_EQ(route.full_move, 1);
  EXPECT_EQ(route.side, kWhite);
  EXPECT_EQ("2- 15" + route.route + "x29", h.window.questions[2]);
  EXPECT_TRUE(h.protocol.Contains("15" + route.route + "x29"));
}

TEST(MoveInput, TheTurnedBoardMapsDisplaySquares) {
  SessionHarness h(PlayingMode::PlayerPlayer);
  h->play.rotated = true;
  Drop(*h, 33 - Sq("c3"), 33 - Sq("d4"));
  EXPECT_EQ(h.MoveText(1, kWhite), "c3-d4 ");
}

TEST(MoveInput, BadDropsAreLoggedAndRefused) {
  SessionHarness h(PlayingMode::PlayerPlayer);
  EXPECT_FALSE(DragOver(*h, 0, 5));
  EXPECT_TRUE(h.protocol.Contains(" ERROR DRAGOVER 1118  =0 5"));
  EXPECT_FALSE(DropOnBoard(*h, 40, 1));
  EXPECT_TRUE(h.protocol.Contains(" ERROR DRAGDROP 1117  =40 1"));
  EXPECT_FALSE(DropOnBoard(*h, Sq("c3"), Sq("e5")));
  EXPECT_TRUE(h.protocol.Contains(" ERROR DRAGDROP 1287  kol_moves=0 7"));
  EXPECT_TRUE(h.protocol.Contains(" -->vyv_d gl=1 colxod=1"));
  EXPECT_EQ(h->record().npxoda, 1);

  // No drop while the engine plays both sides, nor in set-up mode.
  SessionHarness engines(PlayingMode::ComputerComputer);
  EXPECT_FALSE(DropOnBoard(*engines, Sq("c3"), Sq("d4")));
  EXPECT_FALSE(DragOver(*engines, Sq("c3"), Sq("d4")));
  SessionHarness set_up(PlayingMode::PlayerPlayer);
  set_up->flags.setup_mode = true;
  EXPECT_FALSE(DropOnBoard(*set_up, Sq("c3"), Sq("d4")));
}

}  // namespace
}  // namespace velmora
