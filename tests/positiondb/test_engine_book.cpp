// The position database as the engine's book: book moves played without
// search, decided moves learned, the engine's switches obeyed.
#include "positiondb/engine_book.h"

#include <gtest/gtest.h>

#include "positiondb/learning.h"
#include "positiondb/posdb_fixture.h"
#include "records/notation.h"
#include "search/engine.h"
#include "search/move_decision.h"

namespace velmora {
namespace {

class EngineBook : public testing::PosDbTest {
 protected:
  DecisionResult Decide(const Position& position, int side, int depth) {
    DecisionRequest request;
    request.position = position;
    request.side = side;
    request.max_depth = depth;
    return DecideMove(engine_, request);
  }
  DatabaseSwitches& switches() { return engine_.settings().databases; }

  NullProtocol engine_protocol_;
  Engine engine_{engine_protocol_, EngineOptions{.table_bytes = 1 << 20}};
};

TEST_F(EngineBook, ABookMoveIsPlayedWithoutSearch) {
  Store(Position::Initial(), kWhite, 10, 14, kOpeningDepth, 15, kProgramVersion, "Kol");
  PositionDbBook book(*db_, engine_);
  switches().search_in_db = switches().opening_books = true;
  const DecisionResult played = Decide(Position::Initial(), kWhite, 6);
  EXPECT_EQ(played.from, 10);
  EXPECT_EQ(played.to, 14);
  EXPECT_EQ(played.depth, kOpeningDepth);
  EXPECT_EQ(played.nodes, 0u);
  EXPECT_EQ(played.opening_name, "Kol");

  // With the book off the entry counts as a learned one of depth 20, which
  // the decision does not play while the game is level: it searches.
  switches().opening_books = false;
  const DecisionResult searched = Decide(Position::Initial(), kWhite, 6);
  EXPECT_EQ(searched.depth, 6);
  EXPECT_GT(searched.nodes, 0u);
}

TEST_F(EngineBook, ADecidedMoveIsLearned) {
  // Two white kings can each take the last black man: a decided win.
  const FenResult fen = fen_to_position("W:WK22,K14:B18");
  ASSERT_TRUE(fen.ok);
  PositionDbBook book(*db_, engine_);
  switches().search_in_db = switches().adv_search_in_db = switches().selfteaching = true;
  const DecisionResult result = Decide(fen.position, kWhite, 4);
  const auto stored = Records(fen.position, kWhite);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].fr, result.from);
  EXPECT_EQ(stored[0].to, result.to);
  EXPECT_EQ(stored[0].ocen, result.value);
  EXPECT_EQ(stored[0].deep, 26) << "a decisive result is stored at depth 26 at least";
  EXPECT_EQ(stored[0].note, kLearnedNote);
}

TEST_F(EngineBook, TheEnginesSwitchesDecide) {
  Store(Position::Initial(), kWhite, 10, 14, kOpeningDepth, 15);
  PositionDbBook book(*db_, engine_);
  switches() = DatabaseSwitches{};  // everything off
  const DecisionResult result = Decide(Position::Initial(), kWhite, 4);
  EXPECT_EQ(result.depth, 4);
  EXPECT_EQ(db_->counters.lookups, 0);
  engine_.book().Learn(engine_, LearnedResult{Position::Initial(), kWhite, 30, 9, 13, 20});
  EXPECT_EQ(Records(Position::Initial(), kWhite).size(), 1u) << "nothing learned with Selfteaching off";
}

}  // namespace
}  // namespace velmora
