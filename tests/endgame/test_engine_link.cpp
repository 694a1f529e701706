// The endgame databases inside the engine: the search and the move
// decision take database values, the engine's switch governs them, and
// the opening sizes the engine's table.
#include "endgame/engine_link.h"

#include <gtest/gtest.h>

#include "endgame/open_end_db.h"
#include "records/notation.h"
#include "rules/move_generation.h"
#include "search/move_decision.h"
#include "search/search.h"
#include "support/endgame_file_writers.h"
#include "support/endgame_probing.h"
#include "support/search_setup.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::TinySolution;

class EngineLinkTest : public ::testing::Test {
 protected:
  void Open(bool giveaway) {
    const TinySolution& solution = TinySolution::TwoPieces(giveaway);
    const testing::ClassLayout layout = testing::LayOutClasses(solution.classes());
    testing::WriteFlatFile(folder_ / (giveaway ? kFlatGiveawayFileName : kFlatFileName), layout.table,
                           testing::ValueBlocks(layout, solution), 3);
    opening_ = testing::OpenTestDatabases(folder_.path(), protocol_, giveaway);
    if (giveaway) engine_.SetVariant(Variant::GiveAway);
    link_ = std::make_unique<EndgameEngineLink>(*opening_.databases, engine_);
    link_->Install();
  }

  // Solved positions with a choice of moves and no capture for the side to
  // move: their value comes from the file, not from the rules' end of the
  // game or a forced line the search looks through first.
  template <typename Visit>
  void ForQuietPositions(bool giveaway, int every, Visit visit) {
    int n = 0;
    auto scratch = WorkerTables::Create();
    TinySolution::TwoPieces(giveaway).ForEach([&](const Position& p, int side, const testing::SolvedValue& v) {
      testing::SetUp(*scratch, p, side);
      if (scratch->kvs(1) < 2 || HasCapture(p, side) || ++n % every != 0) return;
      visit(p, side, v);
    });
  }

  DecisionResult DecideShallow(const Position& position, int side) {
    DecisionRequest request;
    request.position = position;
    request.side = side;
    request.max_depth = 4;
    return DecideMove(engine_, request);
  }

  testing::TemporaryFolder folder_;
  NullProtocol protocol_;
  Engine engine_{protocol_, testing::SmallEngine()};
  EndgameOpening opening_;
  std::unique_ptr<EndgameEngineLink> link_;
};

TEST_F(EngineLinkTest, ASearchOfADatabasePositionReturnsTheDatabaseScore) {
  Open(false);
  int checked = 0;
  ForQuietPositions(false, 23, [&](const Position& p, int side, const testing::SolvedValue& v) {
    testing::PlaceForSearch(engine_, 2, p, side, 8);
    EXPECT_EQ(Search(engine_, 2, -30000, 30000, 8), v.value * side * kDatabaseWin) << position_to_fen(p, side);
    ++checked;
  });
  EXPECT_GT(checked, 50);
  EXPECT_GT(opening_.databases->counters.probes8, 0u);
  EXPECT_EQ(engine_.endgames().StatisticsLine(), EndgameStatisticsLine(*opening_.databases));
  EXPECT_EQ(engine_.endgames().IterationStatistics().back(), ']');

  // The forecast reads the same value without a search.
  ForQuietPositions(false, 41, [&](const Position& p, int side, const testing::SolvedValue& v) {
    testing::PlaceForSearch(engine_, 2, p, side, 8);
    const EndgameAnswer answer = engine_.endgames().ProbeValue(engine_, 2, side);
    EXPECT_TRUE(answer.found);
    EXPECT_EQ(answer.value, v.value * side * kDatabaseWin) << position_to_fen(p, side);
  });

  // The engine's switch turns the databases off for the search.
  engine_.settings().databases.endgames_db = false;
  Position p = Position::Empty();
  p[6] = kWhiteMan;
  p[21] = kBlackMan;
  testing::PlaceForSearch(engine_, 2, p, kWhite, 8);
  EXPECT_FALSE(engine_.endgames().InScope8(engine_.tables(), 2));
  EXPECT_LT(std::abs(Search(engine_, 2, -30000, 30000, 8)), 29000);
}

TEST_F(EngineLinkTest, TheDecisionPlaysTheDatabaseMoveInTheGiveAwayGame) {
  Open(true);
  int checked = 0;
  ForQuietPositions(true, 37, [&](const Position& p, int side, const testing::SolvedValue& v) {
    const DecisionResult result = DecideShallow(p, side);
    ASSERT_TRUE(result.has_move);
    EXPECT_EQ(result.depth, 99) << position_to_fen(p, side);
    EXPECT_EQ(result.value, v.value * side * kDatabaseWin) << position_to_fen(p, side);
    ++checked;
  });
  EXPECT_GT(checked, 20);
}

TEST_F(EngineLinkTest, TheDecisionSearchesWithDatabaseValuesInTheNormalGame) {
  // No endgame move choice is installed: the decision searches, and its
  // nodes take the file's values.
  Open(false);
  int checked = 0;
  ForQuietPositions(false, 97, [&](const Position& p, int side, const testing::SolvedValue& v) {
    const DecisionResult result = DecideShallow(p, side);
    ASSERT_TRUE(result.has_move);
    const int sign = (result.value > 0) - (result.value < 0);
    EXPECT_EQ(sign, v.value * side) << position_to_fen(p, side) << " " << result.value;
    ++checked;
  });
  EXPECT_GT(checked, 10);
}

TEST_F(EngineLinkTest, TheOpeningSizesTheEnginesTable) {
  const auto allocate = AllocateEngineTable(engine_);
  MemoryBudget budget = BudgetForPhysicalMemory(2000);
  EXPECT_EQ(allocate(5000, budget), "");
  EXPECT_EQ(engine_.table().capacity(), 5000u);
}

}  // namespace
}  // namespace velmora
