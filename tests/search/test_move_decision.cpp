#include "search/move_decision.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "records/notation.h"
#include "rules/move_generation.h"
#include "search/engine.h"
#include "search/root_search.h"
#include "search/search_progress.h"
#include "support/board_diagram.h"
#include "support/search_setup.h"

namespace velmora {
namespace {

using testing::FromDiagram;
using testing::SmallEngine;

class IterationLog : public SearchDisplay {
 public:
  void OnIteration(const IterationReport& report) override { iterations.push_back(report); }
  std::vector<IterationReport> iterations;
};

// Gives the same answer whatever position is looked up, and keeps what the engine asks it to
// learn.
class FixedBook : public PositionBook {
 public:
  BookAnswer answer;
  std::vector<LearnedResult> learned;
  BookAnswer Lookup(Engine&, int, int, int) override { return answer; }
  void Learn(Engine&, const LearnedResult& result) override { learned.push_back(result); }
};

// White to move wins by force: c3-b4 leaves Black's man only losing moves.
const Position kForcedWin = FromDiagram(".\n.\n.\n..b.....\n.\nw.w.....\n");

class MoveDecision : public ::testing::Test {
 protected:
  MoveDecision() : engine_(protocol_, SmallEngine()) { engine_.SetDisplay(&log_); }

  // The default budget and depth set no limit, so such a decision ends through the level, a single
  // move, a proven result or a stop.
  DecisionResult Decide(const Position& position, int side, std::int64_t budget_ms = -1, int max_depth = 0) {
    DecisionRequest request;
    request.position = position;
    request.side = side;
    request.budget_ms = budget_ms;
    request.max_depth = max_depth;
    return DecideMove(engine_, request);
  }

  NullProtocol protocol_;
  Engine engine_;
  IterationLog log_;
};

TEST_F(MoveDecision, TheEasyLevelStopsAtDepth11WithoutTheTable) {
  engine_.SetLevel(Level::Easy);
  const DecisionResult result = Decide(Position::Initial(), kWhite);
  ASSERT_FALSE(log_.iterations.empty());
  for (const IterationReport& report : log_.iterations) EXPECT_LE(report.depth, kEasyMaxDepth);
  // The deepening goes on by twos here: after 10 comes 12, which is over the easy level's limit of
  // 11.
  EXPECT_EQ(log_.iterations.back().depth, 10);
  EXPECT_EQ(result.depth, 10);
  // Neither a hit nor a stored entry, so the search at this level leaves the table alone.
  EXPECT_EQ(engine_.table().found_count(), 0u);
  EXPECT_EQ(engine_.table().used_count(), 0u);
}

TEST_F(MoveDecision, ASingleLegalMoveIsSearchedAtTheStartDepthOnly) {
  // The man on c3 must take d4 and land on e5, square 19. The black man on h8 survives the
  // capture, so the game goes on and there is still something to search.
  const DecisionResult result = Decide(FromDiagram(".......b\n.\n.\n.\n...b....\n..w.....\n"), kWhite);
  ASSERT_EQ(log_.iterations.size(), 1u);
  EXPECT_EQ(log_.iterations[0].depth, kDefaultStartDepth);
  EXPECT_EQ(result.from, 10);
  EXPECT_EQ(result.to, 19);
}

TEST_F(MoveDecision, AProvenWinEndsTheDeepening) {
  const DecisionResult result = Decide(kForcedWin, kWhite);
  // The first iteration already proves the win, and a deeper one could not improve on it.
  EXPECT_EQ(log_.iterations.size(), 1u);
  EXPECT_GT(result.value, kProvenResult);
  EXPECT_EQ(result.from, 10);
  EXPECT_EQ(result.to, 13);
}

TEST_F(MoveDecision, AFixedTimeIsUsedToItsEnd) {
  const std::int64_t budget = 400;
  const DecisionResult result = Decide(Position::Initial(), kWhite, budget);
  EXPECT_TRUE(result.has_move);
  ASSERT_FALSE(log_.iterations.empty());
  // No iteration is left unbegun while time remains: the decision ends at
  // the budget's cut, not when the last iteration happens to finish.
  EXPECT_GE(result.elapsed_ms, budget - kFixedTimeReserveMs);
  EXPECT_FALSE(result.stopped);  // its own clock is no stop from outside
  EXPECT_FALSE(engine_.StopRequested());
}

TEST_F(MoveDecision, ABudgetShorterThanTheTimeReserveStillSearches) {
  const DecisionResult result = Decide(Position::Initial(), kWhite, 100);
  EXPECT_TRUE(result.has_move);
  EXPECT_GT(result.depth, 0);
  // At least one iteration has to finish, so the move rests on a completed search even with this
  // little time.
  EXPECT_FALSE(log_.iterations.empty());
}

TEST_F(MoveDecision, AStopFromAnotherThreadEndsTheDecisionWithAMove) {
  DecisionResult result;
  // The search has no limit of its own and would run on without the stop. The result is written by
  // the other thread and read after the join, which keeps the two from touching it at once.
  std::thread search([&] { result = Decide(Position::Initial(), kWhite); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  engine_.RequestStop();
  search.join();
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(result.has_move);
  // Generates the root moves again to learn how many there are, since the reported index must lie
  // between 1 and that number.
  GenerateSuccessors(engine_.tables(), 1, kWhite);
  EXPECT_GE(result.best_index, 1);
  EXPECT_LE(result.best_index, engine_.tables().kvs(1));
  EXPECT_NE(result.from, 0);
}

TEST_F(MoveDecision, ABookMoveIsPlayedWithoutSearch) {
  FixedBook book;
  book.answer.found = true;
  book.answer.from = 10;  // c3-d4
  book.answer.to = 14;
  book.answer.value = 7;
  // This depth marks the answer as a book move. The next test gives the same move with depth 30
  // and gets a search instead.
  book.answer.depth = kBookDepth;
  book.answer.note = "Otkazanny gorodskoy";
  engine_.SetPositionBook(&book);
  const DecisionResult result = Decide(Position::Initial(), kWhite, 1000);
  // No node was visited, and the book's note comes back as the opening's name.
  EXPECT_EQ(result.nodes, 0u);
  EXPECT_TRUE(result.final);
  EXPECT_EQ(result.depth, kBookDepth);
  EXPECT_EQ(result.from, 10);
  EXPECT_EQ(result.to, 14);
  EXPECT_EQ(result.opening_name, "Otkazanny gorodskoy");
}

TEST_F(MoveDecision, ADeepStoredEntryIsIgnoredWhileTheGameIsOpen) {
  FixedBook book;
  book.answer.found = true;
  book.answer.from = 10;
  book.answer.to = 14;
  book.answer.depth = 30;
  engine_.SetPositionBook(&book);
  // All 24 men are on the board, so the stored entry does not replace the search, which runs to
  // the requested depth of 6.
  const DecisionResult result = Decide(Position::Initial(), kWhite, -1, 6);
  EXPECT_GT(result.nodes, 0u);
  EXPECT_EQ(result.depth, 6);
}

TEST_F(MoveDecision, ADecisiveResultIsLearnedWhenSelfteachingIsOn) {
  FixedBook book;
  engine_.SetPositionBook(&book);
  // The first decision shows that a decisive result is not learned while the setting is off.
  Decide(kForcedWin, kWhite);
  EXPECT_TRUE(book.learned.empty());
  engine_.settings().databases.selfteaching = true;
  const DecisionResult result = Decide(kForcedWin, kWhite);
  ASSERT_EQ(book.learned.size(), 1u);
  // The learned entry carries depth 26, not the depth of the iteration that proved the win.
  EXPECT_EQ(book.learned[0].depth, 26);
  EXPECT_EQ(book.learned[0].from, result.from);
  EXPECT_EQ(book.learned[0].value, result.value);
  EXPECT_TRUE(book.learned[0].position.SameSquares(kForcedWin));
}

TEST_F(MoveDecision, ASideWithoutMovesIsReportedAsSuch) {
  // The man on a1 is stuck: b2 is occupied and c3 behind it is not free for a jump. Having no move
  // loses the normal game and wins the give-away game, so the same position gives values of
  // opposite sign.
  const DecisionResult result = Decide(FromDiagram(".\n.\n.\n.\n.\n..b.....\n.b......\nw.......\n"), kWhite);
  EXPECT_FALSE(result.has_move);
  EXPECT_EQ(result.value, -kInfinity);
  engine_.SetVariant(Variant::GiveAway);
  EXPECT_EQ(Decide(FromDiagram(".\n.\n.\n.\n.\n..b.....\n.b......\nw.......\n"), kWhite).value, kInfinity);
}

TEST_F(MoveDecision, AFixedDepthIsReachedExactly) {
  // Odd and even depths, to show that the steps of the deepening end on the requested depth and do
  // not jump past it.
  for (int depth : {3, 7, 8}) {
    log_.iterations.clear();
    const DecisionResult result = Decide(Position::Initial(), kWhite, -1, depth);
    EXPECT_EQ(result.depth, depth);
    EXPECT_EQ(log_.iterations.back().depth, depth);
  }
}

// In a game the engine decides move after move on one table. What it
// stored for earlier positions must not make it miss a shot that a fresh
// engine sees: 22-17 wins two men here (found at depth 12; at 14 and 16
// the engine prefers 18-15, at 18 it is back to 22-17).
TEST_F(MoveDecision, EarlierDecisionsOfTheGameDoNotHideAShot) {
  const char* game[] = {
      "W:W31,26,22,23,18,19,13:B21,14,16,9,12,6,7",  // White plays 31-27
      "B:W26,27,22,23,18,19,13:B21,14,16,9,12,6,7",  // Black plays 16-20
  };
  const FenResult shot = fen_to_position("W:W26,27,22,23,18,19,13:B21,20,14,9,12,6,7");
  ASSERT_TRUE(shot.ok);
  constexpr int kDepth = 12;
  NullProtocol fresh_protocol;
  Engine fresh(fresh_protocol, SmallEngine());
  DecisionRequest request;
  request.position = shot.position;
  request.side = kWhite;
  request.max_depth = kDepth;
  const DecisionResult alone = DecideMove(fresh, request);

  for (const char* fen : game) {
    const FenResult before = fen_to_position(fen);
    ASSERT_TRUE(before.ok);
    Decide(before.position, before.side, -1, kDepth);
  }
  const DecisionResult in_game = Decide(shot.position, kWhite, -1, kDepth);
  EXPECT_EQ(in_game.from, square_from_number(22));
  EXPECT_EQ(in_game.to, square_from_number(17));
  EXPECT_EQ(in_game.from, alone.from);
  EXPECT_EQ(in_game.to, alone.to);
  // Under a clock the same depth must come as quickly as from a fresh start
  // (old entries once made it take twice the nodes, so a timed search
  // stopped at depth 12 and played 18-15).
  EXPECT_LE(in_game.nodes, alone.nodes * 5 / 4) << "fresh " << alone.nodes;
}

// Raises the stop flag in the middle of the iteration at `depth`, once its
// first root move has been searched to the end.
class StopInsideIteration : public IterationLog {
 public:
  StopInsideIteration(Engine& engine, int depth) : engine_(engine), depth_(depth) {}
  void OnProgress(const ProgressReport&) override {
    // Reads the live search state on each progress report. The first index is checked before it is
    // used, because 0 means that no root move has been taken up yet.
    const SearchState& state = engine_.state();
    if (state.iteration_depth == depth_ && state.root.first_index > 0 && state.root.complete[state.root.first_index])
      engine_.RequestStop();
  }

 private:
  Engine& engine_;
  int depth_;
};

TEST_F(MoveDecision, AMoveFromAStoppedIterationReportsTheLastFinishedOne) {
  // Replaces the fixture's log as the display, so the finished iterations are collected in this
  // object.
  StopInsideIteration display(engine_, 10);
  engine_.SetDisplay(&display);
  const DecisionResult result = Decide(Position::Initial(), kWhite);
  ASSERT_TRUE(result.stopped);
  ASSERT_FALSE(display.iterations.empty());
  const IterationReport& finished = display.iterations.back();
  // The stop falls inside depth 10, so 8 is the last depth searched to the end. The decision must
  // give that depth and its value together, not the depth that was broken off.
  EXPECT_EQ(finished.depth, 8);
  EXPECT_EQ(result.depth, finished.depth);
  EXPECT_EQ(result.value, finished.value);
  EXPECT_NE(result.from, 0);
}

}  // namespace
}  // namespace velmora
