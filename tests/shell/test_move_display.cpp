// The move display: the route of a capture retraced on the board, and the
// steps the board shows for quiet moves, captures and crowning moves.
#include "shell/move_display.h"

#include <gtest/gtest.h>

#include "control/human_move.h"
#include "support/game_session_setup.h"

namespace velmora {
namespace {

using testing::Pieces;
using testing::SessionHarness;
using testing::Sq;

BoardSquares Board(std::initializer_list<std::pair<const char*, int>> pieces) { return Pieces(pieces).Squares(); }

// Squares are numbered from 1 and the array from 0, hence the minus one.
int At(const BoardSquares& squares, const char* name) { return squares[static_cast<std::size_t>(Sq(name) - 1)]; }

std::vector<int> Squares(std::initializer_list<const char*> names) {
  std::vector<int> squares;
  for (const char* name : names) squares.push_back(Sq(name));
  return squares;
}

// capture_landings gets only the two ends and the captured pieces, so it has to search for the
// squares in between.
TEST(MoveDisplay, CaptureRoutesAreRetracedForMenAndFlyingKings) {
  struct Case {
    const char* name;
    BoardSquares before;
    const char* from;
    const char* to;
    std::vector<int> captured;
    std::vector<int> landings;
  };
  // The man on c3 jumps d4 to e5, then f6 to g7, so the landings are e5 and g7, with the final
  // square included. The order of the captured list must not matter. In the row without a route
  // the man still gets to e5, but h6 cannot be jumped from there; the result is then empty, not
  // the part that worked. A quiet move has no landings either.
  const Case cases[] = {
      {"man, two jumps", Board({{"c3", kWhiteMan}, {"d4", kBlackMan}, {"f6", kBlackMan}}), "c3", "g7",
       Squares({"d4", "f6"}), Squares({"e5", "g7"})},
      {"man jumping backwards", Board({{"e5", kWhiteMan}, {"d4", kBlackMan}}), "e5", "c3", Squares({"d4"}),
       Squares({"c3"})},
      // The king must stop on e5, not d4 or f6, to reach the second piece.
      {"king choosing its landing", Board({{"a1", kWhiteKing}, {"c3", kBlackMan}, {"f4", kBlackMan}}), "a1", "h2",
       Squares({"c3", "f4"}), Squares({"e5", "h2"})},
      {"the pieces listed out of order", Board({{"c3", kWhiteMan}, {"d4", kBlackMan}, {"f6", kBlackMan}}), "c3", "g7",
       Squares({"f6", "d4"}), Squares({"e5", "g7"})},
      {"a route that does not exist", Board({{"c3", kWhiteMan}, {"d4", kBlackMan}, {"h6", kBlackMan}}), "c3", "g7",
       Squares({"d4", "h6"}), {}},
      {"a quiet move", Board({{"c3", kWhiteMan}}), "c3", "d4", {}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(capture_landings(c.before, Sq(c.from), Sq(c.to), c.captured), c.landings) << c.name;
}

// The black man on a7 takes no part in the capture; it is there to show that the frames leave
// other pieces alone.
TEST(MoveDisplay, ACaptureVisitsEveryLandingThenTheCapturedPiecesGo) {
  PlayedMove move;
  move.before = Board({{"c3", kWhiteMan}, {"d4", kBlackMan}, {"f6", kBlackMan}, {"a7", kBlackMan}});
  move.from = Sq("c3");
  move.to = Sq("g7");
  move.captured = Squares({"d4", "f6"});
  const std::vector<MoveDisplayFrame> frames = move_display_frames(move);
  // The frames are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(frames.size(), 5u);  // lift, e5, g7, d4 gone, f6 gone
  for (const MoveDisplayFrame& frame : frames) {
    EXPECT_EQ(frame.pause_ms, kMoveDisplayPauseMs);
    EXPECT_TRUE(frame.sound);
  }
  EXPECT_EQ(At(frames[0].squares, "c3"), kEmpty);
  EXPECT_EQ(At(frames[1].squares, "e5"), kWhiteMan);
  EXPECT_EQ(At(frames[2].squares, "e5"), kEmpty);  // restored when the piece moves on
  EXPECT_EQ(At(frames[2].squares, "g7"), kWhiteMan);
  // Captured pieces stay on the board until the moving piece has reached its last square, then go
  // one per frame in the order of the list.
  EXPECT_EQ(At(frames[2].squares, "d4"), kBlackMan);
  EXPECT_EQ(At(frames[3].squares, "d4"), kEmpty);
  EXPECT_EQ(At(frames[3].squares, "f6"), kBlackMan);
  // Comparing the whole board also shows that nothing is left behind on c3 or e5.
  EXPECT_EQ(frames.back().squares, Board({{"g7", kWhiteMan}, {"a7", kBlackMan}}));
}

// A quiet move needs two frames, the lift and the arrival. The man is already a king in the
// arrival frame, so crowning adds no frame of its own.
TEST(MoveDisplay, AManReachingTheFarRowArrivesCrownedAndTwoHumansSeeNoPauses) {
  PlayedMove move;
  move.before = Board({{"c7", kWhiteMan}, {"h8", kBlackMan}});
  move.from = Sq("c7");
  move.to = Sq("d8");
  move.two_humans = true;
  const std::vector<MoveDisplayFrame> frames = move_display_frames(move);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].pause_ms, 0);
  EXPECT_FALSE(frames[0].sound);
  EXPECT_EQ(frames[1].pause_ms, 0);
  EXPECT_TRUE(frames[1].sound);  // one click for the whole move
  EXPECT_EQ(At(frames[1].squares, "d8"), kWhiteKing);

  // The same PlayedMove is used again with a new board and new ends; it still has no captured
  // pieces. Black crowns on row 1.
  move.before = Board({{"b2", kBlackMan}});
  move.from = Sq("b2");
  move.to = Sq("a1");
  EXPECT_EQ(At(move_display_frames(move).back().squares, "a1"), kBlackKing);
  // Nothing to show for a move from an empty square.
  move.from = Sq("c3");
  // The board still holds only the man on b2, so c3 is empty.
  EXPECT_TRUE(move_display_frames(move).empty());
}

TEST(MoveDisplay, EveryMovePlayedInTheGameReachesTheWindowButBatchWorkShowsNone) {
  SessionHarness h(PlayingMode::PlayerPlayer);
  h.SetUp(Pieces({{"c3", kWhiteMan}, {"d4", kBlackMan}, {"f6", kBlackMan}, {"a7", kBlackMan}, {"e7", kBlackMan}}),
          kWhite);
  // Whatever the set-up reported is dropped, so the counts below cover only the moves made here.
  h.window.played_moves.clear();
  ASSERT_TRUE(DropOnBoard(*h, Sq("c3"), Sq("g7")));
  ASSERT_EQ(h.window.played_moves.size(), 1u);
  const PlayedMove& shown = h.window.played_moves.back();
  EXPECT_EQ(shown.from, Sq("c3"));
  EXPECT_EQ(shown.to, Sq("g7"));
  EXPECT_EQ(shown.captured, Squares({"d4", "f6"}));
  EXPECT_TRUE(shown.two_humans);
  // The window gets the position from before the move, with the man still on c3; the frames cannot
  // be built without it.
  EXPECT_EQ(shown.before[static_cast<std::size_t>(Sq("c3") - 1)], kWhiteMan);

  // Black's reply is accepted and played while the flag is set, yet the count stays at 1: the flag
  // silences the display, not the move.
  h->flags.batch_job_running = true;
  ASSERT_TRUE(DropOnBoard(*h, Sq("a7"), Sq("b6")));
  EXPECT_EQ(h.window.played_moves.size(), 1u);
}

}  // namespace
}  // namespace velmora
