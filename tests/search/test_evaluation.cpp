#include "search/evaluation.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "records/notation.h"
#include "search/tuned_weights.h"
#include "support/board_diagram.h"

namespace velmora {
namespace {

using testing::FromDiagram;

// The position turned by 180 degrees with the colours swapped.
Position Mirrored(const Position& position) {
  Position mirrored = Position::Empty();
  // Square s takes the negated piece of square 33 - s, so a white man on 1 becomes a black man on
  // 32. This relies on the codes of the two colours being negatives of each other and on empty
  // being zero.
  for (int s = 1; s <= kSquareCount; ++s) mirrored[s] = static_cast<std::int8_t>(-position[kSquareCount + 1 - s]);
  return mirrored;
}

// Places the given number of pieces on distinct squares. The number must not exceed 32, or the
// loop would not end. Men may land on any row, so the results need not be positions that a game
// can reach.
Position RandomPosition(std::mt19937& random, int pieces) {
  constexpr std::int8_t kCodes[] = {kWhiteMan, kWhiteKing, kBlackMan, kBlackKing};
  Position position = Position::Empty();
  for (int placed = 0; placed < pieces;) {
    const int square = 1 + static_cast<int>(random() % kSquareCount);
    // An occupied square is drawn again without counting, which keeps the piece count exact.
    if (position[square] != kEmpty) continue;
    position[square] = kCodes[random() % 4];
    ++placed;
  }
  return position;
}

TEST(Evaluation, TheStageFollowsThePieceCount) {
  struct Case {
    int pieces;
    int stage;
  };
  // Both sides of each limit: 18 pieces are still stage 1 and 17 are stage 2, 11 are stage 2 and
  // 10 are stage 3.
  for (const Case c : {Case{24, 1}, Case{18, 1}, Case{17, 2}, Case{11, 2}, Case{10, 3}, Case{0, 3}})
    EXPECT_EQ(StageOf(c.pieces), c.stage) << c.pieces;
}

TEST(Evaluation, StageTablesHoldTheFittedWeightsOnTheScoreScale) {
  EvaluationTables tables;
  BuildWeightTables(tables, EvaluationMode::Standard, Variant::Normal);
  for (int stage = 1; stage <= kStageCount; ++stage) {
    int men = 0;
    for (int s = 1; s <= kSquareCount; ++s) {
      EXPECT_EQ(tables.StageWeight(stage, kWhiteMan, s), tuned::kManWeights[stage][s]);
      EXPECT_EQ(tables.StageWeight(stage, kWhiteKing, s), tuned::kKingWeights[stage][s]);
      EXPECT_EQ(tables.StageWeight(stage, kBlackMan, s), -tuned::kManWeights[stage][33 - s]);
      EXPECT_EQ(tables.StageWeight(stage, kBlackKing, s), -tuned::kKingWeights[stage][33 - s]);
      EXPECT_EQ(tables.StageWeight(stage, kEmpty, s), 0);
      if (s <= 28) {
        men += tables.StageWeight(stage, kWhiteMan, s);
        // A king outweighs a man on any square.
        EXPECT_GT(tables.StageWeight(stage, kWhiteKing, s), tables.StageWeight(stage, kWhiteMan, s));
      }
    }
    // The score scale: a man is worth about 200.
    EXPECT_NEAR(men / 28, 200, 40) << stage;
  }
  BuildWeightTables(tables, EvaluationMode::Standard, Variant::GiveAway);
  EXPECT_EQ(tables.StageWeight(1, kWhiteKing, 1), 0);  // 30 * -10 + 300
  EXPECT_EQ(tables.StageWeight(1, kWhiteMan, 17), 30 * -103 + 200);
  EXPECT_EQ(tables.StageWeight(1, kBlackMan, 16), -(30 * -103) - 200);
}

TEST(Evaluation, AColourSwappedRotationScoresTheNegative) {
  Evaluator evaluator;
  PatternSet patterns;
  // The leading number says how many squares a pattern compares, so the third entries of the first
  // pattern are filler.
  patterns.patterns[0] = Pattern{2, {14, 19, 0}, {kWhiteMan, kEmpty, 0}, 0};
  patterns.patterns[1] = Pattern{3, {23, 27, 28}, {kWhiteMan, kBlackMan, kBlackKing}, 0};
  patterns.count = 2;
  evaluator.SetPatterns(patterns);
  evaluator.SetPatternsOn(true);
  auto tables = WorkerTables::Create();
  // A fixed seed, used without library distributions, yields the same positions in every run.
  std::mt19937 random(12345);
  for (int trial = 0; trial < 300; ++trial) {
    // From 4 to 23 pieces, which takes the trials through all three stages.
    const Position position = RandomPosition(random, 4 + trial % 20);
    // Plies 3 and 4 lie below the range of the exchange term, so no root material has to be set
    // for the comparison.
    tables->position(3) = position;
    tables->position(4) = Mirrored(position);
    EXPECT_EQ(evaluator.Evaluate(*tables, 3, true), -evaluator.Evaluate(*tables, 4, true))
        << position_to_fen(position, kWhite);
    EXPECT_EQ(evaluator.PatternTerm(position), -evaluator.PatternTerm(Mirrored(position)));
  }
}

TEST(Evaluation, TheStructureTermRewardsTheAdvancedManOnF6) {
  // A white man on f6 with both squares in front of it open, Black's back
  // row untouched: the attack is blocked (-10). With h8 gone it pays.
  const Position blocked = FromDiagram(
      ".b.b.b.b\n"
      "........\n"
      ".....w..\n");
  // The second argument is the number of pieces on the board: four black men and the white one.
  // Taking h8, square 32, off leaves 4.
  EXPECT_EQ(StructureTerm(blocked, 5), -10);
  Position open = blocked;
  open[32] = kEmpty;
  EXPECT_EQ(StructureTerm(open, 4), 12);
}

TEST(Evaluation, TheGiveAwayGameHasNoStructureAndNoExchangeTerm) {
  Evaluator evaluator;
  evaluator.Build(EvaluationMode::Standard, Variant::GiveAway);
  auto tables = WorkerTables::Create();
  tables->position(9) = FromDiagram(
      ".b.b.b..\n"
      "........\n"
      ".....w..\n");
  // Ply 7 is filled and the root is uneven, so the exchange term has its inputs; that it stays 0
  // is due to the variant.
  tables->position(7) = tables->position(9);
  evaluator.SetRootMaterial({3, 5});
  EXPECT_EQ(evaluator.Evaluate(*tables, 9, true), evaluator.PieceSquareSum(tables->position(9)));
  EXPECT_EQ(evaluator.ExchangeTerm(*tables, 9), 0);
  // A white king on a1 is worth nothing in the give-away game.
  EXPECT_EQ(evaluator.PieceSquareSum(FromDiagram(".\n.\n.\n.\n.\n.\n.\nW\n")), 0);
}

TEST(Evaluation, TheExchangeTermDependsOnlyOnPly7AndTheRoot) {
  Evaluator evaluator;
  evaluator.SetExchangeWeight(2);
  evaluator.SetRootMaterial({8, 6});  // White two men ahead
  auto tables = WorkerTables::Create();
  // From 8 against 6 at the root to 6 against 4 at ply 7 the lead stays at two men while each side
  // has lost two. With weight 2 that gives 100.
  Position traded = Position::Empty();  // six against four: the balance kept, two men each traded
  for (int s : {1, 2, 3, 5, 6, 7}) traded[s] = kWhiteMan;
  for (int s : {29, 30, 31, 32}) traded[s] = kBlackMan;
  tables->position(7) = traded;
  // Plies 8 and 12 hold unrelated positions on purpose: both must give the term that ply 7
  // determines.
  tables->position(8) = Position::Initial();
  tables->position(12) = FromDiagram("b\n");
  for (int ply : {8, 12}) EXPECT_EQ(evaluator.ExchangeTerm(*tables, ply), 2 * 2 * 25) << ply;
  EXPECT_EQ(evaluator.ExchangeTerm(*tables, 7), 0);  // plies 1..7 never
  EXPECT_EQ(evaluator.Evaluate(*tables, 8, false), evaluator.PieceSquareSum(tables->position(8)) + 100);

  struct Case {
    const char* what;
    Material root;
    std::vector<int> white_squares, black_squares;
  };
  // Each row breaks one condition: the lead falls from 2 to 1, the counts equal the root's, or two
  // men each are traded with no lead to keep.
  const Case unchanged[] = {
      {"balance changed", {8, 6}, {1, 2, 3, 5, 6}, {29, 30, 31, 32}},
      {"nothing traded", {6, 4}, {1, 2, 3, 5, 6, 7}, {29, 30, 31, 32}},
      {"level at the root", {6, 6}, {1, 2, 3, 5}, {29, 30, 31, 32}},
  };
  for (const Case& c : unchanged) {
    evaluator.SetRootMaterial(c.root);
    Position position = Position::Empty();
    for (int s : c.white_squares) position[s] = kWhiteMan;
    for (int s : c.black_squares) position[s] = kBlackMan;
    tables->position(7) = position;
    EXPECT_EQ(evaluator.ExchangeTerm(*tables, 9), 0) << c.what;
  }
  // A king at the root puts the material out of the term's range.
  evaluator.SetRootMaterial({107, 6});
  // The traded position that scored 100 before is put back, so the root material is all that
  // differs.
  tables->position(7) = traded;
  EXPECT_EQ(evaluator.ExchangeTerm(*tables, 9), 0);
}

TEST(Evaluation, TheOrderingTableFollowsTheMode) {
  EvaluationTables tables;
  BuildWeightTables(tables, EvaluationMode::Standard, Variant::Normal);
  // The ordering table has square weights of its own: a man on a1 gets -2 here and -4 in the stage
  // tables. Flat mode leaves the bare 280 for a king on the same square.
  EXPECT_EQ(AuxiliarySum(tables, AuxiliaryTable::Ordering, FromDiagram(".\n.\n.\n.\n.\n.\n.\nw\n")), -2 + 200);
  BuildWeightTables(tables, EvaluationMode::Flat, Variant::Normal);
  EXPECT_EQ(AuxiliarySum(tables, AuxiliaryTable::Ordering, FromDiagram(".\n.\n.\n.\n.\n.\n.\nW\n")), 280);
}

}  // namespace
}  // namespace velmora
