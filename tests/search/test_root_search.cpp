#include "search/root_search.h"

#include <gtest/gtest.h>

#include "rules/move_generation.h"
#include "search/engine.h"
#include "support/board_diagram.h"
#include "support/search_setup.h"

namespace velmora {
namespace {

using testing::FromDiagram;
using testing::PlaceForSearch;
using testing::SmallEngine;

// A position book that always gives the same answer and counts its calls.
class FixedBook : public PositionBook {
 public:
  explicit FixedBook(BookAnswer answer) : answer_(std::move(answer)) {}
  // The position is ignored. The requested minimum depth is kept so that a test can check what
  // RootSearch asked for.
  BookAnswer Lookup(Engine&, int, int, int minimum_depth) override {
    ++lookups;
    last_minimum_depth = minimum_depth;
    return answer_;
  }
  void Learn(Engine&, const LearnedResult& result) override { learned.push_back(result); }

  int lookups = 0;
  int last_minimum_depth = 0;
  std::vector<LearnedResult> learned;

 private:
  BookAnswer answer_;
};

BookAnswer Answer(int from, int to, int value, int depth) {
  BookAnswer answer;
  answer.found = true;
  answer.from = from;
  answer.to = to;
  answer.value = value;
  answer.depth = depth;
  return answer;
}

// Values strictly between 29000 and 29400 become 29200, while both ends stay as they are. Negative
// values are treated as the mirror image.
TEST(RootSearch, ValuesNearADatabaseWinAreNormalised) {
  struct Case {
    int value, normalised;
  };
  for (const Case c : {Case{29150, 29200}, Case{29500, 29500}, Case{29001, 29200}, Case{29000, 29000},
                       Case{29399, 29200}, Case{29400, 29400}, Case{-29150, -29200}, Case{-29500, -29500}})
    EXPECT_EQ(NormaliseRootValue(c.value), c.normalised) << c.value;
}

TEST(RootSearch, ASingleLegalMoveIsStillSearched) {
  NullProtocol protocol;
  Engine engine(protocol, SmallEngine());
  // White must take d4 with c3.
  PlaceForSearch(engine, 1, FromDiagram(".......b\n.\n.\n.\n...b....\n..w.....\n"), kWhite, 6);
  // Set to zero after the position is placed, so that the count covers the search alone.
  engine.tables().kxod = 0;
  const RootResult result = RootSearch(engine, kWhite, 6, -kInfinity, kInfinity);
  EXPECT_EQ(result.best_index, 1);
  // Squares are numbered from a1, four to a row, which makes c3 10 and e5, where the capture
  // lands, 19.
  EXPECT_EQ(result.from, 10);
  EXPECT_EQ(result.to, 19);
  EXPECT_EQ(result.depth, 6);
  EXPECT_GT(engine.tables().kxod, 1u);
}

TEST(RootSearch, ASolvedBookEntryIsPlayedWithoutSearch) {
  NullProtocol protocol;
  Engine engine(protocol, SmallEngine());
  FixedBook book(Answer(11, 15, 120, kSolvedDepth));  // e3-f4 from the start, a solved draw
  // The book is handed over by address and must stay alive until RootSearch has returned.
  engine.SetPositionBook(&book);
  PlaceForSearch(engine, 1, Position::Initial(), kWhite, 8);
  engine.tables().kxod = 0;
  const RootResult result = RootSearch(engine, kWhite, 8, -kInfinity, kInfinity);
  EXPECT_EQ(engine.tables().kxod, 0u);
  EXPECT_EQ(result.depth, kSolvedDepth);
  EXPECT_EQ(result.from, 11);
  EXPECT_EQ(result.to, 15);
  // The book's 120 is not passed on: a solved draw is reported as exactly 0.
  EXPECT_EQ(result.value, 0);
  // The book is asked for entries down to four plies below the depth limit.
  EXPECT_EQ(book.last_minimum_depth, 8 - 4);
}

TEST(RootSearch, AShallowBookEntryOnlySuggestsTheFirstMove) {
  NullProtocol protocol;
  Engine engine(protocol, SmallEngine());
  FixedBook book(Answer(12, 16, 30, 40));  // g3-h4
  // The entry's depth of 40 exceeds the limit of 6 but is not kSolvedDepth, so the search still
  // runs and the book move merely goes first.
  engine.SetPositionBook(&book);
  PlaceForSearch(engine, 1, Position::Initial(), kWhite, 6);
  const RootResult result = RootSearch(engine, kWhite, 6, -kInfinity, kInfinity);
  EXPECT_EQ(result.depth, 6);
  EXPECT_GT(engine.tables().kxod, 100u);
  const int suggested = FindRootMove(engine, 12, 16);
  // Indices count from 1, so a positive one shows that g3-h4 is in the root list.
  ASSERT_GT(suggested, 0);
  EXPECT_EQ(engine.state().root.first_index, suggested);
}

TEST(RootSearch, TieBreakValuesPreferForcingMovesForTheWinner) {
  NullProtocol protocol;
  Engine engine(protocol, SmallEngine());
  // White king on a1 and man on e3 against the black man on d6: only the
  // king's offer on e5 forces a capture (d6xf4).
  PlaceForSearch(engine, 1, FromDiagram(".\n.\n...b....\n.\n.\n....w...\n.\nW.......\n"), kWhite, 6);
  WorkerTables& tables = engine.tables();
  GenerateSuccessors(tables, 1, kWhite);
  RootAuxValues(engine, kDatabaseWin);
  const RootMoveValues& root = engine.state().root;
  int forcing = 0;
  for (int i = 1; i <= tables.kvs(1); ++i) {
    const MoveSquares squares = SuccessorSquares(engine, 1, i);
    const Position after = ResultOfSuccessor(tables, 1, i);
    const bool forces = HasCapture(after, kBlack);
    if (forces) forcing = i;
    const int man = IsMan(tables.position(1)[squares.from]) ? 1000 : 0;
    // The evaluation beside the weights: about a king and a man against a man.
    EXPECT_GE(root.aux[i], (forces ? 3000 : 0) + man - 600) << squares.from << "-" << squares.to;
    EXPECT_LE(root.aux[i], (forces ? 3000 : 0) + man + 600) << squares.from << "-" << squares.to;
  }
  ASSERT_GT(forcing, 0);
  // For the losing side the forcing weights count against the move.
  RootAuxValues(engine, -kDatabaseWin);
  EXPECT_LT(root.aux[forcing], -2000);
}

}  // namespace
}  // namespace velmora
