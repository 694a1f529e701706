#include "records/written_move.h"

#include <gtest/gtest.h>

#include <memory>

#include "rules/move_generation.h"

namespace velmora {
namespace {

constexpr int kPly = 1;

// A king on c1 (numeric 30) with two ways to take three pieces and land
// on a3: over e3, f6 and b4 turning on g5 and e7, or over e3, g7 and b4
// turning on h6 and f8.
constexpr const char* kTwoRoutes = "W:WK30:B23,17,11,8.";

class WrittenMoveTest : public ::testing::Test {
 protected:
  void SetUpPosition(const char* fen) {
    const FenResult start = fen_to_position(fen);
    ASSERT_TRUE(start.ok) << start.error;
    tables_->position(kPly) = start.position;
    GenerateMoveRecords(*tables_, kPly, start.side);
  }
  // The move the text names, as "from-to" in chess notation with the
  // captured squares, or "" when it names none.
  std::string Match(const std::string& text, Notation notation) {
    const std::string normal = normalise_move_text(text);
    const std::optional<MatchedMove> matched = match_legal_move(*tables_, kPly, read_written_move(normal, 0, notation));
    if (!matched) return "";
    const Move& move = tables_->record(kPly, matched->number);
    std::string out = algebraic_text(move.from()) + "-" + algebraic_text(move.to());
    for (int c = 0; c < move.captured_count(); ++c) out += " " + algebraic_text(move.captured(c));
    EXPECT_LE(matched->length, normal.size()) << text;
    return out;
  }

  std::unique_ptr<WorkerTables> tables_ = WorkerTables::Create();
};

TEST_F(WrittenMoveTest, ReadsTheQuietMovesOfBothNotations) {
  SetUpPosition("W:W21-32:B1-12");
  struct Case {
    const char* text;
    Notation notation;
    const char* move;
  };
  const Case cases[] = {
      {"c3-d4", Notation::Chess, "c3-d4"},
      {"C3-D4", Notation::Chess, "c3-d4"},
      {"c3d4", Notation::Chess, "c3-d4"},
      {"c3 d4", Notation::Chess, "c3-d4"},
      {"cd4", Notation::Chess, "c3-d4"},
      {"ed4", Notation::Chess, "e3-d4"},
      {"сd4", Notation::Chess, "c3-d4"},  // a Cyrillic с
      {"С3-d4", Notation::Chess, "c3-d4"},
      {"еf4", Notation::Chess, "e3-f4"},  // a Cyrillic е
      {"c3-b5", Notation::Chess, ""},
      {"22-18", Notation::Chess, ""},  // numeric text read in chess notation
      {"22-18", Notation::Numeric, "c3-d4"},
      {"22x17", Notation::Numeric, "c3-b4"},
      {"2218", Notation::Numeric, "c3-d4"},
      {"c3-d4", Notation::Numeric, ""},
      {"122-18", Notation::Numeric, ""},  // not a square: part of a longer number
  };
  for (const Case& c : cases) EXPECT_EQ(Match(c.text, c.notation), c.move) << c.text;
}

TEST_F(WrittenMoveTest, NumericSquaresAreWholeNumbers) {
  // A king on 13 reaches both 2 and 22: "13-22" must not be read as 13-2.
  SetUpPosition("W:WK13:B4.");
  EXPECT_EQ(Match("13-22", Notation::Numeric), "a5-c3");
  EXPECT_EQ(Match("13-2 ", Notation::Numeric), "a5-d8");
  EXPECT_EQ(Match("13-9", Notation::Numeric), "a5-b6");
}

TEST_F(WrittenMoveTest, ReadsCapturesInFullAndShortForm) {
  SetUpPosition("W:W22:B18.");
  for (const char* text : {"c3:e5", "c3xe5", "c3-e5", "c:e5", "ce5", "сe5"}) EXPECT_EQ(Match(text, Notation::Chess), "c3-e5 d4") << text;
  EXPECT_EQ(Match("22x15", Notation::Numeric), "c3-e5 d4");
}

TEST_F(WrittenMoveTest, AWrittenRouteChoosesAmongCapturesThatShareStartAndEnd) {
  SetUpPosition(kTwoRoutes);
  struct Case {
    const char* text;
    Notation notation;
    const char* move;
  };
  const Case cases[] = {
      {"c1:a3", Notation::Chess, "c1-a3 e3 f6 b4"},  // no route: the first in the list
      {"c1:g5:e7:a3", Notation::Chess, "c1-a3 e3 f6 b4"},
      {"c1:h6:f8:a3", Notation::Chess, "c1-a3 e3 g7 b4"},
      {"c1xh6xf8xa3", Notation::Chess, "c1-a3 e3 g7 b4"},
      {"c:h6:f8:a3", Notation::Chess, "c1-a3 e3 g7 b4"},
      {"30x12x3x21", Notation::Numeric, "c1-a3 e3 g7 b4"},
      {"30-12-3-21", Notation::Numeric, "c1-a3 e3 g7 b4"},
      {"30x16x7x21", Notation::Numeric, "c1-a3 e3 f6 b4"},
      {"30x21", Notation::Numeric, "c1-a3 e3 f6 b4"},
      // Routes no capture can take.
      {"c1:h6:a3", Notation::Chess, ""},
      {"c1:g5:b4:a3", Notation::Chess, ""},
      {"c1:h6:f8:d6:a3", Notation::Chess, ""},
      {"30x12x21", Notation::Numeric, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Match(c.text, c.notation), c.move) << c.text;
}

TEST(AsWrittenMove, ReadsMovesWrittenWithAnArrow) {
  struct Case {
    const char* text;
    Notation notation;
    int start;
    int end;
    std::size_t length;
  };
  const Case cases[] = {
      {"c3>d4", Notation::Chess, square_from_text("c3"), square_from_text("d4"), 5},
      {"22>18", Notation::Numeric, square_from_number(22), square_from_number(18), 5},
      {"9>13", Notation::Numeric, square_from_number(9), square_from_number(13), 4},
      {"22>9 ", Notation::Numeric, square_from_number(22), square_from_number(9), 4},
  };
  for (const Case& c : cases) {
    const std::optional<AsWrittenMove> move = read_as_written_move(c.text, 0, c.notation);
    ASSERT_TRUE(move) << c.text;
    EXPECT_EQ(move->start, c.start) << c.text;
    EXPECT_EQ(move->end, c.end) << c.text;
    EXPECT_EQ(move->length, c.length) << c.text;
  }
  EXPECT_FALSE(read_as_written_move("c3-d4", 0, Notation::Chess));
  EXPECT_FALSE(read_as_written_move("9>13", 0, Notation::Chess));  // one-character squares are numeric
  EXPECT_FALSE(read_as_written_move("z9>q1", 0, Notation::Chess));
  EXPECT_FALSE(read_as_written_move("c3>", 0, Notation::Chess));
}

}  // namespace
}  // namespace velmora
