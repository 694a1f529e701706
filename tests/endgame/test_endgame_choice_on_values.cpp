// The endgame move choice where the stored values are all it has to go
// by: a drawing move does not give material away.
#include <gtest/gtest.h>

#include <optional>

#include "endgame/egdb_generation.h"
#include "endgame/endgame_move_choice.h"
#include "endgame/engine_link.h"
#include "endgame/placements.h"
#include "endgame/value_probes.h"
#include "records/notation.h"
#include "rules/move_generation.h"
#include "search/move_decision.h"
#include "support/endgame_probing.h"
#include "support/search_setup.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

// The positions before every half-move of a game played here, for the
// repetition tests of the engine and of the game.
class GamePositions final : public GameRecordPort, public GameHistory {
 public:
  GameHistory* History() override { return this; }
  int FullMoveCount() const override { return static_cast<int>(moves_.size()); }
  const BoardSquares* SquaresBefore(int full_move, int side) const override {
    const FullMove& m = moves_[static_cast<std::size_t>(full_move - 1)];
    const std::optional<BoardSquares>& squares = side == kWhite ? m.white : m.black;
    return squares ? &*squares : nullptr;
  }
  void Record(const Position& before, int side) {
    BoardSquares squares{};
    for (int s = 1; s <= kSquareCount; ++s) squares[static_cast<std::size_t>(s - 1)] = before[s];
    if (side == kWhite || moves_.empty()) moves_.emplace_back();
    (side == kWhite ? moves_.back().white : moves_.back().black) = squares;
  }

 private:
  struct FullMove {
    std::optional<BoardSquares> white, black;
  };
  std::vector<FullMove> moves_;
};

// Every class of up to three pieces and three kings against one.
class EndgameChoiceOnValuesTest : public ::testing::Test {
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

  int Value(const Position& p, int side) {
    testing::SetUp(*scratch_, p, side);
    return *value_end8(files(), *scratch_, 1, side) * side;
  }

  // The engine's move, made; the game keeps the position it left.
  Position Play(const Position& p, int side, std::int64_t budget_ms = 500) {
    DecisionRequest request;
    request.position = p;
    request.side = side;
    request.budget_ms = budget_ms;
    const DecisionResult decision = DecideMove(engine_, request);
    game_.Record(p, side);
    testing::SetUp(*scratch_, p, side);
    EXPECT_TRUE(decision.best_index >= 1 && decision.best_index <= scratch_->kvs(1)) << position_to_fen(p, side);
    if (decision.best_index < 1 || decision.best_index > scratch_->kvs(1)) return p;
    return ResultOfSuccessor(*scratch_, 1, decision.best_index);
  }

  static testing::TemporaryFolder* folder_;
  NullProtocol protocol_;
  Engine engine_{protocol_, testing::SmallEngine()};
  GamePositions game_;
  EndgameOpening opening_;
  std::unique_ptr<EndgameEngineLink> link_;
  std::unique_ptr<WorkerTables> scratch_ = WorkerTables::Create();
};

testing::TemporaryFolder* EndgameChoiceOnValuesTest::folder_ = nullptr;

// Three kings against one is a draw whatever White does, but a move
// that lets the lone king take a king throws away the chances left.
TEST_F(EndgameChoiceOnValuesTest, ADrawingMoveKeepsTheMaterial) {
  for (const char* fen : {"W:WK28,K30,K31:BK8", "B:WK25:BK5,K3,K2"}) {
    const FenResult start = fen_to_position(fen);
    ASSERT_TRUE(start.ok) << fen;
    ASSERT_EQ(Value(start.position, start.side), 0) << fen;
    // The budget of a move of `go`: the draw rule's own search has the time to finish.
    const Position after = Play(start.position, start.side, 1000);
    EXPECT_EQ(Value(after, -start.side), 0) << fen;
    EXPECT_FALSE(HasCapture(after, -start.side)) << fen << " -> " << position_to_fen(after, -start.side);
  }
}

}  // namespace
}  // namespace velmora
