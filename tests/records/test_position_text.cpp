#include <gtest/gtest.h>

#include "records/notation.h"

namespace velmora {
namespace {

TEST(FenToPosition, ReadsPiecesKingsAndTheSideToMove) {
  const FenResult white = fen_to_position("w:w29,k5:b1.");
  ASSERT_TRUE(white.ok) << white.error;
  EXPECT_EQ(white.side, kWhite);
  EXPECT_EQ(white.position[1], kWhiteMan);    // 29 = a1
  EXPECT_EQ(white.position[25], kWhiteKing);  // 5 = a7
  EXPECT_EQ(white.position[29], kBlackMan);   // 1 = b8
  EXPECT_EQ(white.position.CountPieces(kWhite) + white.position.CountPieces(kBlack), 3);
  EXPECT_EQ(fen_to_position("b:w29:b1").side, kBlack);
}

TEST(FenToPosition, AcceptsTheUsualSpellings) {
  const Position start = Position::Initial();
  const char* spellings[] = {
      "W:W29,30,31,32,25,26,27,28,21,22,23,24:B9,10,11,12,5,6,7,8,1,2,3,4.",
      "W:W21,22,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12",
      "W:W21-32:B1-12",
      "W:B1-12:W21-32.",
      "w:wa1,c1,e1,g1,b2,d2,f2,h2,a3,c3,e3,g3:bb6,d6,f6,h6,a7,c7,e7,g7,b8,d8,f8,h8",
      " W : W21-32 : B1-12 . ",
  };
  for (const char* text : spellings) {
    SCOPED_TRACE(text);
    const FenResult result = fen_to_position(text);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.position.SameSquares(start));
    EXPECT_EQ(result.side, kWhite);
  }
}

TEST(FenToPosition, RoundTripsThroughPositionToFen) {
  const char* texts[] = {"W:WK29,K22,18,27:B6,7,10,14,15,K4.", "B:W:BK1.", "W:W32:B."};
  for (const char* text : texts) {
    const FenResult result = fen_to_position(text);
    ASSERT_TRUE(result.ok) << text << ": " << result.error;
    const FenResult again = fen_to_position(position_to_fen(result.position, result.side));
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(again.position.SameSquares(result.position)) << text;
    EXPECT_EQ(again.side, result.side);
  }
}

TEST(FenToPosition, RefusesMalformedTextWithAReason) {
  const char* bad[] = {
      "",              // nothing
      ".",             // nothing but the full stop
      "X:W1:B2",       // no side to move
      "W",             // no sections
      "W:W33:B1",      // no square 33
      "W:W0:B1",       // no square 0
      "W:W1,1:B2",     // a square twice
      "W:W1:B1",       // a square for both sides
      "W:W1:W2",       // a section twice
      "W:Q1:B2",       // unknown section
      "W:W1,,2:B3",    // an empty token
      "W:Wx:B3",       // not a square
      "W:Wa2:B3",      // a light square
      "W:W12-1:B3",    // a range backwards
      "W:W1-40:B3",    // a range off the board
      "W:WKK1:B3",     // two king marks
      "W:W123:B3",     // three digits
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    const FenResult result = fen_to_position(text);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
  }
}

TEST(FenToPosition, RefusesPositionsNoGameCanReach) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"W:W21-32:B1-12", true},     // the start: twelve a side
      {"W:WK1:BK32", true},         // kings stand anywhere
      {"W:W32:B", true},            // a side without pieces: the game is over, the position sound
      {"W:W1:B20", false},          // a white man on the row where it is crowned
      {"B:W5:B30", false},          // a black man likewise
      {"W:W17-32:B1-12", false},    // sixteen white pieces
      {"W:W21-32:BK1-13", false},   // thirteen black pieces, kings or not
  };
  for (const Case& c : cases) {
    const FenResult result = fen_to_position(c.text);
    EXPECT_EQ(result.ok, c.ok) << c.text << ": " << result.error;
  }
  EXPECT_NE(fen_to_position("W:W1:B20").error.find("a white man on its crowning row (square 1)"), std::string::npos);
}

}  // namespace
}  // namespace velmora
