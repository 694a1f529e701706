// The loss rule asks the distance file only when it covers the position
// being defended. Above its limit a capture leads into the covered
// classes, but the children are ranked by traps, and the score stays the
// plain loss: the file says nothing of how long the position itself lasts.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "endgame/class_table.h"
#include "endgame/distance_file.h"
#include "endgame/endgame_move_choice.h"
#include "endgame/file_writing.h"
#include "endgame/flat_base.h"
#include "endgame/open_end_db.h"
#include "endgame/placements.h"
#include "records/notation.h"
#include "rules/move_execution.h"
#include "rules/move_generation.h"
#include "search/engine.h"
#include "support/endgame_probing.h"
#include "support/search_setup.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

// The stored class key of a position, whether the file has the class or not.
int StoredKey(const Position& p, int side) {
  ClassTable none{};
  none.fill(-1);
  return index_end8(p, side, none).class_key;
}

// A position of four white men against three black men, White to move,
// in which White must capture in at least two ways and Black must capture
// back after each: seven pieces, its children six, its grandchildren five.
struct CaptureChain {
  Position root;
  std::vector<Position> children;  // Black to move
};

CaptureChain FindCaptureChain() {
  auto t = WorkerTables::Create();
  std::mt19937 random(7);
  for (;;) {
    CaptureChain chain{RandomPlacement(PieceCounts{4, 0, 0, 3}, random), {}};
    testing::SetUp(*t, chain.root, kWhite);
    if (t->kvs(1) < 2 || t->count(1).capture_count == 0) continue;
    bool every_child_recaptures = true;
    for (int m = 1; m <= t->kvs(1); ++m) {
      const Position child = ResultOfSuccessor(*t, 1, m);
      every_child_recaptures = every_child_recaptures && HasCapture(child, kBlack);
      chain.children.push_back(child);
    }
    if (every_child_recaptures) return chain;
  }
}

// A flat file and a version-4 distance file (limit six pieces) holding
// only the classes of the root and its children, written sparse: the
// root is lost for White, each child won for Black with its own distance.
// The grandchildren's class is absent, so a child's probe can only give
// the stored loss, not a speed score.
void WriteSparseFiles(const std::filesystem::path& folder, const CaptureChain& chain) {
  std::vector<PieceCounts> classes{CountsOfClassKey8(StoredKey(chain.root, kWhite))};
  for (const Position& child : chain.children) {
    const PieceCounts c = CountsOfClassKey8(StoredKey(child, kBlack));
    if (std::find(classes.begin(), classes.end(), c) == classes.end()) classes.push_back(c);
  }
  const ClassLayout layout = LayOutClasses(classes);
  std::map<std::int64_t, int> value_bytes;
  auto set_value = [&](const Position& p, int side, int digit) {
    const Index8 index = index_end8(p, side, layout.table);
    ASSERT_TRUE(index.indexed);
    int weight = 1;
    for (int d = 1; d < index.address.digit; ++d) weight *= 3;
    value_bytes[BlockByteOffset(index.address)] += digit * weight;
  };
  set_value(chain.root, kWhite, -1);
  const std::filesystem::path flat = folder / kFlatFileName, distance = folder / kDistanceFileName;
  std::vector<std::uint8_t> version(4);
  PutInt32(version, 0, 4);
  ASSERT_TRUE(WriteAt(distance, 0, version));
  for (std::size_t i = 0; i < chain.children.size(); ++i) {
    set_value(chain.children[i], kBlack, 1);
    const Index8 index = index_end8(chain.children[i], kBlack, layout.table);
    const std::uint8_t byte = static_cast<std::uint8_t>(40 + i);
    ASSERT_TRUE(WriteAt(distance, DistanceOffset(index.address, 4), std::span(&byte, 1)));
  }
  ASSERT_TRUE(WriteAt(flat, 0, ClassTableBytes(WithFlatVersion(layout.table, 7))));
  for (const auto& [offset, byte] : value_bytes) {
    const std::uint8_t stored = static_cast<std::uint8_t>(static_cast<std::int8_t>(byte));
    ASSERT_TRUE(WriteAt(flat, offset, std::span(&stored, 1)));
  }
  // Both files reach the end of their last block.
  const std::uint8_t zero = 0;
  ASSERT_TRUE(WriteAt(flat, kClassTableBytes + layout.blocks * kLogicalBlockBytes - 1, std::span(&zero, 1)));
  ASSERT_TRUE(WriteAt(distance, layout.blocks * kDistanceBlockBytes - 1, std::span(&zero, 1)));
}

TEST(LossRuleDistance, APositionAboveTheLimitIsDefendedByTrapsEvenWhenItsCapturesEnterTheFile) {
  const CaptureChain chain = FindCaptureChain();
  testing::TemporaryFolder folder;
  WriteSparseFiles(folder.path(), chain);
  NullProtocol protocol;
  EndgameOpening opening = testing::OpenTestDatabases(folder.path(), protocol);
  ASSERT_EQ(opening.databases->form, Base8Form::Flat);
  ASSERT_NE(opening.databases->distance, nullptr);
  ASSERT_EQ(opening.databases->distance_limit(), 6);

  Engine engine(protocol, testing::SmallEngine());
  testing::SetUp(engine.tables(), chain.root, kWhite);
  const EndgameMoveChoice::Choice choice = ChooseEndgameMove(engine, *opening.databases, 1, kWhite, -1);
  EXPECT_NE(choice.from, 0) << position_to_fen(chain.root, kWhite);
  EXPECT_EQ(choice.score, -kDatabaseWin) << position_to_fen(chain.root, kWhite);
}

}  // namespace
}  // namespace velmora
