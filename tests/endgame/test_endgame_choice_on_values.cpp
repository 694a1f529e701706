// The endgame move choice where the stored values are all it has to go
// by: a won position is converted without the distance file before the
// game's rules draw it, and a drawing move does not give material away.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "control/rule_draws.h"
#include "endgame/distance_bytes.h"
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
#include "support/played_game.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::PlayedGame;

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

  bool Repeated(const Position& p, int side) {
    scratch_->position(1) = p;
    return IsRepetition(*scratch_, 1, side, RepetitionScope{false, &game_, false}).found;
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

  bool Converts(const NumberedPosition& start);

  static BoardSquares SquaresOf(const Position& p) {
    BoardSquares squares{};
    for (int s = 1; s <= kSquareCount; ++s) squares[static_cast<std::size_t>(s - 1)] = p[s];
    return squares;
  }

  static testing::TemporaryFolder* folder_;
  NullProtocol protocol_;
  Engine engine_{protocol_, testing::SmallEngine()};
  PlayedGame game_;
  EndgameOpening opening_;
  std::unique_ptr<EndgameEngineLink> link_;
  std::unique_ptr<WorkerTables> scratch_ = WorkerTables::Create();
};

testing::TemporaryFolder* EndgameChoiceOnValuesTest::folder_ = nullptr;

// The won positions of a class that take the most plies to win, by the
// distance file: the ones a winner without it is most likely to draw.
std::vector<NumberedPosition> LongestWins(EndgameFiles& files, WorkerTables& t, const PieceCounts& c,
                                          std::size_t wanted) {
  std::vector<std::pair<int, NumberedPosition>> wins;
  for (std::int64_t n = 1; n <= ClassPositionCount8(c); ++n) {
    const NumberedPosition p = *PositionOfNumber8(c, n);
    const Index8 index = index_end8(p.position, p.side, files.classes());
    const std::int8_t byte = *files.distance->Byte(index.address);
    if (byte <= 0) continue;
    testing::SetUp(t, p.position, p.side);
    if (t.kvs(1) >= 2) wins.emplace_back(PliesOfDistanceByte(byte, false), p);
  }
  std::stable_sort(wins.begin(), wins.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<NumberedPosition> longest;
  for (std::size_t i = 0; i < wins.size() && i < wanted; ++i) longest.push_back(wins[i].second);
  return longest;
}

// Both sides play through the move decision, as in a game: true when the
// side to move wins before the game repeats a position three times or a
// counting rule draws it.
bool EndgameChoiceOnValuesTest::Converts(const NumberedPosition& start) {
  game_ = PlayedGame{};
  std::vector<BoardSquares> positions{SquaresOf(start.position)};
  Position p = start.position;
  int side = start.side;
  for (int plies = 0; plies < 200 && !Repeated(p, side) && !move_count_draw(positions); ++plies) {
    testing::SetUp(*scratch_, p, side);
    if (scratch_->kvs(1) == 0) return side == -start.side;
    p = Play(p, side);
    side = -side;
    positions.push_back(SquaresOf(p));
  }
  return false;
}

// The longest wins of every class of three pieces that the program
// converts with the distance file are converted with the values alone.
TEST_F(EndgameChoiceOnValuesTest, EveryWonThreePiecePositionOfASampleIsConvertedWithoutDistances) {
  std::vector<NumberedPosition> sample;
  for (const PieceCounts& c : StoredClassesUpTo(3))
    if (c.total() == 3)
      for (const NumberedPosition& p : LongestWins(files(), *scratch_, c, 4))
        if (Converts(p)) sample.push_back(p);
  std::unique_ptr<DistanceFile> distances = std::move(files().distance);
  for (const NumberedPosition& start : sample)
    EXPECT_TRUE(Converts(start)) << position_to_fen(start.position, start.side);
  EXPECT_GE(sample.size(), 12u);
  files().distance = std::move(distances);
}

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
