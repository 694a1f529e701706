// What the rules and the endgame databases prove about a game, and the
// judgement of an engine's GAMEEND by it.
#include "damexchange/game_end_claims.h"

#include <gtest/gtest.h>

#include "endgame/egdb_generation.h"
#include "records/notation.h"
#include "support/endgame_probing.h"
#include "support/temporary_folder.h"

namespace velmora::dxp {
namespace {

GamePosition At(std::string_view fen) {
  const FenResult read = fen_to_position(fen);
  EXPECT_TRUE(read.ok) << fen << ": " << read.error;
  return {read.position, read.side};
}

TEST(GameEndClaims, TheSideToMoveWithoutAMoveLosesOrWinsInGiveAway) {
  // The white man on 29 is walled in by 25 and 22.
  const std::vector<GamePosition> walled_in{At("W:W29:B25,22")};
  GameEndProver normal;
  EXPECT_EQ(normal.ByRules(walled_in).result, ProvenResult::BlackWins);
  EXPECT_EQ(normal.ByRules(walled_in).reason, "no move left");
  GameEndProver giveaway(nullptr, true);
  EXPECT_EQ(giveaway.ByRules(walled_in).result, ProvenResult::WhiteWins);
  // Black to move there has moves: nothing is proven.
  EXPECT_FALSE(normal.Prove(std::vector<GamePosition>{At("B:W29:B25,22")}));
  EXPECT_FALSE(normal.Prove(std::vector<GamePosition>{GamePosition{}}));
}

TEST(GameEndClaims, TheThirdOccurrenceOfAPositionIsADraw) {
  // Two kings step out and back: the start stands again after four half-moves.
  const std::vector<std::string> cycle = {"W:WK29:BK4", "B:WK25:BK4", "W:WK25:BK8", "B:WK29:BK8"};
  std::vector<GamePosition> game;
  GameEndProver normal;
  GameEndProver giveaway(nullptr, true);
  for (int half_move = 0; half_move <= 8; ++half_move) {
    game.push_back(At(cycle[static_cast<std::size_t>(half_move % 4)]));
    const ProvenEnd proven = normal.ByRules(game);
    if (half_move < 8) {
      EXPECT_FALSE(proven) << half_move << ": " << proven.reason;
    } else {
      EXPECT_EQ(proven.result, ProvenResult::Draw);
      EXPECT_EQ(proven.reason, "draw by rule: threefold repetition");
    }
  }
  EXPECT_FALSE(giveaway.ByRules(game));
}

TEST(GameEndClaims, TheDatabasesProveWinsAndDrawsInsideTheirScope) {
  testing::TemporaryFolder folder;
  GenerationOptions options;
  options.folder = folder.path();
  options.max_pieces = 2;
  ASSERT_TRUE(GenerateEndgameDatabase(options).ok);
  NullProtocol protocol;
  EndgameOpening opening = testing::OpenTestDatabases(folder.path(), protocol);
  ASSERT_NE(opening.databases, nullptr);
  GameEndProver prover(opening.databases.get());

  // The white king takes the black one across the long diagonal.
  EXPECT_EQ(prover.ByDatabases(At("W:WK29:BK22")).result, ProvenResult::WhiteWins);
  EXPECT_EQ(prover.ByDatabases(At("B:WK29:BK22")).result, ProvenResult::BlackWins);
  EXPECT_EQ(prover.ByDatabases(At("W:WK30:BK3")).result, ProvenResult::Draw);
  // More pieces than the files hold: unproven, and so without any files.
  EXPECT_FALSE(prover.ByDatabases(At("W:WK29,30:BK4")));
  EXPECT_FALSE(GameEndProver().ByDatabases(At("W:WK29:BK22")));
  // The rules come first: a side without a move is not asked about.
  EXPECT_EQ(prover.Prove(std::vector<GamePosition>{At("W:WK29:BK22")}).result, ProvenResult::WhiteWins);
}

TEST(GameEndClaims, AClaimStandsOnlyWhenTheGameProvesIt) {
  const ProvenEnd white_wins{ProvenResult::WhiteWins, "no move left"};
  const ProvenEnd draw{ProvenResult::Draw, "draw by rule: threefold repetition"};
  const ProvenEnd unproven{};
  struct Case {
    EndReason claim;
    int claimant;
    ProvenEnd proven;
    bool stands;
    ProvenResult result;
  };
  const Case cases[] = {
      {EndReason::SenderWins, kWhite, white_wins, true, ProvenResult::WhiteWins},
      {EndReason::SenderWins, kBlack, white_wins, false, ProvenResult::WhiteWins},
      {EndReason::SenderWins, kWhite, unproven, false, ProvenResult::BlackWins},
      {EndReason::SenderWins, kBlack, draw, false, ProvenResult::WhiteWins},
      {EndReason::Draw, kBlack, draw, true, ProvenResult::Draw},
      {EndReason::Draw, kWhite, unproven, false, ProvenResult::BlackWins},
      {EndReason::Draw, kBlack, white_wins, false, ProvenResult::WhiteWins},
      // A resignation stands whatever the position; a claim of no result loses.
      {EndReason::SenderLoses, kWhite, white_wins, true, ProvenResult::BlackWins},
      {EndReason::SenderLoses, kBlack, unproven, true, ProvenResult::WhiteWins},
      {EndReason::Unknown, kBlack, unproven, false, ProvenResult::WhiteWins},
  };
  for (const Case& c : cases) {
    const ClaimJudgement judged = judge_claim(c.claim, c.claimant, c.proven);
    SCOPED_TRACE(std::string(1, static_cast<char>(c.claim)) + " by " + std::to_string(c.claimant) + ": " + judged.reason);
    EXPECT_EQ(judged.stands, c.stands);
    EXPECT_EQ(judged.result, c.result);
  }
  EXPECT_EQ(judge_claim(EndReason::SenderWins, kWhite, unproven).reason,
            "White claimed a win the position does not prove (not decided)");
}

}  // namespace
}  // namespace velmora::dxp
