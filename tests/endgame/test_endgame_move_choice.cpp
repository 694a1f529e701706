// The endgame move choice on generated databases: each move keeps the
// database value and takes the fastest win or the longest defence, won
// positions are converted when the engine plays both sides, and a drawn
// position is never lost.
#include "endgame/endgame_move_choice.h"

#include <gtest/gtest.h>

#include <optional>

#include "endgame/egdb_generation.h"
#include "endgame/engine_link.h"
#include "endgame/placements.h"
#include "endgame/value_probes.h"
#include "records/notation.h"
#include "rules/move_generation.h"
#include "search/move_decision.h"
#include "support/endgame_probing.h"
#include "support/search_setup.h"
#include "support/played_game.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::PlayedGame;

// Databases of every class of up to three pieces and of three kings
// against one, generated once for the suite.
class EndgameMoveChoiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing::TemporaryFolder;
    GenerationOptions options;
    options.folder = folder_->path();
    options.max_pieces = 4;
    options.threads = 2;
    options.classes = StoredClassesUpTo(3);
    options.classes.push_back(PieceCounts{0, 3, 1, 0});
    ASSERT_TRUE(GenerateEndgameDatabase(options).ok);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  void SetUp() override {
    opening_ = testing::OpenTestDatabases(folder_->path(), protocol_);
    link_ = std::make_unique<EndgameEngineLink>(*opening_.databases, engine_);
    link_->Install();
    engine_.SetGameRecord(&game_);
  }

  EndgameFiles& files() { return *opening_.databases; }

  // The stored distance byte of a position, relative to its side to move.
  std::int8_t DistanceByte(const Position& p, int side) {
    const Index8 index = index_end8(p, side, files().classes());
    EXPECT_TRUE(index.indexed);
    return index.indexed ? *files().distance->Byte(index.address) : 0;
  }

  // The value for the side to move, through the probes.
  int Value(const Position& p, int side) {
    testing::SetUp(*scratch_, p, side);
    return *value_end8(files(), *scratch_, 1, side) * side;
  }

  // Positions of a class with the given value for the side to move and a
  // choice of moves, every `stride`-th number.
  std::vector<NumberedPosition> Positions(const PieceCounts& c, int value, int stride, std::size_t wanted) {
    std::vector<NumberedPosition> found;
    for (std::int64_t n = 1; n <= ClassPositionCount8(c) && found.size() < wanted; n += stride) {
      const NumberedPosition p = *PositionOfNumber8(c, n);
      testing::SetUp(*scratch_, p.position, p.side);
      if (scratch_->kvs(1) >= 2 && Value(p.position, p.side) == value) found.push_back(p);
    }
    return found;
  }

  // The game is drawn by repetition: the controller would end it here.
  bool Repeated(const Position& p, int side) {
    scratch_->position(1) = p;
    return IsRepetition(*scratch_, 1, side, RepetitionScope{false, &game_, false}).found;
  }

  // One decided move of the engine, made on the position.
  // The game record keeps the position once its move is made.
  Position Play(const Position& p, int side) {
    DecisionRequest request;
    request.position = p;
    request.side = side;
    request.budget_ms = 500;  // the draw rule's own searches get no time
    const DecisionResult decision = DecideMove(engine_, request);
    game_.Record(p, side);
    EXPECT_GE(decision.best_index, 1);
    EXPECT_TRUE(decision.has_move);
    EXPECT_EQ(decision.depth, 99) << position_to_fen(p, side);
    testing::SetUp(*scratch_, p, side);
    EXPECT_LE(decision.best_index, scratch_->kvs(1));
    if (decision.best_index < 1 || decision.best_index > scratch_->kvs(1)) return p;
    const Position next = ResultOfSuccessor(*scratch_, 1, decision.best_index);
    return next;
  }

  static testing::TemporaryFolder* folder_;
  NullProtocol protocol_;
  Engine engine_{protocol_, testing::SmallEngine()};
  PlayedGame game_;
  EndgameOpening opening_;
  std::unique_ptr<EndgameEngineLink> link_;
  std::unique_ptr<WorkerTables> scratch_ = WorkerTables::Create();
};

testing::TemporaryFolder* EndgameMoveChoiceTest::folder_ = nullptr;

// The chosen move keeps the value; among the moves that keep it, a win
// takes the fewest plies and a loss the most (the distance byte of the
// chosen child is the smallest of all children, from the opponent's side).
TEST_F(EndgameMoveChoiceTest, KeepsTheValueByTheFastestWinOrTheLongestDefence) {
  int checked = 0;
  for (const PieceCounts& c : {PieceCounts{1, 1, 0, 1}, PieceCounts{2, 0, 1, 0}, PieceCounts{0, 3, 1, 0}})
    for (const int value : {1, -1, 0})
      for (const NumberedPosition& p : Positions(c, value, 997, 4)) {
        WorkerTables& t = engine_.tables();
        testing::SetUp(t, p.position, p.side);
        const EndgameMoveChoice::Choice choice = ChooseEndgameMove(engine_, files(), 1, p.side, value * p.side);
        ASSERT_NE(choice.from, 0) << position_to_fen(p.position, p.side);
        GenerateMoveRecords(*scratch_, 1, p.side);
        std::optional<std::int8_t> chosen;
        int smallest = 127;
        for (int m = 1; m <= scratch_->kvs(1); ++m) {
          scratch_->position(2) = p.position;
          MakeMoveRecord(*scratch_, 1, m);
          if (CountPieces(scratch_->position(2)).total() < c.total()) continue;  // a capture: not in the class
          const std::int8_t byte = DistanceByte(scratch_->position(2), -p.side);
          if (scratch_->record(1, m).from() == choice.from && scratch_->record(1, m).to() == choice.to) chosen = byte;
          if (value == 0 ? byte == 0 : (byte < 0) == (value > 0)) smallest = std::min<int>(smallest, byte);
        }
        if (!chosen) continue;  // the choice was a capture
        EXPECT_EQ(*chosen, value == 0 ? 0 : smallest) << position_to_fen(p.position, p.side);
        EXPECT_EQ(choice.score == 0, value == 0);
        ++checked;
      }
  EXPECT_GE(checked, 5);
}

// Both sides play through the move decision: the winner reaches the end
// of the game within the moves the database promises.
TEST_F(EndgameMoveChoiceTest, WonPositionsAreConvertedWhenTheEnginePlaysBothSides) {
  int games = 0;
  for (const PieceCounts& c : {PieceCounts{1, 1, 0, 1}, PieceCounts{2, 0, 1, 0}, PieceCounts{0, 3, 1, 0}})
    for (const int value : {1, -1})
      for (const NumberedPosition& start : Positions(c, value, 1571, 2)) {
        const int winner = value * start.side;
        Position p = start.position;
        int side = start.side;
        int plies = 0;
        for (; plies < 200; ++plies) {
          testing::SetUp(*scratch_, p, side);
          if (scratch_->kvs(1) == 0) break;
          p = Play(p, side);
          side = -side;
        }
        EXPECT_EQ(-side, winner) << "from " << position_to_fen(start.position, start.side);
        EXPECT_LT(plies, 127 - std::abs(DistanceByte(start.position, start.side)) + 1)
            << position_to_fen(start.position, start.side);
        ++games;
        game_ = PlayedGame{};
      }
  EXPECT_GE(games, 10);
}

TEST_F(EndgameMoveChoiceTest, ADrawnPositionIsNeverLost) {
  int games = 0;
  for (const PieceCounts& c : {PieceCounts{0, 2, 1, 0}, PieceCounts{0, 3, 1, 0}, PieceCounts{1, 1, 1, 0}})
    for (const NumberedPosition& start : Positions(c, 0, 2311, 2)) {
      Position p = start.position;
      int side = start.side;
      for (int ply = 0; ply < 30 && !Repeated(p, side); ++ply) {
        p = Play(p, side);
        side = -side;
        ASSERT_EQ(Value(p, side), 0) << "from " << position_to_fen(start.position, start.side) << " after " << ply;
      }
      ++games;
      game_ = PlayedGame{};
    }
  EXPECT_GE(games, 5);
}

TEST(EndgameMoveChoiceRules, LongDiagonalWeights) {
  EXPECT_EQ(LongDiagonalWeight(14, kWhite), -300);
  EXPECT_EQ(LongDiagonalWeight(13, kWhite), 100);
  EXPECT_EQ(LongDiagonalWeight(14, kBlack), 300);
  EXPECT_EQ(LongDiagonalWeight(26, kWhite), 350);
  EXPECT_EQ(LongDiagonalWeight(9, kBlack), -150);
}

TEST(EndgameMoveChoiceRules, AnEarlierPositionIsFoundAtItsFirstRepetition) {
  auto tables = WorkerTables::Create();
  Position a = Position::Empty();
  a[1] = kWhiteKing;
  a[32] = kBlackKing;
  Position b = a;
  b[1] = kEmpty;
  b[5] = kWhiteKing;
  for (int ply = 1; ply <= 5; ++ply) tables->position(ply) = ply % 2 == 1 ? a : b;
  tables->position(4) = a;  // not a ply with the same side to move
  EXPECT_TRUE(IsEarlierPosition(*tables, 5, kWhite, RepetitionScope{}));  // ply 3
  EXPECT_FALSE(IsEarlierPosition(*tables, 2, kBlack, RepetitionScope{}));
  EXPECT_FALSE(IsEarlierPosition(*tables, 5, kWhite, RepetitionScope{true, nullptr, false}));

  PlayedGame game;
  game.Record(b, kWhite);
  tables->position(2) = b;
  EXPECT_TRUE(IsEarlierPosition(*tables, 2, kWhite, RepetitionScope{false, &game, false}));
  EXPECT_FALSE(IsEarlierPosition(*tables, 2, kWhite, RepetitionScope{false, &game, true}));
  EXPECT_FALSE(IsEarlierPosition(*tables, 2, kBlack, RepetitionScope{false, &game, true}));
}

}  // namespace
}  // namespace velmora
