// The class checksums of generated databases: a damaged class of either
// file is refused at its first probe while the other classes keep their
// answers, and files without checksums still open.
#include "endgame/class_checksums.h"

#include <gtest/gtest.h>

#include <fstream>

#include "endgame/egdb_generation.h"
#include "endgame/endgame_probe.h"
#include "endgame/open_end_db.h"
#include "endgame/placements.h"
#include "endgame/scope.h"
#include "endgame/value_probes.h"
#include "records/notation.h"
#include "support/endgame_probing.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Every class of up to three pieces, generated once for the suite.
class ClassChecksumTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    generated_ = new testing::TemporaryFolder;
    GenerationOptions options;
    options.folder = generated_->path();
    options.max_pieces = 3;
    options.threads = 2;
    ASSERT_TRUE(GenerateEndgameDatabase(options).ok);
  }
  static void TearDownTestSuite() {
    delete generated_;
    generated_ = nullptr;
  }

  ClassChecksumTest() {
    for (const char* name : {kFlatFileName, kDistanceFileName})
      fs::copy_file(*generated_ / name, folder_ / name);
    fs::copy_file(ChecksumPathOf(*generated_ / kFlatFileName), ChecksumPathOf(folder_ / kFlatFileName));
  }

  // The first position of a class whose side to move has moves and no
  // capture: its children stay in the class.
  static Position QuietPosition(const PieceCounts& c, int& side) {
    auto tables = WorkerTables::Create();
    for (std::int64_t n = 1;; ++n) {
      const NumberedPosition p = *PositionOfNumber8(c, n);
      testing::SetUp(*tables, p.position, p.side);
      if (tables->kvs(1) > 0 && tables->count(1).capture_count == 0) {
        side = p.side;
        return p.position;
      }
    }
  }

  // The answer of the node probe, nullopt when it finds nothing.
  std::optional<int> Probe(EndgameFiles& db, const Position& p, int side) {
    testing::SetUp(*tables_, p, side);
    const EndgameNodeAnswer answer = ProbeEndgame(db, *tables_, 1, side);
    return answer.found ? std::optional<int>(answer.score) : std::nullopt;
  }

  // Overwrites the first block of a class in one of the files.
  void Damage(const char* file, const PieceCounts& c, const ClassTable& classes) {
    const std::int64_t first = classes[ClassKey8(c)];
    const bool values = std::string(file) == kFlatFileName;
    const ByteRange range = values ? ValueBytesOfClass(c, first) : DistanceBytesOfClass(c, first);
    std::fstream out(folder_ / file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(range.offset + (values ? 0 : 8));
    const std::string junk(4000, static_cast<char>(values ? 121 : 77));
    out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }

  static testing::TemporaryFolder* generated_;
  testing::TemporaryFolder folder_;
  std::unique_ptr<WorkerTables> tables_ = WorkerTables::Create();
};

testing::TemporaryFolder* ClassChecksumTest::generated_ = nullptr;

TEST_F(ClassChecksumTest, ADamagedClassIsRefusedAndTheOthersKeepTheirAnswers) {
  const PieceCounts damaged{1, 1, 0, 1};
  const PieceCounts sound{0, 1, 1, 0};
  int damaged_side = 0, sound_side = 0;
  const Position in_damaged = QuietPosition(damaged, damaged_side);
  const Position in_sound = QuietPosition(sound, sound_side);

  // The answers of the sound files, with and without the distance file.
  NullProtocol quiet;
  EndgameOpening clean = testing::OpenTestDatabases(folder_.path(), quiet);
  ASSERT_NE(clean.databases->verification, nullptr);
  const ClassTable classes = clean.databases->classes();
  const std::optional<int> sound_answer = Probe(*clean.databases, in_sound, sound_side);
  clean.databases->distance.reset();
  const std::optional<int> damaged_by_value = Probe(*clean.databases, in_damaged, damaged_side);
  ASSERT_TRUE(sound_answer && damaged_by_value);

  struct Case {
    const char* file;
    bool damaged_class_answers;  // by its values, once its distances are refused
  };
  for (const Case& c : {Case{kFlatFileName, false}, Case{kDistanceFileName, true}}) {
    SCOPED_TRACE(c.file);
    fs::copy_file(*generated_ / c.file, folder_ / c.file, fs::copy_options::overwrite_existing);
    Damage(c.file, damaged, classes);
    RecordingProtocol protocol;
    EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol);
    EndgameFiles& db = *opening.databases;
    ASSERT_EQ(db.form, Base8Form::Flat);
    const std::optional<int> answer = Probe(db, in_damaged, damaged_side);
    EXPECT_TRUE(protocol.Contains(" ERROR EGG1013 file=" + std::string(c.file) +
                                  " key=" + std::to_string(ClassKey8(damaged))));
    if (c.damaged_class_answers) {
      EXPECT_EQ(answer, damaged_by_value) << position_to_fen(in_damaged, damaged_side);
    } else {
      EXPECT_EQ(answer, std::nullopt) << position_to_fen(in_damaged, damaged_side);
      EXPECT_FALSE(in_db8(db, *tables_, 1));  // the scope test now leaves it out
    }
    EXPECT_EQ(Probe(db, in_sound, sound_side), sound_answer);
    fs::copy_file(*generated_ / c.file, folder_ / c.file, fs::copy_options::overwrite_existing);
  }
}

TEST_F(ClassChecksumTest, FilesWithoutUsableChecksumsOpenUnchecked) {
  int side = 0;
  const Position p = QuietPosition(PieceCounts{1, 1, 0, 1}, side);
  const fs::path sums = ChecksumPathOf(folder_ / kFlatFileName);
  struct Case {
    const char* what;
    const char* content;  // nullptr: no file
    const char* logged;
  };
  for (const Case& c : {Case{"no file", nullptr, ""}, Case{"other header", "checksums\n", " ERROR EGG1014"},
                        Case{"bad line", "velmora endgame checksums 1\n41 zz\n", " ERROR EGG1014 file=Velmo_e8f.vdb.sum line=2"}}) {
    fs::remove(sums);
    if (c.content != nullptr) std::ofstream(sums) << c.content;
    RecordingProtocol protocol;
    EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol);
    EXPECT_EQ(opening.databases->form, Base8Form::Flat) << c.what;
    EXPECT_EQ(opening.databases->verification, nullptr) << c.what;
    EXPECT_TRUE(Probe(*opening.databases, p, side).has_value()) << c.what;
    EXPECT_TRUE(protocol.Contains(c.logged)) << c.what;
  }
}

TEST(ByteHasher, PiecesOfAnySizeGiveTheHashOfTheWhole) {
  std::vector<std::uint8_t> bytes(1000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  ByteHasher whole;
  whole.Add(bytes);
  ByteHasher pieces;
  for (std::size_t at = 0; at < bytes.size(); at += 13)
    pieces.Add(std::span(bytes).subspan(at, std::min<std::size_t>(13, bytes.size() - at)));
  EXPECT_EQ(pieces.Finish(), whole.Finish());
  bytes[999] ^= 1;
  ByteHasher changed;
  changed.Add(bytes);
  EXPECT_NE(changed.Finish(), whole.Finish());
  bytes.push_back(0);  // a trailing zero is not the same content
  ByteHasher longer;
  longer.Add(bytes);
  EXPECT_NE(longer.Finish(), changed.Finish());
}

}  // namespace
}  // namespace velmora
