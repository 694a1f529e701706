// What poisk_end8 returns in the packed and plain branch: capture
// resolution, scratch plies, the distance file's word, the refinement
// hand-over, and positions the rules decide without any file.
#include "endgame/poisk_end8.h"

#include <gtest/gtest.h>

#include "endgame/value_probes.h"
#include "rules/move_generation.h"
#include "support/endgame_file_writers.h"
#include "support/endgame_probing.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::TinySolution;

class RecordingChoice : public EndgameMoveChoice {
 public:
  Choice Choose(EndgameFiles&, WorkerTables&, int ply, int side, int value) override {
    calls.push_back({ply, side, value});
    return Choice{value * 29200 + 7, 9, 13};
  }
  struct Call {
    int ply, side, value;
  };
  std::vector<Call> calls;
};

Position Pieces(std::initializer_list<std::pair<int, std::int8_t>> pieces) {
  Position p = Position::Empty();
  for (const auto& [square, code] : pieces) p[square] = code;
  return p;
}

// White king on a1 (1), black man on c3 (10): White takes the last piece.
const Position kKingTakesLastMan = Pieces({{1, kWhiteKing}, {10, kBlackMan}});
// A king against a king, drawn, with no capture on either side: the first
// such position of the solution.
Position DrawnKings() {
  Position found = Position::Empty();
  bool done = false;
  TinySolution::TwoPieces(false).ForEach([&](const Position& p, int side, const testing::SolvedValue& v) {
    if (done || side != kWhite || v.value != 0 || CountPieces(p) != PieceCounts{0, 1, 1, 0}) return;
    if (HasCapture(p, kWhite) || HasCapture(p, kBlack)) return;
    found = p;
    done = true;
  });
  return found;
}
const Position kKingsApart = DrawnKings();

class PackedProbeTest : public ::testing::Test {
 protected:
  EndgameFiles& Open(int version, bool distance = false) {
    const TinySolution& solution = TinySolution::TwoPieces(false);
    const testing::ClassLayout layout = testing::LayOutClasses(solution.classes());
    testing::PackedFileOptions options;
    options.version = version;
    testing::WritePackedFile(folder_ / kPackedFileName, layout.table, testing::ValueBlocks(layout, solution), options);
    if (distance) testing::WriteDistanceFile(folder_ / kDistanceFileName, 4, layout.table, solution);
    opening_ = testing::OpenTestDatabases(folder_.path(), protocol_);
    return *opening_.databases;
  }

  Probe8Result ProbeAt(EndgameFiles& db, const Position& p, int side, int ply, Probe8Request request = {}) {
    testing::SetUp(*tables_, p, side, ply);
    return poisk_end8(db, *tables_, ply, side, request);
  }

  testing::TemporaryFolder folder_;
  EndgameOpening opening_;
  RecordingProtocol protocol_;
  std::unique_ptr<WorkerTables> tables_ = WorkerTables::Create();
};

TEST(Poisk8WithoutFiles, ASideWithoutMovesHasLostInEitherVariant) {
  RecordingProtocol protocol;
  auto tables = WorkerTables::Create();
  const Position blocked = Pieces({{1, kWhiteMan}, {5, kBlackMan}, {10, kBlackMan}});  // a1 man, b2 and c3 black
  for (const bool giveaway : {false, true}) {
    EndgameFiles db(protocol, giveaway);
    db.endgames_db = false;  // no file, switch off: the rules still answer
    testing::SetUp(*tables, blocked, kWhite);
    ASSERT_EQ(tables->kvs(1), 0);
    const Probe8Result r = poisk_end8(db, *tables, 1, kWhite);
    EXPECT_TRUE(r.answered);
    EXPECT_EQ(r.score, giveaway ? 29200 : -29200);
    EXPECT_EQ(poisk_end8(db, *tables, 1, kWhite, {.refine = true}).score, giveaway ? 1 : -1);
    testing::SetUp(*tables, FlipColours(blocked), kBlack);
    EXPECT_EQ(poisk_end8(db, *tables, 1, kBlack).score, giveaway ? -29200 : 29200);
  }
}

TEST_F(PackedProbeTest, CapturesPendingAreResolvedBySearch) {
  EndgameFiles& db = Open(3);
  // After the capture Black has nothing: a win scored by plies, not 29200.
  Probe8Result r = ProbeAt(db, kKingTakesLastMan, kWhite, 1, {.want_move = true});
  EXPECT_TRUE(r.answered);
  EXPECT_EQ(r.score, 29998);
  EXPECT_EQ(r.from, 1);
  EXPECT_EQ(r.to, 32);  // the first capture listed; the others are no better
  // On the scratch plies the count starts from 246.
  EXPECT_EQ(ProbeAt(db, kKingTakesLastMan, kWhite, 250).score, 29994);
  // Too near the end of the plies to try a move: no answer, no harm.
  EXPECT_FALSE(ProbeAt(db, kKingTakesLastMan, kWhite, kListPlies - 2).answered);
}

TEST_F(PackedProbeTest, AStoredValueIsMarkedAndScaled) {
  EndgameFiles& db = Open(3);
  const Probe8Result stored = ProbeAt(db, kKingsApart, kWhite, 1);
  EXPECT_TRUE(stored.answered);
  EXPECT_EQ(stored.score, 0);
  EXPECT_EQ(stored.from, 32);  // a plain stored value was used
  const Probe8Result with_move = ProbeAt(db, kKingsApart, kWhite, 1, {.want_move = true});
  EXPECT_EQ(with_move.score, 0);
  int king = 0;
  for (int square = 1; square <= 32; ++square)
    if (kKingsApart[square] == kWhiteKing) king = square;
  EXPECT_EQ(with_move.from, king);
  EXPECT_NE(with_move.to, -1);
}

TEST_F(PackedProbeTest, RefinementGoesToTheEndgameMoveChoice) {
  EndgameFiles& db = Open(2);
  RecordingChoice choice;
  db.move_choice = &choice;
  Probe8Result r = ProbeAt(db, kKingsApart, kWhite, 3, {.refine = true});
  ASSERT_EQ(choice.calls.size(), 1u);
  EXPECT_EQ(choice.calls[0].ply, 3);
  EXPECT_EQ(choice.calls[0].value, 0);
  EXPECT_EQ(r.score, 7);
  EXPECT_EQ(r.from, 9);
  EXPECT_EQ(r.to, 13);
  // During a game analysis, or without refine, the stored value is scaled.
  db.game_analysis = true;
  r = ProbeAt(db, kKingsApart, kWhite, 3, {.refine = true});
  EXPECT_EQ(choice.calls.size(), 1u);
  EXPECT_EQ(r.score, 0);
  db.game_analysis = false;
  // A speed score from the capture search is kept, not handed over.
  const Position man_takes_king = Pieces({{14, kWhiteMan}, {18, kBlackKing}});
  r = ProbeAt(db, man_takes_king, kWhite, 1, {.refine = true});
  EXPECT_EQ(r.score, 29998);
  EXPECT_EQ(choice.calls.size(), 1u);
}

TEST_F(PackedProbeTest, TheDistanceFileGivesTheCaptureResolutionItsWord) {
  EndgameFiles& db = Open(3, true);
  ASSERT_TRUE(db.distance);
  const testing::SolvedValue* solved = TinySolution::TwoPieces(false).Find(kKingTakesLastMan, kWhite);
  ASSERT_NE(solved, nullptr);
  const int d = solved->Distance() + 29871;
  EXPECT_EQ(ProbeAt(db, kKingTakesLastMan, kWhite, 1).score, d);
  EXPECT_EQ(ProbeAt(db, kKingTakesLastMan, kWhite, 5).score, d - 5 + 1);
  EXPECT_EQ(ProbeAt(db, kKingTakesLastMan, kWhite, 100).score, 0);  // plies 96..109 clear it
  EXPECT_EQ(db.counters.distance_cleared, 1u);
}

TEST_F(PackedProbeTest, AbsentClassesAreNotProbed) {
  const TinySolution& solution = TinySolution::TwoPieces(false);
  ClassTable table;
  table.fill(-1);
  table[ClassKey8(PieceCounts{1, 0, 0, 1})] = 0;  // men only
  testing::ClassLayout layout;
  layout.table = table;
  layout.blocks = 1;
  testing::PackedFileOptions options;
  options.version = 3;
  testing::WritePackedFile(folder_ / kPackedFileName, table, testing::ValueBlocks(layout, solution), options);
  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
  EndgameFiles& db = *opening.databases;
  ASSERT_EQ(db.form, Base8Form::Packed);
  testing::SetUp(*tables_, kKingsApart, kWhite);
  EXPECT_EQ(value_end8(db, *tables_, 1, kWhite), std::nullopt);
  EXPECT_FALSE(poisk_end8(db, *tables_, 1, kWhite).answered);
  // One colour missing: the rules' value, no class needed.
  testing::SetUp(*tables_, Pieces({{10, kWhiteKing}}), kWhite);
  EXPECT_EQ(value_end8(db, *tables_, 1, kWhite), 1);
}

}  // namespace
}  // namespace velmora
