#include "search/forecast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "rules/move_generation.h"
#include "search/engine.h"
#include "search/root_search.h"
#include "support/board_diagram.h"
#include "support/search_setup.h"

namespace velmora {
namespace {

using testing::FromDiagram;
using testing::SmallEngine;

// White: e1, c3, g3; Black: e5. After c3-d4 Black must take e5:c3; then
// White has four quiet moves and, in a fresh table, no hint for any.
const Position kCutAtPlyThree = FromDiagram(
    ".\n.\n.\n"
    "....b...\n"
    ".\n"
    "..w...w.\n"
    ".\n"
    "....w...\n");
// Squares are counted from White's side, four dark squares to a row: a1 is 1, a3 is 9, c3 is 10
// and h4 is 16.
constexpr int kC3 = 10, kD4 = 14, kG3 = 12, kH4 = 16;

// Finds the 1-based index of a move among the successors of a position, or 0 when it is not there.
// As a side effect ply 1 of the engine's tables is left holding the position and its successors,
// and some tests rely on that.
int RootIndexOf(Engine& engine, const Position& position, int side, int from, int to) {
  WorkerTables& tables = engine.tables();
  tables.position(1) = position;
  // SuccessorSquares is given no side, so the side to move has to be recorded for the ply.
  tables.SetSideToMove(1, side);
  GenerateSuccessors(tables, 1, side);
  for (int k = 1; k <= tables.kvs(1); ++k) {
    const MoveSquares squares = SuccessorSquares(engine, 1, k);
    if (squares.from == from && squares.to == to) return k;
  }
  return 0;
}

std::vector<std::string> TextsOf(const Forecast& forecast) {
  std::vector<std::string> texts;
  for (const ForecastMove& move : forecast.moves) texts.push_back(move.text);
  return texts;
}

class ForecastTest : public ::testing::Test {
 protected:
  ForecastTest() : engine_(protocol_, SmallEngine()) {
    request_.root = kCutAtPlyThree;
    request_.side = kWhite;
    request_.value = 120;
    // Eight plies are asked for; the lines below end earlier for want of a move, not because of
    // this length.
    request_.length = 8;
    request_.notation = Notation::Chess;
    request_.root_index = RootIndexOf(engine_, kCutAtPlyThree, kWhite, kC3, kD4);
  }
  // Declared before the engine, which receives it in its constructor and is destroyed first.
  NullProtocol protocol_;
  Engine engine_;
  ForecastRequest request_;
};

TEST_F(ForecastTest, AForecastWithoutAMoveAtPlyThreeStopsThere) {
  const Forecast forecast = BuildForecast(engine_, request_);
  EXPECT_EQ(TextsOf(forecast), (std::vector<std::string>{"c3-d4", "e5:c3"}));
  EXPECT_EQ(forecast.Entry(2), "e5:c3");
  EXPECT_EQ(forecast.Entry(3), "     ");
  EXPECT_EQ(forecast.Entry(12), "     ");
  EXPECT_EQ(BestLineText(forecast, {.first_full_move = 1}), "1.c3-d4 e5:c3 ");
  // The material at the end of the line: White's e1 and g3 against the man on c3.
  EXPECT_EQ(forecast.after.wm, 2);
  EXPECT_EQ(forecast.after.bm, 1);
  EXPECT_EQ(forecast.after.wk + forecast.after.bk, 0);
  EXPECT_EQ(forecast.final_side, kWhite);

  request_.notation = Notation::Numeric;
  EXPECT_EQ(TextsOf(BuildForecast(engine_, request_)), (std::vector<std::string>{"22-18", "15x22"}));
  request_.free_move = true;
  EXPECT_EQ(TextsOf(BuildForecast(engine_, request_)), (std::vector<std::string>{"22>18", "15>22"}));
}

TEST_F(ForecastTest, TheTablesHintCarriesTheLineOn) {
  WorkerTables& tables = engine_.tables();
  // Rebuilds the line by hand to reach the position at ply 3, since the entry must be stored for
  // exactly that position and side. Ply 1 still holds the successors generated by the fixture. At
  // ply 2 the forced capture is successor 1.
  tables.position(2) = ResultOfSuccessor(tables, 1, request_.root_index);
  GenerateSuccessors(tables, 2, kBlack);
  const Position after_capture = ResultOfSuccessor(tables, 2, 1);
  engine_.table().Store(after_capture, kWhite, -kInfinity, kInfinity, 0, 5, 2, 4);
  // At least three plies: the hint supplies White's move, and how far the line runs after it is
  // left open.
  EXPECT_GE(BuildForecast(engine_, request_).plies_filled(), 3);
  // Without a root move there is no line at all.
  request_.root_index = 0;
  EXPECT_EQ(BuildForecast(engine_, request_).plies_filled(), 0);
}

TEST_F(ForecastTest, WhereNothingKnowsTheMoveTheDecisionsLineGoesOn) {
  // Ply 3 has four quiet moves and no hint: the decision's own line says
  // g3-h4; a line move that is not legal there ends the forecast.
  request_.line = {{kC3, kD4, false}, {0, 0, true}, {kG3, kH4, false}};
  std::vector<std::string> texts = TextsOf(BuildForecast(engine_, request_));
  texts.resize(std::min<std::size_t>(texts.size(), 3));
  EXPECT_EQ(texts, (std::vector<std::string>{"c3-d4", "e5:c3", "g3-h4"}));
  request_.line[2] = {kC3, kD4, false};
  EXPECT_EQ(BuildForecast(engine_, request_).plies_filled(), 2);
}

// Endgame databases that cover every position from ply 3 on and answer
// White's positions with g3-h4.
class ScriptedEndgames : public EndgameDatabases {
 public:
  bool InScope8(const WorkerTables&, int ply) const override { return scope8 && ply >= 3; }
  bool InScope16(const WorkerTables&, int ply) const override { return scope16 && ply >= 3; }
  EndgameAnswer ProbeWithMove(Engine&, int, int side) override {
    // The empty answer means not known. Black never gets a move, so a line led by this database
    // ends after White's g3-h4.
    if (!move_known || side != kWhite) return {};
    return {true, 0, kG3, kH4};
  }
  // The "16" database knows White's position at ply 3 (a draw) and its
  // children: the draw holds only when White's man went to h4.
  EndgameAnswer ProbeValue(Engine& engine, int ply, int) override {
    // Plies other than 3 and 4 stay unknown. At ply 4 the children without a man on h4 report
    // 29200, which differs from the draw at ply 3, so g3-h4 is the move that keeps the value.
    if (ply != 3 && ply != 4) return {};
    const bool draw = ply == 3 || engine.tables().position(ply)[kH4] == kWhiteMan;
    return {true, draw ? 0 : 29200, 0, 0};
  }
  // Switched by the test between calls to decide which database covers the position and whether it
  // can name a move.
  bool scope8 = true;
  bool scope16 = false;
  bool move_known = true;
};

TEST_F(ForecastTest, TheDatabasesChooseTheMovesInTheirScope) {
  ScriptedEndgames endgames;
  engine_.SetEndgameDatabases(&endgames);
  const std::vector<std::string> with_database_move{"c3-d4", "e5:c3", "g3-h4"};
  EXPECT_EQ(TextsOf(BuildForecast(engine_, request_)), with_database_move);
  EXPECT_EQ(TextsOf(BuildForecastHintFirst(engine_, request_)), with_database_move);

  // The large-material database: the first move that keeps the value.
  endgames.scope8 = false;
  endgames.scope16 = true;
  EXPECT_EQ(TextsOf(BuildForecast(engine_, request_)), with_database_move);

  // A database without a move ends the line; the twin falls back on the hint.
  endgames.scope8 = true;
  endgames.scope16 = false;
  endgames.move_known = false;
  EXPECT_EQ(BuildForecast(engine_, request_).plies_filled(), 2);
  WorkerTables& tables = engine_.tables();
  // Called for its side effect: the forecasts above worked on the same tables, so ply 1 has to
  // hold the root's successors again before the line is rebuilt.
  RootIndexOf(engine_, kCutAtPlyThree, kWhite, kC3, kD4);
  tables.position(2) = ResultOfSuccessor(tables, 1, request_.root_index);
  GenerateSuccessors(tables, 2, kBlack);
  engine_.table().Store(ResultOfSuccessor(tables, 2, 1), kWhite, -kInfinity, kInfinity, 0, 5, 1, 4);
  EXPECT_GE(BuildForecastHintFirst(engine_, request_).plies_filled(), 3);
}

TEST(ForecastLength, ProvenDistancesFixTheLengthAndOddLengthsFallBackToTwelve) {
  struct Case {
    int value;
    int caller_length;
    int length;
  };
  // A countable win replaces the caller's length: 29991 is 9 plies from the end. 29500 is not
  // counted and keeps 14. 29501 would mean 499 plies and -29999 just 1, and both fall back to 12.
  // Of the callers' own lengths 256 is still accepted, while 0, 1 and 257 become 12.
  const Case cases[] = {
      {29991, 14, 9}, {-29991, 14, 9}, {29500, 14, 14}, {29501, 14, 12}, {-29999, 14, 12},
      {150, 14, 14},  {0, 1, 12},      {0, 0, 12},      {0, 256, 256},   {0, 257, 12},
  };
  for (const Case& c : cases) EXPECT_EQ(ForecastLength(c.value, c.caller_length), c.length) << c.value;
  // A database win tells no distance: the decided move's forecast takes the default length.
  EXPECT_EQ(PliesToProvenEnd(29200), 0);
  EXPECT_EQ(PliesToProvenEnd(-29991), 9);
}

// Builds a forecast from texts alone, with zero squares, for tests of the printed form.
Forecast HandMade(int root_side, std::vector<std::string> texts) {
  Forecast forecast;
  forecast.root_side = root_side;
  for (std::string& text : texts) forecast.moves.push_back({0, 0, std::move(text)});
  return forecast;
}

TEST(BestLine, MoveNumbersAndTheBlackFirstMark) {
  const Forecast black_first = HandMade(kBlack, {"f6-e5", "c3-d4", "e5:c3"});
  // With Black to move first, the opening move carries number 12 and the mark, and the next
  // number, 13, belongs to White's reply.
  EXPECT_EQ(NumberedForecastMoves(black_first, 12, ".."), (std::vector<std::string>{"12..f6-e5", "13.c3-d4", "e5:c3"}));
  EXPECT_EQ(BestLineText(black_first, {.first_full_move = 12}), "12...f6-e5 13.c3-d4 e5:c3 ");
  // In a tournament the line is withheld and dashes stand in its place.
  EXPECT_EQ(BestLineText(black_first, {.first_full_move = 12, .tournament = true}), "---");
  EXPECT_EQ(BestLineText(HandMade(kWhite, {}), {}), "");

  const Forecast columns = HandMade(kWhite, {"9-13", "22-5", "c3-d4"});
  // Short numeric moves are padded to five characters on the side where the digit is lacking,
  // which keeps the hyphens under each other: 9-13 gets a blank in front, 22-5 one behind.
  EXPECT_EQ(columns.Entry(1), " 9-13");
  EXPECT_EQ(columns.Entry(2), "22-5 ");
  EXPECT_EQ(columns.Entry(3), "c3-d4");
  EXPECT_EQ(columns.Entry(4), "     ");
}

TEST(BestLine, BreaksBeforePliesEighteenAndThirtySix) {
  const Forecast long_line = HandMade(kWhite, std::vector<std::string>(40, "a1-b2"));
  const std::string text = BestLineText(long_line, {.first_full_move = 1});
  const auto moves_in = [](const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = part.find("a1-b2"); at != std::string::npos; at = part.find("a1-b2", at + 1)) ++count;
    return count;
  };
  const std::size_t first_break = text.find('\n');
  const std::size_t second_break = text.find('\n', first_break + 1);
  ASSERT_NE(second_break, std::string::npos);
  EXPECT_EQ(text.find('\n', second_break + 1), std::string::npos);
  // Forty plies split into 17, 18 and 5, as the breaks come before plies 18 and 36.
  EXPECT_EQ(moves_in(text.substr(0, first_break)), 17u);
  EXPECT_EQ(moves_in(text.substr(first_break, second_break - first_break)), 18u);
  // Ten characters are the line break, four blanks and the move. Black's move has no number, and
  // ply 36 is Black's too.
  EXPECT_EQ(text.substr(first_break, 10), "\n    a1-b2");  // ply 18 is Black's
  EXPECT_EQ(text.substr(second_break, 10), "\n    a1-b2");
  EXPECT_EQ(BestLineText(long_line, {.first_full_move = 1, .wrap = false}).find('\n'), std::string::npos);
}

}  // namespace
}  // namespace velmora
