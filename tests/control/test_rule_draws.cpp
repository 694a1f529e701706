// The counting rules of draws: kings only, three kings against one, the
// long endings.
#include <gtest/gtest.h>

#include <vector>

#include "control/rule_draws.h"
#include "records/notation.h"

namespace velmora {
namespace {

// Feeds move_count_draw with whole games written as lists of boards and checks the half-move at
// which each counting rule first gives a draw. Line holds the list: its constructor places the
// pieces, Move and ShuffleKings append boards, and Draw judges everything so far. Most tests stop
// one half-move short, expect no draw, then add the last one. Since the list only grows, calls on
// one Line continue the same game.
int Sq(const char* name) { return square_from_text(name); }

// A game as the list of its positions, built move by move (legality is
// not the rule's business).
class Line {
 public:
  explicit Line(std::initializer_list<std::pair<const char*, int>> pieces) {
    BoardSquares start{};
    for (const auto& [square, code] : pieces) start[static_cast<std::size_t>(Sq(square) - 1)] = static_cast<std::int8_t>(code);
    positions_.push_back(start);
  }
  // Appends a changed copy of the last board and leaves the earlier ones alone. The two squares
  // must differ, because the origin is emptied after the target is filled.
  void Move(const char* from, const char* to, const char* captured = nullptr) {
    BoardSquares next = positions_.back();
    const auto f = static_cast<std::size_t>(Sq(from) - 1);
    const auto t = static_cast<std::size_t>(Sq(to) - 1);
    next[t] = next[f];
    next[f] = 0;
    if (captured != nullptr) next[static_cast<std::size_t>(Sq(captured) - 1)] = 0;
    positions_.push_back(next);
  }
  // Both kings step to and fro: `n` half-moves, White first.
  void ShuffleKings(int n, const char* white_a, const char* white_b, const char* black_a, const char* black_b) {
    for (int i = 0; i < n; ++i) {
      // The list starts with one board, so an odd size means White is to move. Moves added by Move
      // count too, and a later shuffle goes on with the right side.
      const bool white = positions_.size() % 2 == 1;
      const char* a = white ? white_a : black_a;
      const char* b = white ? white_b : black_b;
      // The king goes to whichever of its two squares is free, so a new call picks up where the
      // last one left it.
      if (positions_.back()[static_cast<std::size_t>(Sq(a) - 1)] != 0) Move(a, b);
      else Move(b, a);
    }
  }
  RuleDraw Draw() const { return move_count_draw(positions_); }

 private:
  std::vector<BoardSquares> positions_;
};

// Eight pieces have no long-ending limit and neither side has a lone king, which leaves the
// kings-only rule to be tested by itself.
Line EightPieces() {
  return Line({{"a1", kWhiteKing}, {"e1", kWhiteMan}, {"g1", kWhiteMan}, {"h2", kWhiteMan},
               {"h8", kBlackKing}, {"b8", kBlackMan}, {"d8", kBlackMan}, {"a7", kBlackMan}});
}

TEST(RuleDraws, FifteenMovesOfKingsOnly) {
  Line line = EightPieces();
  // 29 half-moves are 15 by White and 14 by Black; the draw needs Black's fifteenth.
  line.ShuffleKings(29, "a1", "b2", "h8", "g7");
  EXPECT_FALSE(line.Draw());
  line.ShuffleKings(1, "a1", "b2", "h8", "g7");
  EXPECT_EQ(line.Draw().code, kRuleDrawKingsOnly);
}

TEST(RuleDraws, AManMoveStartsTheKingsOnlyCountAgain) {
  Line line = EightPieces();
  // 14 moves each. The two man moves would make it 15, so without a new start the draw would
  // already stand.
  line.ShuffleKings(28, "a1", "b2", "h8", "g7");
  line.Move("h2", "g3");  // White's 15th move is a man's
  line.Move("a7", "b6");  // and so is Black's
  line.ShuffleKings(29, "a1", "b2", "h8", "g7");
  EXPECT_FALSE(line.Draw());
  line.ShuffleKings(1, "a1", "b2", "h8", "g7");
  EXPECT_EQ(line.Draw().code, kRuleDrawKingsOnly);
}

TEST(RuleDraws, ThreeKingsHaveFifteenMovesAgainstALoneKingEvenMovingMen) {
  // Five pieces have a long-ending limit of 30 moves, so a draw after 15 can come only from the
  // lone-king rule.
  Line line({{"a1", kWhiteKing}, {"c1", kWhiteKing}, {"e1", kWhiteKing}, {"h2", kWhiteMan}, {"h8", kBlackKing}});
  line.ShuffleKings(10, "a1", "b2", "h8", "g7");
  line.Move("h2", "g3");  // White's sixth move is a man's: the count goes on
  // 10 + 1 + 18 makes 29 half-moves, and this run begins with Black.
  line.ShuffleKings(18, "a1", "b2", "h8", "g7");
  EXPECT_FALSE(line.Draw());
  line.ShuffleKings(1, "a1", "b2", "h8", "g7");  // Black's 15th move
  EXPECT_EQ(line.Draw().code, kRuleDrawLoneKing);
}

TEST(RuleDraws, LongEndingsByPieceCount) {
  Line two({{"a1", kWhiteKing}, {"h8", kBlackKing}});
  two.ShuffleKings(9, "a1", "b2", "h8", "g7");
  EXPECT_FALSE(two.Draw());
  two.ShuffleKings(1, "a1", "b2", "h8", "g7");
  const RuleDraw draw = two.Draw();
  EXPECT_EQ(draw.code, kRuleDrawLongEnding);
  EXPECT_EQ(draw.moves, 5);
  EXPECT_EQ(draw.pieces, 2);

  struct Case {
    int pieces;
    int moves;
  };
  // Zero means that no limit applies to that number of pieces.
  for (const Case c : {Case{1, 0}, Case{2, 5}, Case{3, 5}, Case{4, 30}, Case{5, 30}, Case{6, 60}, Case{7, 60}, Case{8, 0}})
    EXPECT_EQ(long_ending_moves(c.pieces), c.moves) << c.pieces;
}

TEST(RuleDraws, ACaptureChangesTheBalanceAndStartsTheCountAgain) {
  Line line({{"a1", kWhiteKing}, {"c1", kWhiteKing}, {"h8", kBlackKing}, {"d8", kBlackMan}});
  line.ShuffleKings(6, "a1", "b2", "h8", "g7");
  line.Move("c1", "e1", "d8");  // stands for a capture: three pieces now
  // Three pieces allow 5 moves, or 10 half-moves. If the six before the capture still counted, the
  // draw would come during this run.
  line.ShuffleKings(9, "a1", "b2", "h8", "g7");
  EXPECT_FALSE(line.Draw());
  line.ShuffleKings(1, "a1", "b2", "h8", "g7");
  const RuleDraw draw = line.Draw();
  EXPECT_EQ(draw.code, kRuleDrawLongEnding);
  EXPECT_EQ(draw.pieces, 3);
}

TEST(RuleDraws, NoLongEndingWithoutKingsOnBothSides) {
  Line line({{"a1", kWhiteKing}, {"c1", kWhiteKing}, {"h8", kBlackMan}});
  // Ten half-moves would reach the limit for three pieces, but Black has only a man. Move is
  // called directly because ShuffleKings needs a king on each side.
  for (int i = 0; i < 5; ++i) {
    line.Move(i % 2 == 0 ? "a1" : "b2", i % 2 == 0 ? "b2" : "a1");
    line.Move(i % 2 == 0 ? "c1" : "d2", i % 2 == 0 ? "d2" : "c1");
  }
  EXPECT_FALSE(line.Draw());
}

}  // namespace
}  // namespace velmora
