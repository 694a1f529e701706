// Chains of single moves: the rules of the walk on scripted results, and
// walks on a generated database checked move by move against a brute
// force solution.
#include "analysis/study_chain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "analysis/scripted_results.h"
#include "endgame/egdb_generation.h"
#include "endgame/placements.h"
#include "rules/piece_counts.h"
#include "support/endgame_probing.h"
#include "support/temporary_folder.h"
#include "support/tiny_endgame_solver.h"

namespace velmora {
namespace {

using testing::ScriptedResults;

ChainStart Start(const std::string& fen, int full_move = 1) {
  const FenResult read = fen_to_position(fen);
  EXPECT_TRUE(read.ok) << fen << ": " << read.error;
  return ChainStart{read.position, read.side, full_move};
}

StudyChain Walk(ScriptedResults& results, const std::string& fen, StudyGoal goal) {
  auto tables = WorkerTables::Create();
  return WalkChain(results, *tables, Start(fen), goal, Notation::Chess);
}

// White's single winning move, Black's defence that leaves one answer (the
// other leaves two), the answer, and the end when no defence keeps a
// single answer.
TEST(StudyChain, FollowsSingleMovesAndTheDefenceWithOneAnswer) {
  ScriptedResults results(kDrawn);
  results.Set("B:Wd4:Bf8", kWhiteWins);        // after c3-d4 (c3-b4 draws)
  results.Set("W:Wd4:Be7", kWhiteWins);        // f8-e7: two answers win
  results.Set("B:Wc5:Be7", kWhiteWins);
  results.Set("B:We5:Be7", kWhiteWins);
  results.Set("W:Wd4:Bg7", kWhiteWins);        // f8-g7: only d4-c5 wins
  results.Set("B:Wc5:Bg7", kWhiteWins);
  const StudyChain chain = Walk(results, "W:Wc3:Bf8", StudyGoal::Win);
  EXPECT_EQ(chain.text, "1.c3-d4 f8-g7 2.d4-c5 ");
  EXPECT_EQ(chain.moves, 3);
  EXPECT_EQ(chain.length(), 2);  // four positions stood on, less 2
}

TEST(StudyChain, EndsAtOnceWhenTwoMovesKeepTheResult) {
  ScriptedResults results(kWhiteWins);
  const StudyChain chain = Walk(results, "W:Wc3:Bf8", StudyGoal::Win);
  EXPECT_EQ(chain.moves, 0);
  EXPECT_EQ(chain.text, "");
  EXPECT_EQ(chain.length(), -1);
}

// Of two defences with a single answer each, the one whose answer is not a
// capture is played, whichever comes first in the list.
TEST(StudyChain, PrefersTheDefenceWhoseAnswerIsNoCapture) {
  ScriptedResults results(kDrawn);
  results.Set("W:Wc3:Bd4", kWhiteWins);  // e5-d4: the answer c3:e5 is forced
  results.Set("W:Wc3:Bf4", kWhiteWins);  // e5-f4: c3-b4 is the one quiet answer
  results.Set("B:Wb4:Bf4", kWhiteWins);
  const StudyChain chain = Walk(results, "B:Wc3:Be5", StudyGoal::Win);
  EXPECT_EQ(chain.text.substr(0, 13), "e5-f4 2.c3-b4") << chain.text;
}

// A position whose only winning move is a capture counts as a single move;
// a win chain ends once Black has nothing left.
TEST(StudyChain, TakesAForcedCaptureAsTheSingleMoveAndEndsWithBlacksLastPiece) {
  ScriptedResults results(kDrawn);
  const StudyChain chain = Walk(results, "W:Wc3,Kh2:Bd4", StudyGoal::Win);
  EXPECT_EQ(chain.text, "1.c3:e5 ");
  EXPECT_EQ(chain.length(), 0);
}

// The draw chain stops before a position of the chain comes back.
TEST(StudyChain, DrawChainEndsBeforeARepetition) {
  ScriptedResults results(kBlackWins);
  results.Set("W:WKc1:BKh8", kDrawn);
  results.Set("B:WKd2:BKh8", kDrawn);
  results.Set("W:WKd2:BKg7", kDrawn);
  results.Set("B:WKc1:BKg7", kDrawn);
  const StudyChain chain = Walk(results, "W:WKc1:BKh8", StudyGoal::Draw);
  EXPECT_EQ(chain.text, "1.c1-d2 h8-g7 2.d2-c1 ");
}

// Walks on a generated database of up to three pieces: every White move of
// every chain is the only one that keeps the win by the brute force, and
// every Black move leaves White exactly one.
class StudyChainOnDatabase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing::TemporaryFolder;
    GenerationOptions options;
    options.folder = folder_->path();
    options.max_pieces = 3;
    options.threads = 2;
    ASSERT_TRUE(GenerateEndgameDatabase(options).ok);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static testing::TemporaryFolder* folder_;
};
testing::TemporaryFolder* StudyChainOnDatabase::folder_ = nullptr;

int WinningMoves(WorkerTables& tables, const testing::TinySolution& solution, const Position& position, int side) {
  int winning = 0;
  for (const ListedMove& move : ListMoves(tables, position, side, Notation::Numeric)) {
    const testing::SolvedValue* value = solution.Find(move.after, -side);
    const int white_result = value ? value->value * -side : (HasAnyPiece(move.after, kBlack) ? kBlackWins : kWhiteWins);
    winning += white_result == kWhiteWins;
  }
  return winning;
}

TEST_F(StudyChainOnDatabase, EveryWhiteMoveOfAChainIsTheOnlyWinningOne) {
  NullProtocol protocol;
  EndgameOpening opening = testing::OpenTestDatabases(folder_->path(), protocol);
  ASSERT_TRUE(opening.databases && opening.databases->base8_present());
  EXPECT_EQ(CompletePieceCount(*opening.databases), 3);
  DatabaseResults results(*opening.databases);
  const testing::TinySolution solution = testing::TinySolution::Solve(StoredClassesUpTo(3), false);
  auto tables = WorkerTables::Create();
  auto check_tables = WorkerTables::Create();

  int chains = 0, longest = 0;
  solution.ForEach([&](const Position& start, int side, const testing::SolvedValue& value) {
    if (side != kWhite || value.value != 1 || CountPieces(start).wm != 1 || chains >= 300) return;
    const StudyChain chain = WalkChain(results, *tables, ChainStart{start, kWhite, 1}, StudyGoal::Win, Notation::Numeric);
    if (chain.moves == 0) return;
    ++chains;
    longest = std::max(longest, chain.length());
    // Replay the chain through its texts, checking every White move.
    Position position = start;
    int mover = kWhite;
    std::istringstream words(chain.text);
    for (std::string word; words >> word;) {
      const std::string text = word.substr(word.find('.') == std::string::npos ? 0 : word.find('.') + 1);
      if (mover == kWhite) {
        ASSERT_EQ(WinningMoves(*check_tables, solution, position, kWhite), 1) << chain.text;
      }
      bool played = false;
      for (const ListedMove& move : ListMoves(*check_tables, position, mover, Notation::Numeric)) {
        if (move.text != text) continue;
        position = move.after;
        played = true;
        break;
      }
      ASSERT_TRUE(played) << text << " in " << chain.text;
      mover = -mover;
    }
  });
  EXPECT_GT(chains, 10);
  EXPECT_GE(longest, 2);
}

}  // namespace
}  // namespace velmora
