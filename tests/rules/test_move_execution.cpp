/*
 * Checks what making a move leaves on the board and when a repeated position counts as a draw. The
 * move tests put a position at ply 1, generate for that ply, make an entry by its number and read
 * the result at ply 2; generating has to come first, since it fills the list and its count. The
 * repetition tests generate nothing: they write positions straight into the plies and ask about
 * ply 5.
 */
#include "rules/move_execution.h"

#include <gtest/gtest.h>

#include "rules/move_generation.h"
#include "support/board_diagram.h"

namespace velmora {
namespace {

using testing::FromDiagram;

class MoveExecution : public ::testing::Test {
 protected:
  // Index of the successor or record of `ply` moving from `from` to `to`.
  int FindSuccessor(int ply, int from, int to) {
    // Entries are numbered from 1, which leaves 0 free to mean that none was found.
    for (int i = 1; i <= tables_->kvs(ply); ++i) {
      const Position result = ResultOfSuccessor(*tables_, ply, i);
      // Judged by the resulting board alone, so `to` must be empty beforehand; a piece already
      // there would make any move away from `from` match.
      if (result[from] == kEmpty && result[to] != kEmpty) return i;
    }
    return 0;
  }

  std::unique_ptr<WorkerTables> tables_ = WorkerTables::Create();
};

TEST_F(MoveExecution, AQuietManMoveOntoTheLastRowCrowns) {
  tables_->position(1) = FromDiagram("........\n......w.\n");  // g7
  GenerateSuccessors(*tables_, 1, kWhite);
  // Squares are numbered from a1 = 1 to h8 = 32, four to a row, so g7 is 28.
  const int to_h8 = FindSuccessor(1, 28, 32);
  ASSERT_NE(to_h8, 0);
  MakeSuccessor(*tables_, 1, to_h8);
  EXPECT_EQ(tables_->position(2)[32], kWhiteKing);
  EXPECT_EQ(tables_->position(2)[28], kEmpty);

  GenerateMoveRecords(*tables_, 1, kWhite);
  // The man on g7 can step to f8 (31) or h8 (32), and each pass overwrites ply 2 with the next
  // result.
  for (int i = 1; i <= tables_->kvs(1); ++i) {
    MakeMoveRecord(*tables_, 1, i);
    const int to = tables_->record(1, i).to();
    EXPECT_EQ(tables_->position(2)[to], kWhiteKing) << to;
  }
}

TEST_F(MoveExecution, ACaptureRemovesEveryPieceTakenIncludingAKing) {
  // The white man on c3 takes d4, then the black king on d6, ending on c7.
  tables_->position(1) = FromDiagram("........\n........\n...B....\n........\n...b....\n..w.....\n");
  GenerateSuccessors(*tables_, 1, kWhite);
  ASSERT_EQ(tables_->kvs(1), 1);
  MakeSuccessor(*tables_, 1, 1);
  const Position& after = tables_->position(2);
  // 14 is d4 and 22 is d6. The man turns on e5 and stops on c7 (26), one row short of crowning, so
  // it is still a man.
  EXPECT_EQ(after[14], kEmpty);
  EXPECT_EQ(after[22], kEmpty);
  EXPECT_EQ(after[26], kWhiteMan);
  EXPECT_EQ(after.CountPieces(kBlack), 0);

  GenerateMoveRecords(*tables_, 1, kWhite);
  ASSERT_EQ(tables_->kvs(1), 1);
  MakeMoveRecord(*tables_, 1, 1);
  EXPECT_TRUE(tables_->position(2).SameSquares(after));
}

TEST_F(MoveExecution, MakingASuccessorCountsTheMove) {
  tables_->position(1) = Position::Initial();
  GenerateSuccessors(*tables_, 1, kWhite);
  // Read after generating, so that only the make call lies between the two readings.
  const std::uint64_t before = tables_->kxod;
  MakeSuccessor(*tables_, 1, 1);
  EXPECT_EQ(tables_->kxod, before + 1);
}

// A game record stand-in holding the positions before White's moves.
class FakeHistory : public GameHistory {
 public:
  // Entry 0 is the position before full move 1, hence the subtraction in SquaresBefore; for Black
  // there is no position and the answer is null.
  std::vector<BoardSquares> before_white;
  bool marked = false;
  int FullMoveCount() const override { return static_cast<int>(before_white.size()); }
  const BoardSquares* SquaresBefore(int full_move, int side) const override {
    return side == kWhite ? &before_white[static_cast<std::size_t>(full_move - 1)] : nullptr;
  }
  void MarkRepetitionFound() override { marked = true; }
};

class Repetition : public MoveExecution {
 protected:
  void SetPly(int ply, const Position& p) { tables_->position(ply) = p; }
  // The two boards differ only in where the lone king stands, b8 or d8.
  Position a_ = FromDiagram(".W......\n");
  Position b_ = FromDiagram("...W....\n");
};

TEST_F(Repetition, TheThirdOccurrenceOnTheSearchPathIsADraw) {
  SetPly(1, a_);
  SetPly(3, a_);
  SetPly(5, a_);
  const RepetitionResult result = IsRepetition(*tables_, 5, kWhite, {});
  EXPECT_TRUE(result.found);
  EXPECT_EQ(result.code, kRepetitionDrawCode);
  EXPECT_FALSE(result.from_history);
}

TEST_F(Repetition, OneEarlierOccurrenceIsNotYetARepetition) {
  SetPly(1, b_);
  SetPly(3, a_);
  SetPly(5, a_);
  const RepetitionResult result = IsRepetition(*tables_, 5, kWhite, {});
  EXPECT_FALSE(result.found);
  // Ply 5 itself is not counted: only ply 3 matches, and a draw needs two earlier matches.
  EXPECT_EQ(result.earlier_occurrences, 1);
}

TEST_F(Repetition, PositionsOfTheOtherSideToMoveDoNotCount) {
  SetPly(2, a_);
  SetPly(4, a_);
  SetPly(3, b_);
  SetPly(1, b_);
  // Counting plies 2 and 4, where Black is to move, would make this a third occurrence.
  SetPly(5, a_);
  EXPECT_FALSE(IsRepetition(*tables_, 5, kWhite, {}).found);
}

TEST_F(Repetition, TheCountContinuesIntoTheGame) {
  SetPly(1, b_);
  SetPly(3, a_);
  SetPly(5, a_);
  FakeHistory history;
  // Ply 3 gives one earlier match and the game's second move gives the other, which together with
  // ply 5 makes three.
  history.before_white = {b_.Squares(), a_.Squares()};
  RepetitionScope scope;
  scope.history = &history;
  const RepetitionResult result = IsRepetition(*tables_, 5, kWhite, scope);
  EXPECT_TRUE(result.found);
  EXPECT_TRUE(result.from_history);
  EXPECT_TRUE(history.marked);

  scope.skip_history = true;  // the endgame timing test looks at the search path only
  EXPECT_FALSE(IsRepetition(*tables_, 5, kWhite, scope).found);
}

TEST_F(Repetition, TheGiveAwayGameKnowsNoRepetition) {
  SetPly(1, a_);
  SetPly(3, a_);
  SetPly(5, a_);
  // The path is the one that is a draw in ordinary play; only this flag changes the answer.
  RepetitionScope scope;
  scope.giveaway = true;
  EXPECT_FALSE(IsRepetition(*tables_, 5, kWhite, scope).found);
}

}  // namespace
}  // namespace velmora
