// The generated 8-piece database: values that agree with an independent
// brute force on every class of up to three pieces, files the opening
// accepts, distances that follow from the moves, and the order of classes.
#include "endgame/egdb_generation.h"

#include <gtest/gtest.h>

#include <atomic>

#include <algorithm>

#include "endgame/egdb_verification.h"
#include "endgame/generation_schedule.h"
#include "endgame/placements.h"
#include "endgame/value_probes.h"
#include "records/notation.h"
#include "support/endgame_file_writers.h"
#include "support/endgame_probing.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::TinySolution;

// Generates small databases into temporary folders with two threads, opens them again and compares
// them with results reached another way: a brute-force solution, positions worked out by hand and
// the verifier. Each test generates into its own folder, so the damage done in one cannot reach
// another. Files have to be complete before they are opened or verified. The last test needs no
// files and checks only the order in which classes are generated.
GenerationResult Generate(const std::filesystem::path& folder, int max_pieces, bool giveaway,
                          std::vector<PieceCounts> classes = {}) {
  GenerationOptions options;
  options.folder = folder;
  options.max_pieces = max_pieces;
  options.giveaway = giveaway;
  options.threads = 2;
  options.classes = std::move(classes);
  return GenerateEndgameDatabase(options);
}

// The parameter is the giveaway flag, so the test runs once for each variant.
class GeneratedDatabaseTest : public ::testing::TestWithParam<bool> {};

TEST_P(GeneratedDatabaseTest, AgreesWithBruteForceOnEveryClassUpToThreePieces) {
  const bool giveaway = GetParam();
  testing::TemporaryFolder folder;
  const GenerationResult generated = Generate(folder.path(), 3, giveaway);
  ASSERT_TRUE(generated.ok) << generated.error;
  EXPECT_EQ(generated.positions, 199520);

  NullProtocol protocol;
  EndgameOpening opening = testing::OpenTestDatabases(folder.path(), protocol, giveaway);
  EndgameFiles& db = *opening.databases;
  ASSERT_EQ(db.form, Base8Form::Flat);
  ASSERT_NE(db.distance, nullptr);
  EXPECT_EQ(db.distance->limit(), 6);

  // The solver gets the same classes the generator covers up to three pieces; the count at the end
  // fails if the two sets differ in size.
  const TinySolution solution = TinySolution::Solve(StoredClassesUpTo(3), giveaway);
  auto tables = WorkerTables::Create();
  std::int64_t compared = 0, decided = 0;
  solution.ForEach([&](const Position& p, int side, const testing::SolvedValue& v) {
    testing::SetUp(*tables, p, side);
    const std::optional<int> value = value_end8(db, *tables, 1, side);
    const std::optional<int> distance = distance_end8(db, *tables, 1, side);
    // Both optionals must hold a value before they are read below. A failure leaves only the
    // lambda and skips the counter, so the final count fails too.
    ASSERT_TRUE(value && distance) << position_to_fen(p, side);
    // The solution's value is relative to the side to move and the probe's to White. A win for
    // Black to move is 1 in the solution and -1 from the probe.
    EXPECT_EQ(*value, v.value * side) << position_to_fen(p, side);
    // Only the sign of the distance is compared here; exact bytes are checked in the next test.
    EXPECT_EQ(*distance > 0 ? 1 : *distance < 0 ? -1 : 0, v.value * side) << position_to_fen(p, side);
    ++compared;
    decided += v.value != 0;
  });
  EXPECT_EQ(compared, generated.positions);
  // Without this bound, a database and a solution made up of draws alone would agree and pass.
  EXPECT_GT(decided, 1000);
}

INSTANTIATE_TEST_SUITE_P(BothVariants, GeneratedDatabaseTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GiveAway" : "Normal"; });

// Distances of a few positions whose game length is plain to see.
TEST(GeneratedDistance, CountsThePliesToTheEndOfTheGame) {
  testing::TemporaryFolder folder;
  ASSERT_TRUE(Generate(folder.path(), 2, false).ok);
  NullProtocol protocol;
  EndgameOpening opening = testing::OpenTestDatabases(folder.path(), protocol);
  auto tables = WorkerTables::Create();
  struct Case {
    int white_square, white_code, black_square, black_code, side;
    int byte;  // relative to the side to move
  };
  // A capture that ends the game on the next ply gives 126, one below the 127 of a finished win.
  // White is to move in both cases, so the sign alone tells the win from the loss.
  const Case cases[] = {
      {1, kWhiteKing, 5, kBlackMan, kWhite, 126},  // the king on a1 takes the man on b2 at once
      {25, kWhiteMan, 29, kBlackMan, kWhite, -126},  // the man on a7 is blocked by b8: lost now
  };
  for (const Case& c : cases) {
    Position p = Position::Empty();
    p[c.white_square] = static_cast<std::int8_t>(c.white_code);
    p[c.black_square] = static_cast<std::int8_t>(c.black_code);
    testing::SetUp(*tables, p, c.side);
    const Index8 index = index_end8(p, c.side, opening.databases->classes());
    // The address may be used only when the position was indexed, so the test stops here
    // otherwise.
    ASSERT_TRUE(index.indexed) << position_to_fen(p, c.side);
    EXPECT_EQ(*opening.databases->distance->Byte(index.address), c.byte) << position_to_fen(p, c.side);
  }
}

TEST(GeneratedFiles, VerifyFindsNoErrorAndThenTheDamage) {
  testing::TemporaryFolder folder;
  ASSERT_TRUE(Generate(folder.path(), 3, false).ok);
  NullProtocol protocol;
  // A sample of 0 means that every position is checked, which the full count below confirms.
  VerificationOptions options{folder.path(), 3, false, 0, 2};
  VerificationResult result = VerifyEndgameDatabase(options, protocol);
  EXPECT_TRUE(result.opened) << result.error;
  EXPECT_EQ(result.positions, 199520);
  EXPECT_EQ(result.errors, 0) << (result.first_errors.empty() ? "" : result.first_errors.front());

  options.sample = 500;
  EXPECT_EQ(VerifyEndgameDatabase(options, protocol).positions, 500);

  // One value byte turned into five wins for the side to move.
  const EndgameOpening opening = testing::OpenTestDatabases(folder.path(), protocol);
  const std::int32_t first = opening.databases->classes()[ClassKey8(PieceCounts{0, 2, 1, 0})];
  const std::uint8_t wins = 121;
  // The blocks of 4096 bytes begin after the first 16384 bytes. With first = 2 the byte written is
  // at 16384 + 8192 + 100 = 24676. The block number is widened before the multiplication, which
  // would overflow 32 bits from block 524288 on.
  velmora::WriteAt(folder / kFlatFileName, 16384 + std::int64_t{first} * 4096 + 100, std::span(&wins, 1));
  // Back to the full check: 500 sampled positions could easily miss the five that were changed.
  options.sample = 0;
  result = VerifyEndgameDatabase(options, protocol);
  EXPECT_GT(result.errors, 0);
  EXPECT_FALSE(result.first_errors.empty());

  options.max_pieces = 4;  // classes the files do not hold
  EXPECT_GT(VerifyEndgameDatabase(options, protocol).errors, 14);
}

TEST(GeneratedFiles, AFailedRunLeavesNoFile) {
  testing::TemporaryFolder folder;
  GenerationOptions options;
  options.folder = folder.path();
  options.max_pieces = 3;
  // This is 1048576 bytes, one MiB; the run has to fail with a message that gives sizes in that
  // unit.
  options.memory_limit_bytes = 1 << 20;  // far too little
  const GenerationResult result = GenerateEndgameDatabase(options);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("MiB"), std::string::npos);
  // The folder must hold nothing at all, not even a partly written file.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  options.max_pieces = 9;
  EXPECT_FALSE(GenerateEndgameDatabase(options).ok);
}

TEST(GeneratedFiles, AStoppedRunWritesNothingAndTheEstimateMatchesAWholeRun) {
  testing::TemporaryFolder folder;
  GenerationOptions options;
  options.folder = folder.path();
  options.max_pieces = 3;
  std::atomic<bool> stop{true};
  options.stop = &stop;
  const GenerationResult stopped = GenerateEndgameDatabase(options);
  EXPECT_FALSE(stopped.ok);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

  // The size shown before a run is the size of what it writes.
  stop = false;
  const GenerationEstimate estimate = EstimateGeneration(options);
  const GenerationResult whole = GenerateEndgameDatabase(options);
  ASSERT_TRUE(whole.ok) << whole.error;
  EXPECT_EQ(estimate.positions, whole.positions);
  EXPECT_EQ(estimate.file_bytes,
            std::filesystem::file_size(whole.flat_file) + std::filesystem::file_size(whole.distance_file));
}

TEST(GenerationSchedule, EveryClassComesAfterTheClassesItsMovesReach) {
  const std::vector<PieceCounts> classes = ClassesWithTheirSources({PieceCounts{1, 2, 1, 0}});
  // A class that is missing gets the index one past the end, so the comparisons below fail for it
  // as well as for a wrong order.
  auto position = [&](const PieceCounts& c) { return std::find(classes.begin(), classes.end(), c) - classes.begin(); };
  // A capture by the black king, a crowning, then the classes below.
  for (const PieceCounts& needed : {PieceCounts{1, 1, 1, 0}, PieceCounts{0, 3, 1, 0}, PieceCounts{0, 1, 1, 0}})
    EXPECT_LT(position(needed), position(PieceCounts{1, 2, 1, 0}));
  for (const PieceCounts& c : classes) {
    EXPECT_TRUE(IsStoredClass8(c));
    // The comparison is strict, so a class may not be listed among the classes its own moves
    // reach.
    for (const PieceCounts& reached : ClassesReachedByOneMove(c)) EXPECT_LT(position(reached), position(c));
  }
  // A move can only keep or lower the number of pieces, so the full set up to five already holds
  // its own sources and nothing is added.
  EXPECT_EQ(ClassesWithTheirSources(StoredClassesUpTo(5)).size(), StoredClassesUpTo(5).size());
}

}  // namespace
}  // namespace velmora
