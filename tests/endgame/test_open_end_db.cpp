// The opening: which files are chosen for the variant, the order of its
// steps as the protocol and the caption show them, and the table size.
#include "endgame/open_end_db.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "endgame/scope.h"
#include "support/endgame_file_writers.h"
#include "support/endgame_probing.h"
#include "support/recording_window.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::TinySolution;

class OpenEndDbTest : public ::testing::Test {
 protected:
  OpenEndDbTest() {
    const TinySolution& solution = TinySolution::TwoPieces(false);
    layout_ = testing::LayOutClasses(solution.classes());
    blocks_ = testing::ValueBlocks(layout_, solution);
  }
  void WriteFlat(const char* name = kFlatFileName) { testing::WriteFlatFile(folder_ / name, layout_.table, blocks_, 3); }
  void WritePacked() {
    testing::PackedFileOptions options;
    options.version = 3;
    testing::WritePackedFile(folder_ / kPackedFileName, layout_.table, blocks_, options);
  }
  void WritePlain() {
    testing::WritePlainFile(folder_ / kPlainFileName, layout_.table, blocks_, {});
    ClassInfoTable info{};
    info.fill(kClassInfoAsStored);
    testing::WriteClassInfoFile(folder_ / kClassInfoFileName, info);
  }

  testing::TemporaryFolder folder_;
  testing::ClassLayout layout_;
  testing::LogicalBlocks blocks_{0};
  RecordingProtocol protocol_;
};

TEST_F(OpenEndDbTest, FlatBeatsPackedAndPackedBeatsPlain) {
  WritePlain();
  EXPECT_EQ(testing::OpenTestDatabases(folder_.path(), protocol_).databases->form, Base8Form::Plain);
  WritePacked();
  EXPECT_EQ(testing::OpenTestDatabases(folder_.path(), protocol_).databases->form, Base8Form::Packed);
  WriteFlat();
  EXPECT_EQ(testing::OpenTestDatabases(folder_.path(), protocol_).databases->form, Base8Form::Flat);
  // The give-away game reads only its own flat file.
  EXPECT_EQ(testing::OpenTestDatabases(folder_.path(), protocol_, true).databases->form, Base8Form::None);
  WriteFlat(kFlatGiveawayFileName);
  const EndgameOpening giveaway = testing::OpenTestDatabases(folder_.path(), protocol_, true);
  EXPECT_EQ(giveaway.databases->form, Base8Form::Flat);
  EXPECT_EQ(giveaway.databases->flat->file().name(), kFlatGiveawayFileName);
}

TEST_F(OpenEndDbTest, AnEmptyFolderOpensNothingAndProbesAnswerNothing) {
  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
  ASSERT_TRUE(opening.databases);
  EXPECT_FALSE(opening.shut_down);
  EXPECT_FALSE(opening.flying_folder);
  EndgameFiles& db = *opening.databases;
  EXPECT_FALSE(db.base8_present());
  EXPECT_FALSE(db.database16);
  EXPECT_FALSE(db.distance);
  EXPECT_EQ(opening.plan.decoded_rows, 1);
  auto tables = WorkerTables::Create();
  Position p = Position::Empty();
  p[6] = kWhiteMan;
  p[21] = kBlackMan;
  testing::SetUp(*tables, p, kWhite);
  EXPECT_FALSE(in_db8(db, *tables, 1));
  EXPECT_FALSE(poisk_end8(db, *tables, 1, kWhite).answered);
}

TEST_F(OpenEndDbTest, SizesTheTableFromThisMachineAndHandsItToTheSearch) {
  WritePacked();
  std::filesystem::create_directory(folder_ / kFlyingFolderName);
  testing::RecordingWindow window;
  std::int64_t allocated = 0;
  bool header_written = false;
  EndgameOpenOptions options;
  options.folder = folder_.path();
  options.physical_memory_mib = 1024;  // counted as 2000
  options.window = &window;
  options.caption = "Velmora";
  options.allocate_table = [&](std::int64_t entries, const MemoryBudget&) {
    allocated = entries;
    return std::string();
  };
  options.write_protocol_header = [&] {
    header_written = true;
    protocol_.WriteLine("HEADER");
  };
  const EndgameOpening opening = open_end_db(options, protocol_);
  ASSERT_FALSE(opening.shut_down);
  EXPECT_TRUE(opening.flying_folder);
  EXPECT_EQ(opening.budget.total_memory, 1000);
  EXPECT_EQ(allocated, opening.plan.transposition_entries);
  EXPECT_EQ(allocated, 1000LL * (1 << 20) / 18 * 7 / 9);
  EXPECT_EQ(opening.plan.decoded_rows, 10);
  EXPECT_TRUE(header_written);
  const std::vector<std::string> captions = {"Velmora  Memory initialization...", "Velmora  Memory initialization....",
                                             "Velmora  Memory initialization....  Open Endgames Database",
                                             "Velmora  Memory initialization....  Open Endgames Database..", "Velmora"};
  EXPECT_EQ(window.captions, captions);
  const std::vector<std::string> lines = protocol_.lines();
  ASSERT_GE(lines.size(), 2u);
  // The header comes just before the sizing line.
  const auto header = std::find(lines.begin(), lines.end(), "HEADER");
  ASSERT_NE(header, lines.end());
  ASSERT_NE(header + 1, lines.end());
  EXPECT_EQ(*(header + 1), " TRC=" + std::to_string(allocated) + " TR=18 TM1=" +
                               std::to_string(opening.plan.free_mib) + " TMA=1000");
}

TEST_F(OpenEndDbTest, ATableThatCannotBeAllocatedStopsTheProgram) {
  WriteFlat();
  EndgameOpenOptions options;
  options.folder = folder_.path();
  options.physical_memory_mib = 4096;
  options.allocate_table = [](std::int64_t, const MemoryBudget&) { return std::string("ERROR 1426 Not enough memory!!!"); };
  const EndgameOpening opening = open_end_db(options, protocol_);
  EXPECT_TRUE(opening.shut_down);
  EXPECT_EQ(opening.shut_down_message, "ERROR 1426 Not enough memory!!!");
  EXPECT_FALSE(opening.databases);
}

TEST_F(OpenEndDbTest, PositionsOfAbsentClassesAreOutsideTheDatabase) {
  // A partial file: the men-against-man class only.
  ClassTable table;
  table.fill(-1);
  table[ClassKey8(PieceCounts{1, 0, 0, 1})] = layout_.table[ClassKey8(PieceCounts{1, 0, 0, 1})];
  testing::WriteFlatFile(folder_ / kFlatFileName, table, blocks_, 3);
  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol_);
  EndgameFiles& db = *opening.databases;
  auto tables = WorkerTables::Create();
  Position men = Position::Empty();
  men[6] = kWhiteMan;
  men[21] = kBlackMan;
  Position kings = Position::Empty();
  kings[6] = kWhiteKing;
  kings[21] = kBlackKing;
  Position nine = men;
  for (int s : {1, 2, 3, 4}) nine[s] = kWhiteMan;
  for (int s : {29, 30, 31}) nine[s] = kBlackMan;
  struct Case {
    const Position* position;
    bool inside;
  };
  for (const Case c : {Case{&men, true}, Case{&kings, false}, Case{&nine, false}}) {
    testing::SetUp(*tables, *c.position, kWhite);
    EXPECT_EQ(in_db8(db, *tables, 1), c.inside);
    EXPECT_EQ(poisk_end8(db, *tables, 1, kWhite).answered, c.inside);
  }
  db.endgames_db = false;
  testing::SetUp(*tables, men, kWhite);
  EXPECT_FALSE(in_db8(db, *tables, 1));
  EXPECT_FALSE(poisk_end8(db, *tables, 1, kWhite).answered);
}

}  // namespace
}  // namespace velmora
