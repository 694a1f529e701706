/*
 * Tests the inner search from single nodes up to whole decisions: terminal scores, forced moves,
 * repetition, move ordering, sacrifices and two engines in parallel. The node tests place a
 * position at a chosen ply with PlaceForSearch and call Search or an ordering helper directly,
 * then read the tables and the ply state that the call has changed. The later tests go through
 * DecideMove. Move lists and their order count from 1, and scores are seen from White's side
 * whichever side is to move.
 */
#include "search/search.h"

#include <gtest/gtest.h>

#include <thread>

#include "rules/move_generation.h"
#include "search/engine.h"
#include "search/move_decision.h"
#include "search/move_ordering.h"
#include "support/board_diagram.h"
#include "support/search_setup.h"

namespace velmora {
namespace {

using testing::FromDiagram;
using testing::PlaceForSearch;
using testing::SmallEngine;

// White's man on a1 is blocked by b2 and c3; Black's man on h8 by g7 and f6.
const Position kWhiteBlocked = FromDiagram(
    "........\n........\n........\n........\n........\n"
    "..b.....\n"
    ".b......\n"
    "w.......\n");
// The five rows below are not written out; FromDiagram leaves them empty.
const Position kBlackBlocked = FromDiagram(
    ".......b\n"
    "......w.\n"
    ".....w..\n");

TEST(Search, TerminalScoresAndTheirSigns) {
  struct Case {
    Variant variant;
    const Position* position;
    int side;
    int limit;  // 6: the node has moves to look at; 4: it is a leaf
    int score;
  };
  const Position no_white = FromDiagram(".b\n");
  const Position no_black = FromDiagram(".\n.\n.\n.\n.\n.\n.\nw\n");
  // All cases start at ply 5. A blocked side scores 29996 in size, and a side without pieces,
  // found at a leaf, 29995. The sign is negative when White has lost, and the give-away game turns
  // it round because being unable to move wins there.
  const Case cases[] = {
      {Variant::Normal, &kWhiteBlocked, kWhite, 6, -29996},  {Variant::Normal, &kBlackBlocked, kBlack, 6, 29996},
      {Variant::GiveAway, &kWhiteBlocked, kWhite, 6, 29996}, {Variant::GiveAway, &kBlackBlocked, kBlack, 6, -29996},
      {Variant::Normal, &no_white, kWhite, 4, -29995},       {Variant::Normal, &no_black, kBlack, 4, 29995},
      {Variant::GiveAway, &no_white, kWhite, 4, 29995},      {Variant::GiveAway, &no_black, kBlack, 4, -29995},
  };
  NullProtocol protocol;
  Engine engine(protocol, SmallEngine());
  for (const Case& c : cases) {
    engine.SetVariant(c.variant);
    PlaceForSearch(engine, 5, *c.position, c.side, c.limit);
    EXPECT_EQ(Search(engine, 5, -kInfinity, kInfinity, c.limit), c.score)
        << (c.variant == Variant::GiveAway ? "give-away " : "") << c.side << " limit " << c.limit;
  }
}

TEST(Search, TwoForcedMovesAreCompressedAndCountedInSeldepth) {
  // White's man on a3 has one move, Black's man on h8 one reply.
  const Position forced = FromDiagram(
      ".......b\n........\n........\n........\n........\n"
      "w.......\n");
  NullProtocol protocol;
  Engine engine(protocol, SmallEngine());
  PlaceForSearch(engine, 3, forced, kWhite, 4);
  // The call overwrites the position at its own ply: a3-b4 and h8-g7 are played in place instead
  // of using up two plies of depth. Code that needs the old position afterwards must keep its own
  // copy.
  Search(engine, 3, -kInfinity, kInfinity, 4);
  // Ply 3 now holds the position two plies on: the man on b4 and the man on g7.
  const Position expected = FromDiagram(
      "........\n......b.\n........\n........\n"
      ".w......\n");
  EXPECT_TRUE(engine.tables().position(3).SameSquares(expected));
  EXPECT_EQ(engine.state().plies[3].compression, 2);
  EXPECT_EQ(engine.state().seldepth, 5 + 2);  // leaves at ply 5, two plies skipped
}

TEST(Search, ARepetitionScoresZeroClampedIntoTheWindow) {
  NullProtocol protocol;
  Engine engine(protocol, SmallEngine());
  const Position position = FromDiagram(
      "........\n..B.....\n........\n........\n........\n........\n........\n..W.....\n");
  PlaceForSearch(engine, 9, position, kWhite, 14);
  // The same position is planted two and four plies above the node, at plies with the same side to
  // move, so that the search at ply 9 finds it as a repetition.
  engine.tables().position(5) = position;
  engine.tables().position(7) = position;
  // The draw value 0 lies below the window 10 to 20 and is raised to 10. In the next call it lies
  // above -20 to -10 and is lowered to -10.
  EXPECT_EQ(Search(engine, 9, 10, 20, 14), 10);
  EXPECT_EQ(Search(engine, 9, -20, -10, 14), -10);
  // Stored as a draw found at any depth.
  const TableProbe probe = engine.table().Probe(position, kWhite, 80);
  EXPECT_EQ(probe.value, -10);
  EXPECT_EQ(probe.upper, -10);
  EXPECT_EQ(probe.hint, 1);
  // The give-away game knows no repetition.
  engine.SetVariant(Variant::GiveAway);
  // The planted positions are still there, so only the change of variant can keep the score from
  // being 0.
  EXPECT_NE(Search(engine, 9, -kInfinity, kInfinity, 14), 0);
}

TEST(Search, ABrokenMoveOrderStopsTheSearchAndIsReported) {
  RecordingProtocol protocol;
  Engine engine(protocol, SmallEngine());
  PlaceForSearch(engine, 5, Position::Initial(), kWhite, 8);
  GenerateSuccessors(engine.tables(), 5, kWhite);
  // Entries are move indices from 1 to 7 here, so 0 names no move. The check must report it and
  // stop the engine, and the message repeats the bad value as nvar=0.
  engine.state().plies[5].nsort[1] = 0;
  EXPECT_TRUE(CheckInnerMoveOrder(engine, 5));
  EXPECT_TRUE(engine.StopRequested());
  EXPECT_TRUE(engine.state().internal_error);
  EXPECT_TRUE(protocol.Contains(" ERROR XN004_31 nvar=0 yr=5 c[yr]=1 kvs=7 num_processor=1"));
  EXPECT_TRUE(protocol.Contains(" nsort 1-8=0 "));
  EXPECT_TRUE(protocol.Contains(" -->vyv_d gl=5"));

  // At the root: an order beyond the list is reset (03) or stops (01).
  engine.ClearStop();
  PlaceForSearch(engine, 1, Position::Initial(), kWhite, 8);
  GenerateSuccessors(engine.tables(), 1, kWhite);
  // The initial position has seven moves, so 9 points past the list. With "03" the entry is put
  // back to 1 and the search may go on; with "01" the same fault stops it.
  engine.state().plies[1].nsort[1] = 9;
  EXPECT_TRUE(CheckRootMoveOrder(engine, "03"));
  EXPECT_EQ(engine.state().plies[1].nsort[1], 1);
  EXPECT_FALSE(engine.StopRequested());
  engine.state().plies[1].nsort[1] = 9;
  EXPECT_TRUE(CheckRootMoveOrder(engine, "01"));
  EXPECT_TRUE(engine.StopRequested());
  EXPECT_TRUE(protocol.Contains(" ERROR XN004_01 nvar=9 yr=1 kvs=7"));
}

TEST(Search, MoveOrderPutsTheHintFirstOrTheBestQuietMove) {
  NullProtocol protocol;
  Engine engine(protocol, SmallEngine());
  PlaceForSearch(engine, 4, Position::Initial(), kWhite, 8);
  WorkerTables& tables = engine.tables();
  GenerateSuccessors(tables, 4, kWhite);
  PlyState& node = engine.state().plies[4];
  // The hinted move goes to the front and the others keep their order, giving 5, 1, 2, 3, 4, 6, 7.
  node.anv = 5;
  OrderMoves(engine, 4);
  EXPECT_EQ(node.nsort[1], 5);
  EXPECT_EQ(node.nsort[2], 1);
  EXPECT_EQ(node.nsort[7], 7);
  // A hint outside the list must not be used as an index. OrderMoves then chooses a move itself
  // and writes its index back to anv.
  node.anv = 40;  // not a move of this list
  OrderMoves(engine, 4);
  EXPECT_GE(node.anv, 1);
  node.anv = 0;
  OrderMoves(engine, 4);
  // The chosen move gains most on the endgame-stage weights.
  const EvaluationTables& weights = engine.evaluator().tables();
  // A successor carries its move in the slots behind the 32 squares. The gain is the stage weight
  // at slot 34 less that at slot 33, both taken for the value in slot 35.
  auto gain = [&](int index) {
    const Position& entry = tables.successor(4, index);
    return weights.StageWeight(3, entry[35], entry[34]) - weights.StageWeight(3, entry[35], entry[33]);
  };
  // Equal gains are allowed, so the test does not fix which of several best moves comes first.
  for (int i = 1; i <= tables.kvs(4); ++i) EXPECT_GE(gain(node.nsort[1]), gain(i));
  EXPECT_EQ(node.anv, node.nsort[1]);
}

// Positions where giving a man wins material within three moves.
struct Tactic {
  const char* name;
  const char* diagram;
  int from, to;
};
const Tactic kTactics[] = {
    {"b2-c3 gives a man, a3 then takes two",
     "........\n........\n.b.b....\n........\n........\nw...b...\n.w.b...w\nw.......\n", 5, 10},
    {"d6-e7 gives a man, h6 takes g7 and crowns",
     ".....b..\n......b.\n.b.w...w\n........\n...w.b..\n........\n........\nw.......\n", 22, 27},
    {"d4-c5 gives a man, a5 takes two and stops the crowning",
     "........\n..b.....\n...b...b\nw.......\n...w....\n........\n...b...w\n......w.\n", 14, 18},
};

TEST(Search, FindsSacrificesThatWinMaterial) {
  NullProtocol protocol;
  Engine engine(protocol, SmallEngine());
  for (const Tactic& tactic : kTactics) {
    // One engine serves all the tactics, so each begins as a new game and is not decided with what
    // the previous one left behind.
    engine.NewGame();
    DecisionRequest request;
    request.position = FromDiagram(tactic.diagram);
    request.side = kWhite;
    request.max_depth = 8;
    const DecisionResult result = DecideMove(engine, request);
    EXPECT_EQ(result.from, tactic.from) << tactic.name;
    EXPECT_EQ(result.to, tactic.to) << tactic.name;
    // White is a man down right after the move, so a value this high shows that the search has
    // seen the material come back with a gain.
    EXPECT_GT(result.value, 150) << tactic.name;
  }
}

// Each decision is made once alone and once beside the other, and the results must agree. Equal
// node counts are the sharp part: state shared between engines could leave the move unchanged and
// still alter the number of nodes.
TEST(Search, TwoEnginesSearchSideBySideAsEachDoesAlone) {
  NullProtocol protocol;
  auto decide = [&](const Position& position, int side) {
    // Every call builds its own engine, so the two threads have only the protocol object in
    // common.
    Engine engine(protocol, SmallEngine());
    DecisionRequest request;
    request.position = position;
    request.side = side;
    request.max_depth = 10;
    return DecideMove(engine, request);
  };
  const Position first = Position::Initial();
  const Position second = FromDiagram(kTactics[0].diagram);
  const DecisionResult alone_first = decide(first, kWhite);
  const DecisionResult alone_second = decide(second, kWhite);
  // Each thread writes to its own result, and both are read only after the joins, so no lock is
  // needed.
  DecisionResult together_first, together_second;
  std::thread a([&] { together_first = decide(first, kWhite); });
  std::thread b([&] { together_second = decide(second, kWhite); });
  a.join();
  b.join();
  EXPECT_EQ(together_first.best_index, alone_first.best_index);
  EXPECT_EQ(together_first.value, alone_first.value);
  EXPECT_EQ(together_first.nodes, alone_first.nodes);
  EXPECT_EQ(together_second.best_index, alone_second.best_index);
  EXPECT_EQ(together_second.nodes, alone_second.nodes);
}

}  // namespace
}  // namespace velmora
