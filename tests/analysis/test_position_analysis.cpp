/*
 * Checks how position_analysis picks its limits from piece count and mode, and how its rounds run.
 * Each run goes through an AnalysisFixture, whose engine, progress and protocol are then inspected
 * next to the returned result. The cases are an endgame that needs no rounds, a normal run and a
 * stop requested beforehand.
 */
#include <gtest/gtest.h>

#include "analysis/position_analysis.h"
#include "support/game_session_setup.h"
#include "support/analysis_fixture.h"

namespace velmora {
namespace {

using testing::AnalysisFixture;
using testing::Pieces;

// Endgame databases that cover every position of at most eight pieces.
class EightPieceScope final : public EndgameDatabases {
 public:
  // Both sides count together, and exactly eight pieces are still inside.
  bool InScope8(const WorkerTables& tables, int ply) const override {
    const Position& position = tables.position(ply);
    return position.CountPieces(kWhite) + position.CountPieces(kBlack) <= 8;
  }
};

TEST(PositionAnalysisParameters, TableAndModes) {
  struct Case {
    int pieces;
    PositionAnalysisMode mode;
    bool giveaway;
    PositionAnalysisParameters expected;
  };
  // The rows on both sides of 12 and of 20 pieces pin where the limits change. Middle mode divides
  // by 3 in whole numbers before adding 25, so 24 pieces give 74 / 3 + 25 = 24 + 25 = 49. Giveaway
  // then takes 49 * 3 / 2 = 73, with far wider d1 and d2.
  const Case cases[] = {
      {11, PositionAnalysisMode::Middle, false, {76 / 3 + 25, 50, 33, 75}},
      {12, PositionAnalysisMode::Middle, false, {86 / 3 + 25, 40, 18, 75}},
      {19, PositionAnalysisMode::Long, false, {98 + 25, 75, 37, 150}},
      {20, PositionAnalysisMode::Long, false, {74 + 25, 60, 37, 150}},
      {24, PositionAnalysisMode::Middle, false, {74 / 3 + 25, 25, 13, 75}},
      {24, PositionAnalysisMode::Middle, true, {(74 / 3 + 25) * 3 / 2, 500, 260, 75}},
  };
  for (const Case& c : cases) {
    const PositionAnalysisParameters p = position_analysis_parameters(c.pieces, c.mode, c.giveaway);
    EXPECT_EQ(p.nk, c.expected.nk) << c.pieces;
    EXPECT_EQ(p.d1, c.expected.d1) << c.pieces;
    EXPECT_EQ(p.d2, c.expected.d2) << c.pieces;
    EXPECT_EQ(p.n_fin, c.expected.n_fin) << c.pieces;
  }
}

TEST(PositionAnalysis, PositionInsideTheEightPieceDatabaseIsOnlyNamed) {
  AnalysisFixture fixture;
  EightPieceScope scope;
  fixture.engine.SetEndgameDatabases(&scope);
  // Seven pieces, a king among them, lie within the scope of eight.
  const Position seven = Pieces({{"a1", kWhiteMan}, {"c1", kWhiteMan}, {"e1", kWhiteMan}, {"g1", kWhiteKing},
                                 {"b8", kBlackMan}, {"d8", kBlackMan}, {"f8", kBlackMan}});
  const PositionAnalysisResult result =
      position_analysis(fixture.context, seven, kWhite, {PositionAnalysisMode::Long, 250, 0});
  EXPECT_TRUE(result.endgame_position);
  EXPECT_TRUE(result.rounds.empty());
  EXPECT_EQ(fixture.progress.texts, std::vector<std::string>{"Endgames position."});
  EXPECT_TRUE(fixture.protocol.lines().empty());
  // The scope is declared after the fixture and so destroyed before it; the engine must not keep a
  // pointer to it until then.
  fixture.engine.SetEndgameDatabases(nullptr);
}

TEST(PositionAnalysis, RoundsAreLoggedAndCounted) {
  AnalysisFixture fixture(2);
  const PositionAnalysisResult result = position_analysis(
      fixture.context, Position::Initial(), kWhite, {PositionAnalysisMode::Middle, 2, 0});
  EXPECT_FALSE(result.endgame_position);
  ASSERT_EQ(result.rounds.size(), 2u);
  // The overall result is that of the last round, not a sum or an average.
  EXPECT_EQ(result.result, result.rounds.back().result);
  EXPECT_GE(result.rounds[0].half_moves, 1);
  EXPECT_LE(result.rounds[0].half_moves, 74 / 3 + 25);  // nk of 24 pieces, middle
  EXPECT_TRUE(fixture.protocol.Contains("Middle position  analysis"));
  // The initial position has 24 pieces, so these are the values of the table's row for 24 in
  // middle mode.
  EXPECT_TRUE(fixture.protocol.Contains(" d1=25 d2=13 nk=49 n_fin=75"));
  EXPECT_TRUE(fixture.protocol.Contains("<>------------------------------- 1 19 "));
  EXPECT_EQ(fixture.progress.rounds.size(), 2u);
}

TEST(PositionAnalysis, StopBeforeTheFirstRoundPlaysNothing) {
  AnalysisFixture fixture(2);
  // Requested before the call, so the first of the five rounds must not start; the result is
  // marked as stopped and has no last round to take a value from.
  fixture.stop.Request();
  const PositionAnalysisResult result = position_analysis(
      fixture.context, Position::Initial(), kWhite, {PositionAnalysisMode::Middle, 5, 0});
  EXPECT_TRUE(result.rounds.empty());
  EXPECT_TRUE(result.stopped);
}

}  // namespace
}  // namespace velmora
