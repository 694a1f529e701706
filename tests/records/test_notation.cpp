/*
 * Checks how board squares, moves and whole positions are turned into text and back. Squares run
 * from index 1 to 32 and have an algebraic name and a number, and the first tests convert between
 * the three, including input that names no dark square. The move tests place a position at ply 1
 * of the worker tables, generate its move list and ask for the text of an entry, so the list has
 * to exist before the text is read. The last test writes complete positions in FEN form.
 */
#include "records/notation.h"

#include <gtest/gtest.h>

#include "rules/move_generation.h"
#include "support/board_diagram.h"

namespace velmora {
namespace {

using testing::FromDiagram;

// Indexes climb from a1 while the numbers count down from b8, four squares to a row. Index 14 is
// the second dark square of the fourth row, d4, and four full rows lie above it, so its number is
// 4 * 4 + 2 = 18.
TEST(SquareNames, BothNotationsFollowTheFixedMapping) {
  struct Case {
    int index;
    const char* algebraic;
    const char* numeric;
  };
  const Case cases[] = {{1, "a1", "29"}, {4, "g1", "32"}, {5, "b2", "25"}, {14, "d4", "18"},
                        {24, "h6", "12"}, {29, "b8", "1"}, {32, "h8", "4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(square_text(c.index, Notation::Chess), c.algebraic);
    EXPECT_EQ(square_text(c.index, Notation::Numeric), c.numeric);
    EXPECT_EQ(algebraic_text(c.index), c.algebraic);
    EXPECT_EQ(square_from_number(square_number(c.index)), c.index);
    EXPECT_EQ(square_from_text(c.algebraic), c.index);
    EXPECT_EQ(square_from_text(c.numeric), c.index);
  }
}

// Failure has no exception or error code: a bad index gives empty text, or a single blank from
// algebraic_text, and bad text gives square 0, which is never a real index.
TEST(SquareNames, OffTheBoard) {
  EXPECT_EQ(square_text(0, Notation::Chess), "");
  EXPECT_EQ(square_text(33, Notation::Numeric), "");
  EXPECT_EQ(algebraic_text(0), " ");
  EXPECT_EQ(square_number(-1), 0);
  EXPECT_EQ(square_from_number(33), 0);
  EXPECT_EQ(square_from_text("C3"), 0);  // case-sensitive; callers lower-case first
  EXPECT_EQ(square_from_text("a2"), 0);  // a light square
  EXPECT_EQ(square_from_text(""), 0);
}

TEST(SquareNames, ConversionsBetweenNotations) {
  EXPECT_EQ(square_from_text("22"), 10);
  EXPECT_EQ(square_from_text("c3"), 10);
  EXPECT_EQ(to_numeric_text("c3"), "22");
  EXPECT_EQ(to_numeric_text("22"), "22");
  EXPECT_EQ(to_algebraic_text("22"), "c3");
  EXPECT_EQ(to_algebraic_text("x"), "b8");  // not a number: taken as 1
}

// Owns one set of worker tables per test and uses ply 1 of it as scratch space, so each TextOf
// call replaces the position and list left by the one before.
class MoveTexts : public ::testing::Test {
 protected:
  std::string TextOf(const Position& position, int side, int from, int to, Notation notation, bool records) {
    tables_->position(1) = position;
    if (records) {
      GenerateMoveRecords(*tables_, 1, side);
    } else {
      GenerateSuccessors(*tables_, 1, side);
    }
    // Entries count from 1 up to and including kvs(1). The first entry with the wanted start and
    // end wins, so two captures that share both ends can't be told apart here.
    for (int i = 1; i <= tables_->kvs(1); ++i) {
      const MoveTextResult result = move_text(*tables_, 1, i, notation);
      if (result.start == from && result.end == to) return result.text;
    }
    return "(no such move)";
  }
  std::unique_ptr<WorkerTables> tables_ = WorkerTables::Create();
};

TEST_F(MoveTexts, QuietMovesAndCapturesInBothNotationsAndBothForms) {
  const Position quiet = FromDiagram("........\n........\n.w......\n");  // b6
  const Position capture = FromDiagram("........\n........\n........\n........\n...b....\n..w.....\n");
  // Both generators have to yield the same text. A quiet move is joined by "-" in either notation,
  // while a capture takes ":" in chess notation and "x" in numeric, as in c3:e5 and 22x15.
  for (bool records : {false, true}) {
    SCOPED_TRACE(records ? "records" : "successors");
    EXPECT_EQ(TextOf(quiet, kWhite, 21, 25, Notation::Chess, records), "b6-a7");
    EXPECT_EQ(TextOf(FromDiagram("........\n........\n.b......\n"), kBlack, 21, 17, Notation::Chess, records), "b6-a5");
    EXPECT_EQ(TextOf(FromDiagram("........\n........\n.b......\n"), kBlack, 21, 17, Notation::Numeric, records), "9-13");
    EXPECT_EQ(TextOf(capture, kWhite, 10, 19, Notation::Chess, records), "c3:e5");
    EXPECT_EQ(TextOf(capture, kWhite, 10, 19, Notation::Numeric, records), "22x15");
  }
}

TEST_F(MoveTexts, APromotingCaptureIsFoundThroughTheKingCode) {
  const Position promotion = FromDiagram("........\n..b.....\n.w......\n");  // b6 x c7 -> d8
  EXPECT_EQ(TextOf(promotion, kWhite, 21, 30, Notation::Chess, false), "b6:d8");
  // Reads the list that the TextOf call above left at ply 1, so that call has to come first. The
  // man left b6 but the record carries the king code, and the captured square 26 is c7.
  EXPECT_EQ(tables_->record(1, 1).code(), kWhiteKing);
  EXPECT_EQ(tables_->record(1, 1).captured_count(), 1);
  EXPECT_EQ(tables_->record(1, 1).captured(0), 26);
}

TEST_F(MoveTexts, AnEntryOutsideTheListHasNoText) {
  tables_->position(1) = Position::Initial();
  GenerateSuccessors(*tables_, 1, kWhite);
  EXPECT_EQ(move_text(*tables_, 1, 0, Notation::Numeric).text, "");
  // White has seven moves in the start position, so entry 8 is the first one past the end, just as
  // 0 lies before the first.
  EXPECT_EQ(move_text(*tables_, 1, 8, Notation::Numeric).text, "");
  EXPECT_EQ(move_text(*tables_, 1, 600, Notation::Numeric).start, 0);
}

TEST(PositionText, TheStartPosition) {
  // Squares are written in index order, a1 upwards, which is why the numbers start at 29 and not
  // at 1. A side without pieces keeps its letter and colon.
  EXPECT_EQ(position_to_fen(Position::Initial(), kWhite),
            "W:W29,30,31,32,25,26,27,28,21,22,23,24:B9,10,11,12,5,6,7,8,1,2,3,4.");
  EXPECT_EQ(position_to_fen(Position::Empty(), kBlack), "B:W:B.");
}

}  // namespace
}  // namespace velmora
