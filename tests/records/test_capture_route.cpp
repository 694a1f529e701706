#include "records/capture_route.h"

#include <gtest/gtest.h>

#include <memory>

#include "rules/move_execution.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

constexpr int kPly = 1;

struct Capture {
  Position before;
  Move move;
};

// The legal capture of the position that takes these pieces.
Capture CaptureOf(WorkerTables& tables, const char* fen, std::vector<std::string> captured) {
  const FenResult start = fen_to_position(fen);
  EXPECT_TRUE(start.ok) << start.error;
  tables.position(kPly) = start.position;
  GenerateMoveRecords(tables, kPly, start.side);
  for (int i = 1; i <= tables.kvs(kPly); ++i) {
    const Move& move = tables.record(kPly, i);
    std::vector<std::string> taken;
    for (int c = 0; c < move.captured_count(); ++c) taken.push_back(algebraic_text(move.captured(c)));
    if (taken == captured) return {start.position, move};
  }
  ADD_FAILURE() << "no such capture in " << fen;
  return {};
}

std::vector<std::string> Squares(const std::vector<int>& squares) {
  std::vector<std::string> out;
  for (int s : squares) out.push_back(algebraic_text(s));
  return out;
}

TEST(CaptureRoute, LandingSquaresAreWhereTheMoveTurnsOrJumpsOn) {
  auto tables = WorkerTables::Create();
  // A man taking d4, d6 and f6: c3, over d4 to e5, over d6 to c7...
  const Capture man = CaptureOf(*tables, "W:W22:B18,10,11", {"d4", "d6"});
  EXPECT_EQ(Squares(landing_squares(man.move)), (std::vector<std::string>{"e5"}));
  EXPECT_EQ(route_text(man.move, ':', Notation::Chess), "c3:e5:c7");
  EXPECT_EQ(route_text(man.move, 'x', Notation::Numeric), "22x15x6");
  // A king turning twice: c1 over e3 to g5, over f6 to e7, over b4 to a3.
  const Capture king = CaptureOf(*tables, "W:WK30:B23,17,11,8.", {"e3", "f6", "b4"});
  EXPECT_EQ(Squares(landing_squares(king.move)), (std::vector<std::string>{"g5", "e7"}));
  // A king taking two pieces on one line lands just beyond the first.
  const Capture straight = CaptureOf(*tables, "W:WK29:B25,15.", {"b2", "e5"});
  EXPECT_EQ(Squares(landing_squares(straight.move)), (std::vector<std::string>{"c3"}));
}

TEST(CaptureRoute, ARouteFitsWhenThePieceCanTravelItTakingExactlyItsPieces) {
  auto tables = WorkerTables::Create();
  const Capture king = CaptureOf(*tables, "W:WK30:B23,17,11,8.", {"e3", "f6", "b4"});
  auto fits = [&](std::vector<std::string> route) {
    std::vector<int> squares;
    for (const std::string& s : route) squares.push_back(square_from_text(s));
    return route_fits(king.move, king.before, squares);
  };
  EXPECT_TRUE(fits({"g5", "e7"}));
  EXPECT_FALSE(fits({}));                   // one leg cannot take pieces on three lines
  EXPECT_FALSE(fits({"h6", "f8"}));         // that is the other capture's way
  EXPECT_FALSE(fits({"g5", "d8"}));         // d8 does not lead to b4
  EXPECT_FALSE(fits({"g5", "e7", "c5"}));   // a leg that takes nothing
  const Capture straight = CaptureOf(*tables, "W:WK29:B25,15.", {"b2", "e5"});
  // On one line the landing square may be written or left out.
  EXPECT_TRUE(route_fits(straight.move, straight.before, std::vector<int>{square_from_text("d4")}));
  EXPECT_TRUE(route_fits(straight.move, straight.before, std::vector<int>{}));
}

TEST(CaptureRoute, WritersAddTheRouteOnlyWhereAnotherCaptureSharesStartAndEnd) {
  auto tables = WorkerTables::Create();
  const Capture route_a = CaptureOf(*tables, "W:WK30:B23,17,11,8.", {"e3", "f6", "b4"});
  const Capture route_b = CaptureOf(*tables, "W:WK30:B23,17,11,8.", {"e3", "g7", "b4"});
  for (const Capture* capture : {&route_a, &route_b}) {
    tables->position(kPly) = capture->before;
    GenerateMoveRecords(*tables, kPly, kWhite);
    int index = 0;
    for (int i = 1; i <= tables->kvs(kPly); ++i)
      if (tables->record(kPly, i).captured(1) == capture->move.captured(1)) index = i;
    MakeMoveRecord(*tables, kPly, index);
    const BoardSquares after = tables->position(kPly + 1).Squares();
    EXPECT_EQ(written_half_move(*tables, "c1:a3 ", capture->before.Squares(), kWhite, &after),
              route_text(capture->move, ':', Notation::Chess));
    EXPECT_EQ(written_half_move(*tables, "30x21", capture->before.Squares(), kWhite, &after),
              route_text(capture->move, 'x', Notation::Numeric));
  }
  // A capture of its own and a quiet move keep their text.
  const Capture single = CaptureOf(*tables, "W:W22:B18.", {"d4"});
  EXPECT_EQ(written_half_move(*tables, "c3:e5±", single.before.Squares(), kWhite, nullptr), "c3:e5");
  EXPECT_EQ(written_half_move(*tables, "22-18 ", Position::Initial().Squares(), kWhite, nullptr), "22-18");
}

TEST(CaptureRoute, ParsesStoredMoveTexts) {
  struct Case {
    const char* text;
    const char* start;
    char separator;
    const char* end;
  };
  const Case cases[] = {
      {"c3-d4 ", "c3", '-', "d4"}, {"22x15", "c3", 'x', "e5"}, {"9-13", "b6", '-', "a5"},
      {"13-9·", "a5", '-', "b6"},  {"c3>d4", "c3", '>', "d4"}, {" 5-9", "a7", '-', "b6"},
  };
  for (const Case& c : cases) {
    const StoredMoveText parsed = parse_stored_move_text(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text;
    EXPECT_EQ(algebraic_text(parsed.start), c.start) << c.text;
    EXPECT_EQ(parsed.separator, c.separator) << c.text;
    EXPECT_EQ(algebraic_text(parsed.end), c.end) << c.text;
  }
  for (const char* bad : {"", " ", "c3", "c3-", "x-y"}) EXPECT_FALSE(parse_stored_move_text(bad).ok()) << bad;
}

}  // namespace
}  // namespace velmora
