// Broken, truncated and hostile database files: each is reported in the
// protocol and left unused; none may crash a probe or read outside a
// buffer (the test build runs under AddressSanitizer).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "endgame/open_end_db.h"
#include "endgame/scope.h"
#include "endgame/value_probes.h"
#include "endgame/placements.h"
#include "support/endgame_file_writers.h"
#include "support/endgame_probing.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::TinySolution;
namespace fs = std::filesystem;

// Builds small valid database files from the solved two-piece positions, damages their bytes, and
// opens them again to see what is refused and which line the protocol gets. The path is the same
// throughout: a writer from the test support makes the file, ReadAll loads it, a damage step edits
// the bytes, WriteAll puts them back, and OpenTestDatabases opens the folder. ProbeEverything then
// asks the opened databases for answers, which matters most after a refusal. The fixture holds the
// class layout, value blocks and worker tables the tests share, so the damage must go into the
// files and not into those.
std::vector<std::uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Truncation is what makes the cut cases work: when the vector has shrunk, the old tail of the
// file must not survive behind the new bytes.
void WriteAll(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Stores the value low byte first, at a byte offset. Going through unsigned keeps the shifts
// defined for negative numbers: -500 is 0xFFFFFE0C and is written as 0C FE FF FF. There is no
// bounds check, so at + 3 must lie inside the vector.
void PutInt32(std::vector<std::uint8_t>& bytes, std::int64_t at, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

class BadFileTest : public ::testing::Test {
 protected:
  // The layout has to be made first, because the value blocks are filled according to it.
  BadFileTest() {
    const TinySolution& solution = TinySolution::TwoPieces(false);
    layout_ = testing::LayOutClasses(solution.classes(), 1);
    blocks_ = testing::ValueBlocks(layout_, solution);
  }

  // Probes a spread of positions in every way the search and the tools do.
  void ProbeEverything(EndgameFiles& db) {
    int n = 0;
    TinySolution::TwoPieces(false).ForEach([&](const Position& p, int side, const testing::SolvedValue&) {
      // Taking one position in 17 keeps the many calls cheap. As 17 is odd, the parity of n
      // alternates between the positions kept: 17 probes without a wanted move, 34 with one, 51
      // without again.
      if (++n % 17 != 0) return;
      testing::SetUp(*tables_, p, side);
      in_db8(db, *tables_, 1);
      const Probe8Result r = poisk_end8(db, *tables_, 1, side, {.want_move = (n % 2 == 0)});
      // A damaged file that still opens may give wrong values, so the score is held only to a
      // range and not compared with the solution. The other results are dropped, since those calls
      // are made just to see that they return.
      if (r.answered) {
        EXPECT_LE(std::abs(r.score), 30000);
      }
      value_end8(db, *tables_, 1, side);
      distance_end8(db, *tables_, 1, side);
    });
  }

  // GoogleTest builds a new fixture for each test, so tests do not see one another's files. Within
  // one test the folder is kept, and loops must rewrite or empty it themselves.
  testing::TemporaryFolder folder_;
  testing::ClassLayout layout_;
  // Starts with no blocks and is replaced in the constructor once the layout is known.
  testing::LogicalBlocks blocks_{0};
  std::unique_ptr<WorkerTables> tables_ = WorkerTables::Create();
};

TEST_F(BadFileTest, FlatAndPlainFilesThatDoNotHoldTheirClassesAreRefused) {
  struct Case {
    // The label is printed when an expectation fails, damage edits the bytes of a valid file in
    // place, and logged is the part of a protocol line that must appear.
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* logged;
  };
  // The class table starts the file with four bytes a class, so a key times 4 is the byte offset
  // of its first block number. For one man against one man the key is 520 and the entry lies at
  // byte 2080.
  const int men_key = ClassKey8(PieceCounts{1, 0, 0, 1});
  // Giving the men's class this block makes two classes claim the same bytes. Both lie inside the
  // file, so a range check alone would let it pass, and the overlap has its own error code.
  const int kings_first = layout_.table[ClassKey8(PieceCounts{0, 1, 1, 0})];
  const Case cases[] = {
      {"cut inside the class table", [](auto& b) { b.resize(10000); }, " ERROR EGG1003 file=Velmo_e8f.vdb size=10000"},
      {"cut inside the blocks", [](auto& b) { b.resize(b.size() - 5000); }, " ERROR EGG1004 file=Velmo_e8f.vdb key="},
      {"class beyond the end", [&](auto& b) { PutInt32(b, men_key * 4, 1000); }, " first_block=1000"},
      {"largest block number", [&](auto& b) { PutInt32(b, men_key * 4, 0x7FFFFFFF); }, " first_block=2147483647"},
      {"class inside another class", [&](auto& b) { PutInt32(b, men_key * 4, kings_first); },
       " ERROR EGG1012 file=Velmo_e8f.vdb key="},
  };
  for (const Case& c : cases) {
    // A fresh valid file in each pass keeps the damage of one case from hiding that of the next.
    testing::WriteFlatFile(folder_ / kFlatFileName, layout_.table, blocks_, 3);
    std::vector<std::uint8_t> bytes = ReadAll(folder_ / kFlatFileName);
    c.damage(bytes);
    WriteAll(folder_ / kFlatFileName, bytes);
    RecordingProtocol protocol;
    EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol);
    // One bad class entry costs the whole file, not just that class.
    EXPECT_EQ(opening.databases->form, Base8Form::None) << c.what;
    EXPECT_TRUE(protocol.Contains(c.logged)) << c.what;
    ProbeEverything(*opening.databases);
  }
}

TEST_F(BadFileTest, PackedFilesWithImpossibleTablesAreRefused) {
  // Damage to a packed file, given where its parts lie.
  struct Case {
    const char* what;
    // The parts of a packed file have no fixed place here, so the damage also receives the map
    // returned by the writer. Its offsets hold just for the file written in that same call.
    std::function<void(std::vector<std::uint8_t>&, const testing::PackedFileMap&)> damage;
    const char* logged;
  };
  // A Huffman table entry takes six bytes, a four-byte file block and a two-byte offset. So
  // table_offset + 4 is the offset of entry 0 and table_offset + 6 the file block of entry 1, as
  // the expected lines show. Several cases use numbers that are negative or close to the 32-bit
  // limit, where a sum formed before the check could overflow.
  const Case cases[] = {
      {"version 0", [](auto& b, auto& m) { b[static_cast<std::size_t>(m.parameters_offset)] = 0; },
       " ERROR db_end_version=0"},
      {"no parameter block", [](auto& b, auto&) { b.resize(18000); }, " ERROR EGG1003 file=Velmo_e8p.vdb size=18000"},
      {"corrections out of range", [](auto& b, auto& m) { PutInt32(b, m.parameters_offset + 10, -500); },
       " ERROR EGG1005 file=Velmo_e8p.vdb first_i=-500"},
      {"more logical blocks than the file holds", [](auto& b, auto& m) { PutInt32(b, m.parameters_offset + 26, 0x7FFFFFF0); },
       " ERROR EGG1005"},
      {"negative Huffman block count", [](auto& b, auto& m) { PutInt32(b, m.parameters_offset + 46, -3); }, " ERROR EGG1005"},
      {"table position past the end", [](auto& b, auto& m) { PutInt32(b, m.parameters_offset + 42, 1 << 20); },
       " ERROR EGG1007 file=Velmo_e8p.vdb huffman_table_offset="},
      {"index entry beyond the Huffman blocks", [](auto& b, auto& m) { PutInt32(b, m.index_offset, 99999); },
       " ERROR EGG1006 file=Velmo_e8p.vdb logical_block=0 huffman_block=99999"},
      {"index entries out of order", [](auto& b, auto& m) { b[static_cast<std::size_t>(m.index_offset + 4)] = 0xFF; },
       " ERROR EGG1006"},
      {"Huffman offset 0", [](auto& b, auto& m) { b[static_cast<std::size_t>(m.table_offset + 4)] = 0; },
       " ERROR EGG1007 file=Velmo_e8p.vdb huffman_block=0 file_block=0 offset=0"},
      {"Huffman block beyond three file blocks", [](auto& b, auto& m) { PutInt32(b, m.table_offset + 6, 7); },
       " ERROR EGG1007 file=Velmo_e8p.vdb huffman_block=1 file_block=7"},
      {"Huffman table cut short", [](auto& b, auto&) { b.resize(b.size() - 3); }, " ERROR EGG1007"},
      {"class beyond the logical blocks", [](auto& b, auto&) { PutInt32(b, ClassKey8(PieceCounts{1, 0, 0, 1}) * 4, 50); },
       " ERROR EGG1004 file=Velmo_e8p.vdb key=520 first_block=50"},
  };
  for (const Case& c : cases) {
    testing::PackedFileOptions options;
    options.version = 3;
    const testing::PackedFileMap map =
        testing::WritePackedFile(folder_ / kPackedFileName, layout_.table, blocks_, options);
    std::vector<std::uint8_t> bytes = ReadAll(folder_ / kPackedFileName);
    c.damage(bytes, map);
    WriteAll(folder_ / kPackedFileName, bytes);
    RecordingProtocol protocol;
    // The undamaged bytes around the fault are still valid, so the refusal comes from the one
    // field changed.
    EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol);
    EXPECT_EQ(opening.databases->form, Base8Form::None) << c.what;
    EXPECT_TRUE(protocol.Contains(c.logged)) << c.what << ": " << protocol.lines().back();
    ProbeEverything(*opening.databases);
  }
}

TEST_F(BadFileTest, TruncatedCorrectionsAndIndexAreReportedWithTheirLength) {
  testing::PackedFileOptions options;
  options.version = 3;
  // Corrections from -1 to 1 make three blocks of 4096 bytes, which is why the index is reached 3
  // * 4096 bytes after the first of them.
  options.first_correction = -1;
  options.last_correction = 1;
  // Cut inside the second correction block (904 bytes of it left), then
  // inside the logical block index (7 bytes left).
  using Cut = std::pair<std::int64_t, const char*>;
  // The corrections start at byte 20480. The first cut leaves 5000 bytes from there, one whole
  // block and 5000 - 4096 = 904 of the second. The other passes all three blocks and leaves 7
  // bytes of index. The logged length is what could still be read, not what was wanted.
  for (const auto& [cut, logged] : {Cut{20480 + 5000, " Error EGG1001 l=904"}, Cut{20480 + 3 * 4096 + 7, " Error EGG1002 l=7"}}) {
    testing::WritePackedFile(folder_ / kPackedFileName, layout_.table, blocks_, options);
    std::vector<std::uint8_t> bytes = ReadAll(folder_ / kPackedFileName);
    bytes.resize(static_cast<std::size_t>(cut));
    WriteAll(folder_ / kPackedFileName, bytes);
    RecordingProtocol protocol;
    EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol);
    EXPECT_EQ(opening.databases->form, Base8Form::None);
    EXPECT_TRUE(protocol.Contains(logged)) << logged;
  }
}

TEST_F(BadFileTest, ACodeThatEndsTooSoonDropsThePackedFileAtItsFirstRead) {
  // The classes, then a block of noise so that the first Huffman block's
  // code runs over a file block boundary.
  testing::ClassLayout layout = testing::LayOutClasses(TinySolution::TwoPieces(false).classes());
  const testing::LogicalBlocks values = testing::ValueBlocks(layout, TinySolution::TwoPieces(false));
  // One block more than the classes need; its number is layout.blocks, and no class points to it.
  testing::LogicalBlocks blocks(layout.blocks + 1);
  // A fixed seed gives the same noise, and so the same Huffman layout, in every run.
  std::mt19937 random(3);
  for (std::int64_t k = 0; k < layout.blocks; ++k)
    for (int j = 1; j <= kValueBytesPerBlock; ++j) blocks.set_byte(k, j, values.byte(k, j));
  // The remainder runs from 0 to 242, so the bytes cover -121 to 121, the range of five balanced
  // ternary digits. The subtraction is unsigned and may wrap, but the cast keeps the low byte: 0 -
  // 121 ends in 135, which is -121 as a signed byte. Values spread this evenly compress badly,
  // which makes the code long.
  for (int j = 1; j <= kValueBytesPerBlock; ++j) blocks.set_byte(layout.blocks, j, static_cast<std::int8_t>(random() % 243 - 121));
  testing::PackedFileOptions options;
  options.version = 3;
  const testing::PackedFileMap map = testing::WritePackedFile(folder_ / kPackedFileName, layout.table, blocks, options);
  // The patch below writes to entry 1 of the Huffman table, so the file must have exactly the two
  // blocks it was planned for.
  ASSERT_EQ(map.huffman_blocks, 2);
  // Block 1 now claims to start one byte after block 0: block 0's code is
  // read only to the end of its first file block, and runs out there.
  std::vector<std::uint8_t> bytes = ReadAll(folder_ / kPackedFileName);
  // Copies the six bytes of entry 0 over entry 1, so both name the same file block; the next step
  // then moves the offset on by one.
  for (int i = 0; i < 6; ++i) bytes[static_cast<std::size_t>(map.table_offset + 6 + i)] = bytes[static_cast<std::size_t>(map.table_offset + i)];
  bytes[static_cast<std::size_t>(map.table_offset + 10)] += 1;
  WriteAll(folder_ / kPackedFileName, bytes);

  RecordingProtocol protocol;
  EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol);
  EndgameFiles& db = *opening.databases;
  // The opening accepts this file, because the table is still in order and in range. The fault
  // shows only when the code is decoded, so this test covers the refusal at probe time.
  ASSERT_EQ(db.form, Base8Form::Packed) << protocol.lines().back();
  // One man against one man is a class the file holds, so the probe has to read a block and does
  // not stop at the scope test.
  Position men = Position::Empty();
  men[6] = kWhiteMan;
  men[21] = kBlackMan;
  testing::SetUp(*tables_, men, kWhite);
  EXPECT_EQ(value_end8(db, *tables_, 1, kWhite), std::nullopt);
  EXPECT_TRUE(protocol.Contains(" ERROR EGG1008 file=Velmo_e8p.vdb num_block2=1")) << protocol.lines().back();
  EXPECT_EQ(db.form, Base8Form::None);  // left unused from now on
  // The scope test and the search probe must both follow the change of form, or the search would
  // go on asking a database that has been dropped.
  EXPECT_FALSE(in_db8(db, *tables_, 1));
  EXPECT_FALSE(poisk_end8(db, *tables_, 1, kWhite).answered);
}

TEST_F(BadFileTest, CompanionAnd16FilesThatDoNotHoldTheirDataAreRefused) {
  struct Case {
    const char* what;
    std::function<void()> write;
    const char* logged;
    // A case needs its own test of the outcome here: a bad distance or 16 file is dropped by
    // itself, while a bad class info file takes the value database with it.
    std::function<bool(const EndgameFiles&)> refused;
  };
  // A valid value file, so that in the distance cases the distance file alone is at fault.
  auto flat = [&] { testing::WriteFlatFile(folder_ / kFlatFileName, layout_.table, blocks_, 3); };
  // Writes a valid 16 file with one class and passes its bytes to the damage given, so a case
  // states just its own change.
  auto file16 = [&](auto damage) {
    testing::File16 file;
    file.version = 12;
    file.classes = {PieceCounts{2, 0, 0, 1}};
    testing::Write16File(folder_ / kDatabase16FileName, file);
    std::vector<std::uint8_t> bytes = ReadAll(folder_ / kDatabase16FileName);
    damage(bytes);
    WriteAll(folder_ / kDatabase16FileName, bytes);
  };
  const int key16 = ClassKey16(PieceCounts{2, 0, 0, 1}, 12);
  // In the case of the first block outside, 2000 is stored in word 0 and 1000 is reported: that
  // header word holds twice the block number.
  const Case cases[] = {
      {"info table cut short",
       [&] {
         testing::WritePlainFile(folder_ / kPlainFileName, layout_.table, blocks_, {});
         // The table is cut after 100 bytes, and the reported size of 7745099 is kClassInfoOffset
         // plus those 100.
         const std::vector<std::uint8_t> part(100, 9);
         testing::WriteAt(folder_ / kClassInfoFileName, kClassInfoOffset, part);
       },
       " ERROR EGG1011 file=Velmo_e8_i.vdb size=7745099", [](const EndgameFiles& db) { return !db.base8_present(); }},
      {"distance file shorter than its classes",
       [&] {
         flat();
         // Six bytes are enough for the version, 4, but end before the data of any class, so the
         // version is accepted and the class check fails.
         const std::uint8_t word[] = {4, 0, 0, 0, 0, 0};
         testing::WriteAt(folder_ / kDistanceFileName, 0, word);
       },
       " ERROR EGG1010 file=Velmo_e8_i1.vdb key=", [](const EndgameFiles& db) { return !db.distance && db.base8_present(); }},
      {"distance file without a version word",
       [&] {
         flat();
         // Two bytes are too few for the version word. It is reported as 0 and not as the 4 that
         // the first byte suggests.
         const std::uint8_t word[] = {4, 0};
         testing::WriteAt(folder_ / kDistanceFileName, 0, word);
       },
       " ERROR EGG1010 file=Velmo_e8_i1.vdb version=0", [](const EndgameFiles& db) { return !db.distance; }},
      {"distance file without a value file",  // version 1: no conflict with the missing file's version 0
       [&] { testing::WriteDistanceFile(folder_ / kDistanceFileName, 1, layout_.table, TinySolution::TwoPieces(false)); },
       " ERROR EGG1010 file=Velmo_e8_i1.vdb no_value_file=1", [](const EndgameFiles& db) { return !db.distance; }},
      {"16 header cut", [&] { file16([](auto& b) { b.resize(30000); }); }, " ERROR EGG1009 file=Velmo_e16.vdb size=30000",
       [](const EndgameFiles& db) { return !db.database16; }},
      {"16 first block outside", [&] { file16([](auto& b) { PutInt32(b, 0, 2 * 1000); }); },
       " ERROR EGG1009 file=Velmo_e16.vdb first_block=1000", [](const EndgameFiles& db) { return !db.database16; }},
      {"16 class outside", [&] { file16([&](auto& b) { PutInt32(b, key16 * 4, 77); }); },
       " ERROR EGG1009 file=Velmo_e16.vdb key=", [](const EndgameFiles& db) { return !db.database16; }},
  };
  for (const Case& c : cases) {
    // The cases use different file names, so rewriting is not enough: a value or distance file
    // left by the case before would change what the opening finds.
    for (const auto& entry : fs::directory_iterator(folder_.path())) fs::remove(entry.path());
    c.write();
    RecordingProtocol protocol;
    EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol);
    EXPECT_TRUE(c.refused(*opening.databases)) << c.what;
    EXPECT_TRUE(protocol.Contains(c.logged)) << c.what << ": " << (protocol.lines().empty() ? "" : protocol.lines().back());
    ProbeEverything(*opening.databases);
  }
}

// An empty, truncated or damaged file is named among the files not used,
// with why; a missing one is not.
TEST_F(BadFileTest, EmptyTruncatedAndDamagedFilesAreListedAsNotUsed) {
  const TinySolution& solution = TinySolution::TwoPieces(false);
  struct Case {
    const char* what;
    const char* file;  // the file damaged
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* reason;  // the start of what the list says
  };
  const Case cases[] = {
      {"flat file empty", kFlatFileName, [](auto& b) { b.clear(); }, "empty (size 0)"},
      {"flat file cut to half", kFlatFileName, [](auto& b) { b.resize(b.size() / 2); }, "truncated"},
      {"flat header overwritten", kFlatFileName, [](auto& b) { std::fill_n(b.begin(), 4096, 0x7F); }, "truncated or damaged"},
      {"distance file empty", kDistanceFileName, [](auto& b) { b.clear(); }, "truncated: too short for its version word"},
      {"distance file cut to half", kDistanceFileName, [](auto& b) { b.resize(b.size() / 2); }, "truncated"},
  };
  for (const Case& c : cases) {
    for (const auto& entry : fs::directory_iterator(folder_.path())) fs::remove(entry.path());
    testing::WriteFlatFile(folder_ / kFlatFileName, layout_.table, blocks_, 3);
    testing::WriteDistanceFile(folder_ / kDistanceFileName, 4, layout_.table, solution);
    {
      RecordingProtocol protocol;
      ASSERT_TRUE(testing::OpenTestDatabases(folder_.path(), protocol).unusable.empty()) << "sound files";
    }
    std::vector<std::uint8_t> bytes = ReadAll(folder_ / c.file);
    c.damage(bytes);
    WriteAll(folder_ / c.file, bytes);
    RecordingProtocol protocol;
    const EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol);
    ASSERT_FALSE(opening.unusable.empty()) << c.what;
    EXPECT_EQ(opening.unusable.front().name, c.file) << c.what;
    EXPECT_TRUE(opening.unusable.front().reason.starts_with(c.reason)) << c.what << ": " << opening.unusable.front().reason;
    EXPECT_TRUE(protocol.Contains(std::string(" ERROR open_end_db not used file=") + c.file + " reason=")) << c.what;
  }
  // Only the distance file, without the flat file it belongs to.
  fs::remove(folder_ / kFlatFileName);
  testing::WriteDistanceFile(folder_ / kDistanceFileName, 4, layout_.table, solution);
  RecordingProtocol protocol;
  const EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol);
  ASSERT_EQ(opening.unusable.size(), 1u);
  EXPECT_EQ(UnusableFileText(opening.unusable[0]), "Velmo_e8_i1.vdb not used: version 4 is newer than the value file's 0");
}

// Random damage to valid files of every kind: whatever the opening makes
// of them, no probe may crash or read outside a buffer.
TEST_F(BadFileTest, RandomDamageNeverBreaksAProbe) {
  // write may create several files, but damage goes to the one named by file; its companions stay
  // valid.
  struct Kind {
    const char* file;
    std::function<void()> write;
  };
  const std::vector<Kind> kinds = {
      {kFlatFileName, [&] { testing::WriteFlatFile(folder_ / kFlatFileName, layout_.table, blocks_, 3); }},
      {kPackedFileName,
       [&] {
         testing::PackedFileOptions options;
         options.version = 3;
         options.first_correction = -2;
         // Five correction blocks, -2 to 2, so that random damage can also meet the code that
         // handles corrections.
         options.last_correction = 2;
         testing::WritePackedFile(folder_ / kPackedFileName, layout_.table, blocks_, options);
       }},
      {kPlainFileName,
       [&] {
         testing::WritePlainFile(folder_ / kPlainFileName, layout_.table, blocks_, {0, 3, 4, 5, 6, 7, 8, 9, 2});
         ClassInfoTable info{};
         for (std::size_t i = 0; i < info.size(); ++i) info[i] = static_cast<std::uint8_t>(i % 11);
         testing::WriteClassInfoFile(folder_ / kClassInfoFileName, info);
       }},
      {kDistanceFileName,
       [&] {
         // The distance file is refused when there is no value file, so a sound one has to stand
         // beside it for its damage to be reached.
         testing::WriteFlatFile(folder_ / kFlatFileName, layout_.table, blocks_, 3);
         testing::WriteDistanceFile(folder_ / kDistanceFileName, 4, layout_.table, TinySolution::TwoPieces(false));
       }},
      {kDatabase16FileName,
       [&] {
         testing::File16 file;
         file.version = 12;
         file.classes = {PieceCounts{2, 0, 0, 1}, PieceCounts{2, 0, 0, 2}};
         testing::Write16File(folder_ / kDatabase16FileName, file);
       }},
  };
  // One seeded generator supplies both the positions and the damage, which makes a failure
  // repeatable. An extra draw or a new kind placed earlier changes all the damage after it.
  std::mt19937 random(2024);
  const std::int32_t nasty[] = {0, -1, 1, 7, 4096, 65535, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000)};
  std::vector<Position> positions16;
  // These counts match a class written to the 16 file, so its lookups get as far as the stored
  // blocks when the header survives.
  for (int i = 0; i < 40; ++i) positions16.push_back(RandomPlacement(PieceCounts{2, 0, 0, 2}, random));

  for (const Kind& kind : kinds) {
    for (const auto& entry : fs::directory_iterator(folder_.path())) fs::remove(entry.path());
    kind.write();
    const std::vector<std::uint8_t> valid = ReadAll(folder_ / kind.file);
    for (int round = 0; round < 30; ++round) {
      // Each round starts from the valid bytes, so a failure comes from a single round's damage.
      std::vector<std::uint8_t> bytes = valid;
      // Keeps the byte and word changes near the front, where the tables are; in a large file most
      // would otherwise fall among the values. A shorter file is used whole.
      const std::size_t header = std::min<std::size_t>(bytes.size(), 70000);
      switch (round % 3) {
        case 0:  // a few bytes anywhere in the tables
          for (int n = 1 + static_cast<int>(random() % 8); n > 0; --n) bytes[random() % header] = static_cast<std::uint8_t>(random());
          break;
        case 1:  // cut somewhere
          // The remainder is below the size, so at least one byte goes, and an empty file is
          // possible.
          bytes.resize(random() % bytes.size());
          break;
        default:  // a number that means trouble, on a word boundary
          // Choosing a whole word keeps all four bytes inside: with a header of 70000 there are
          // 17500 words, and the last covers bytes 69996 to 69999.
          PutInt32(bytes, static_cast<std::int64_t>(random() % (header / 4)) * 4, nasty[random() % std::size(nasty)]);
          break;
      }
      WriteAll(folder_ / kind.file, bytes);
      RecordingProtocol protocol;
      EndgameOpening opening = testing::OpenTestDatabases(folder_.path(), protocol);
      // The opening must hand back an object even when it has refused every file, since the probes
      // below use it without a further test.
      ASSERT_TRUE(opening.databases);
      ProbeEverything(*opening.databases);
      for (const Position& p : positions16) {
        testing::SetUp(*tables_, p, kBlack);
        poisk_end16(*opening.databases, *tables_, 1, kBlack);
      }
    }
  }
}

}  // namespace
}  // namespace velmora
