// Cleaning, export, update, compaction and repair of the working table.
#include <gtest/gtest.h>

#include "positiondb/cleaning.h"
#include "positiondb/database_export.h"
#include "positiondb/database_update.h"
#include "positiondb/posdb_fixture.h"
#include "positiondb/store_maintenance.h"

namespace velmora {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Checks the operations that work on the whole table or its file: cleaning, exporting, importing,
// compacting and repairing. Rows are seeded, one operation is run, and its reported counts are
// compared with what the table, the exchange file or the folder then holds, and with the texts
// sent to protocol and window. StoreStart gives its rows one common key, so they differ only in
// depth, value, version and move.
class Maintenance : public testing::PosDbTest {
 protected:
  // Store does not apply the learning rules, so rows with the same move and depth can stand side
  // by side; put_db would let them displace each other.
  std::int64_t StoreStart(int deep, int ocen, int ver = 655, int fr = 9, int to = 13) {
    return Store(Position::Initial(), kWhite, fr, to, deep, ocen, ver);
  }
  // A failed count becomes -1, which matches no expected total.
  long long Total() { return db_->table().Count(RecordFilter{}).value_or(-1); }

  // The records of an exchange file ("Velmora_exp.vdb", "VR_IMP.vdb").
  std::vector<PositionRecord> ExchangeRecords(const char* file) {
    RecordTable table;
    // The ASSERT macros cannot be used in a function that returns a value, so a failure to open is
    // recorded here and the function goes on.
    EXPECT_EQ(table.Open(folder_ / file, RecordTableName::Exchange, OpenMode::ReadOnly).state,
              RecordTable::OpenState::Ready);
    std::vector<PositionRecord> records;
    table.ForEach(RecordFilter{}, [&](const PositionRecord& r) {
      records.push_back(r);
      return true;
    });
    return records;
  }
};

// The limits lie close together: at depth 27 value 25 goes and 30 stays, and at depth 50 with
// value 5 version 640 goes and 646 stays. Give-away depths are judged without their 1000, so 1025
// counts as 25 and 1026 as 26.
TEST(CleaningKeepRule, KeepsDeepDecisiveAndKnownEntriesOnly) {
  struct Case {
    int deep, ocen, ver, fr, to;
    bool giveaway, kept;
    const char* what;
  };
  const Case cases[] = {
      {25, 40, 655, 9, 13, false, false, "shallow and level"},
      {25, 29100, 655, 9, 13, false, true, "shallow but decisive"},
      {27, 25, 655, 9, 13, false, false, "depth 27 needs a clear value"},
      {27, 30, 655, 9, 13, false, true, "depth 27 with a clear value"},
      {50, 5, 640, 9, 13, false, false, "old near-level learned entry"},
      {100, 5, 640, 9, 13, false, true, "the same as an opening"},
      {50, 5, 646, 9, 13, false, true, "a version that searched well"},
      {50, 30001, 655, 9, 13, false, false, "no valid score"},
      {50, 5, 655, 33, 13, false, false, "no valid square"},
      {50, 5, 599, 9, 13, false, false, "unknown old version"},
      {50, 5, 658, 9, 13, false, false, "unknown new version"},
      {1025, 40, 655, 9, 13, true, false, "give-away depth 25"},
      {1026, 40, 655, 9, 13, true, true, "give-away depth 26"},
  };
  for (const Case& c : cases) {
    const PositionRecord record{.pk = 0, .key = {}, .deep = c.deep, .ocen = c.ocen, .ver = c.ver, .fr = c.fr, .to = c.to, .note = ""};
    EXPECT_EQ(KeepsOnCleaning(record, c.giveaway), c.kept) << c.what;
  }
}

// Being an opening does not save a row of an unknown version, but its deletion is written to the
// protocol with move, depth, value and version.
TEST_F(Maintenance, CleaningDeletesWhatTheRuleRejectsAndLogsOpenings) {
  StoreStart(25, 40);
  const std::int64_t kept = StoreStart(25, 29100);
  StoreStart(100, 5, 599, 10, 14);  // an opening of a version nobody reads any more
  const CleaningResult result = clean_db(*db_);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.read, 3);
  EXPECT_EQ(result.deleted, 2);
  EXPECT_EQ(Total(), 1);
  EXPECT_TRUE(db_->table().Find(kept).has_value());
  EXPECT_TRUE(protocol_.Contains("DELETE DEBUT in clear fr= 10 ku= 14 deep= 100 oc=     5 ver=599"));
  EXPECT_TRUE(protocol_.Contains("End of clearning Main DB    kol_del=2"));
}

// Version, value and depth identify the exported rows, which must come out in the order they were
// stored. The last row follows two rejected ones, so finding it shows that a rejection does not
// end the export.
TEST_F(Maintenance, TheStandardExportTakesRecentDeepOrDecisiveEntries) {
  StoreStart(30, 20, 653);        // version 6.53 or older never goes
  StoreStart(30, 20, 654);        // goes
  StoreStart(18, 20, 655);        // too shallow and not decisive
  StoreStart(18, 29300, 655);     // shallow but decisive: goes
  StoreStart(100, 20, 655);       // an opening of this version: goes
  StoreStart(1040, 20, 655);      // give-away entry
  StoreStart(40, 20, 655, 0, 0);  // no move
  StoreStart(40, 11, 655);        // the last one the filter admits: goes
  const ExportResult result = export_db(*db_, ExportKind::Standard);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.exported, 4);
  const auto exported = ExchangeRecords(kExportDbFile);
  ASSERT_EQ(exported.size(), 4u);
  EXPECT_EQ(exported[0].ver, 654);
  EXPECT_EQ(exported[1].ocen, 29300);
  EXPECT_EQ(exported[2].deep, 100);
  EXPECT_EQ(exported[3].ocen, 11);
  EXPECT_EQ(exported[3].key, key_of(Position::Initial(), kWhite));
  EXPECT_EQ(window_.messages.back(), "Velmora: Database export report. Added records: 4");
}

// OpeningsAndDecisive also takes versions that the standard export leaves behind in the normal
// game, here 602 and 640.
TEST_F(Maintenance, ExportKindsAndVariantsChooseTheirRecords) {
  StoreStart(100, 20, 602);
  StoreStart(40, 29500, 640);
  StoreStart(40, 20, 655);
  StoreStart(1100, 20, 655);
  StoreStart(1040, -29500, 655);
  StoreStart(1040, 20, 655);
  struct Case {
    bool giveaway;
    ExportKind kind;
    std::vector<int> deep;
  };
  const Case cases[] = {
      {false, ExportKind::OpeningsAndDecisive, {100, 40}},
      {true, ExportKind::OpeningsAndDecisive, {1100, 1040}},
      {true, ExportKind::Standard, {1100, 1040, 1040}},
  };
  for (const Case& c : cases) {
    // The loop can switch to give-away but not back, so the normal case has to come first.
    if (c.giveaway != db_->giveaway()) SwitchToGiveaway();
    // Each export goes to the same file, so the exact list also proves that no rows of the
    // previous case remain in it.
    ASSERT_TRUE(export_db(*db_, c.kind).ok);
    std::vector<int> deep;
    for (const PositionRecord& r : ExchangeRecords(kExportDbFile)) deep.push_back(r.deep);
    EXPECT_EQ(deep, c.deep);
  }
}

TEST_F(Maintenance, AnUpdatePassesImportableRecordsThroughTheLearningRules) {
  const Position start = Position::Initial();
  {
    // The block ends the life of this table before update_db opens the same file.
    RecordTable source;
    // A fresh file has no table yet, so TableMissing is the expected state here and Create has to
    // follow before rows can be appended.
    ASSERT_EQ(source.Open(folder_ / kUpdateSourceFile, RecordTableName::Exchange, OpenMode::CreateReadWrite).state,
              RecordTable::OpenState::TableMissing);
    ASSERT_TRUE(source.Create());
    auto add = [&](int deep, int ver, int fr, int to, int ocen) {
      source.Append({.pk = 0, .key = key_of(start, kWhite), .deep = deep, .ocen = ocen, .ver = ver, .fr = fr, .to = to, .note = "imp"});
    };
    add(40, 655, 9, 13, 20);    // written
    add(100, 700, 10, 14, 5);   // a version from the future, even as an opening: skipped
    add(30, 620, 11, 15, 5);    // too old: skipped
    add(50, 655, 0, 15, 5);     // no move: skipped
    add(1040, 655, 12, 16, 5);  // give-away: put_db refuses it in the normal game
    PositionRecord broken;
    broken.deep = 60;
    broken.ver = 655;
    broken.fr = 9;
    broken.to = 13;  // the key is all zero bytes: no position
    source.Append(broken);
  }
  StoreStart(30, 0, 655, 11, 15);  // superseded by the deeper import
  db_->update_available = true;
  // This board differs from the imported position in both squares and side to move, so the later
  // checks can tell whether it was put back.
  PlaceAt(1, Position::Empty(), kBlack);

  const UpdateResult result = update_db(*db_, *tables_);
  ASSERT_TRUE(result.ok) << result.error;
  // Six rows are read, but only two get as far as put_db: the one of depth 40 and the give-away
  // row, which is refused there. Writing the first deletes the stored row of depth 30.
  EXPECT_EQ(result.read, 6);
  EXPECT_EQ(result.offered, 2);
  EXPECT_EQ(result.written, 1);
  EXPECT_EQ(result.deleted, 1);
  const auto records = Records(start, kWhite);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].deep, 40);
  EXPECT_EQ(records[0].note, "imp");
  EXPECT_FALSE(db_->update_available);
  EXPECT_TRUE(tables_->position(1).SameSquares(Position::Empty())) << "the board is given back";
  EXPECT_EQ(tables_->side_to_move(1), kBlack);
  EXPECT_EQ(window_.messages.back(),
            "Velmora: Database import report. Added records: 1(1)\n"
            "Please, don't forget click on Dafabase Export and send me Velmora_EXP.VDB file !!!");
}

TEST_F(Maintenance, AnUpdateWithoutASourceChangesNothing) {
  StoreStart(40, 20);
  // The file exists but its content is no database, so this covers a source that cannot be opened
  // as one, and the error has to name it.
  WriteFile(folder_ / kUpdateSourceFile, "not a database");
  const UpdateResult result = update_db(*db_, *tables_);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find(kUpdateSourceFile), std::string::npos);
  EXPECT_EQ(Total(), 1);
}

TEST_F(Maintenance, CompactionShrinksTheFileAndKeepsTheRecords) {
  for (int i = 0; i < 4000; ++i) StoreStart(30 + i % 60, i);
  // Deleting rows frees space inside the file without making it smaller; the 3990 rows removed
  // here are what VACUUM can give back.
  db_->table().connection().Execute("DELETE FROM maindb15 WHERE pk > 10");
  // Closed first, so that the size is measured on a file no longer being written. compact_db
  // leaves the database open again, as usable() shows.
  db_->Close();
  const auto before = std::filesystem::file_size(folder_ / kWorkingDbFile);
  const CompactionResult result = compact_db(*db_);
  EXPECT_TRUE(result.ok) << result.log;
  EXPECT_LT(std::filesystem::file_size(folder_ / kWorkingDbFile), before);
  EXPECT_TRUE(db_->usable());
  EXPECT_EQ(Total(), 10);
  EXPECT_TRUE(protocol_.Contains(" log=VACUUM size_before="));
  EXPECT_EQ(window_.captions.front(), "Velmora compacting main DB...");
  EXPECT_EQ(window_.captions.back(), "Velmora  Memory initialization...");
}

TEST_F(Maintenance, RepairOfASoundFileKeepsItInPlace) {
  for (int i = 0; i < 50; ++i) StoreStart(30 + i, i);
  const RepairResult result = repair_db(*db_);
  EXPECT_TRUE(result.ok);
  EXPECT_FALSE(result.rebuilt);
  EXPECT_EQ(result.err_log, "");
  EXPECT_EQ(Total(), 50);
  EXPECT_FALSE(protocol_.Contains("err_Log="));
}

TEST_F(Maintenance, ADatabaseThatAnotherProgramHoldsIsLeftAlone) {
  // db_ learns in the folder and holds its file, as a running program does.
  for (int i = 0; i < 20; ++i) StoreStart(30 + i, i);
  // The second database works in the same folder but has its own protocol, so its messages can be
  // told from those of the holder.
  RecordingProtocol other_protocol;
  PositionDatabase other(folder_.path(), other_protocol, window_);

  // A file in use is an outcome of its own, neither ok nor rebuilt, and no .damaged file may
  // appear, since setting the file aside would pull it from under the holder.
  const RepairResult result = repair_db(other);
  EXPECT_TRUE(result.in_use);
  EXPECT_FALSE(result.rebuilt);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(std::filesystem::exists(folder_ / (std::string(kWorkingDbFile) + ".damaged")));
  EXPECT_TRUE(other_protocol.Contains("is in use by another program, nothing was changed"));
  EXPECT_FALSE(other_protocol.Contains("err_Log="));
  // The opening that follows says the file is in use and advises no repair.
  EXPECT_NE(other.refusal().find("in use by another program"), std::string::npos) << other.refusal();
  EXPECT_FALSE(other_protocol.Contains("repaired"));
  // The holder goes on with its file and every record.
  EXPECT_TRUE(db_->usable());
  StoreStart(90, 1);
  EXPECT_EQ(Total(), 21);
}

TEST_F(Maintenance, RepairRescuesTheReadableRecordsOfADamagedFile) {
  // With this many rows one spoiled page costs a small part of them, which is why more than half
  // can be expected back.
  constexpr int kRecords = 6000;
  for (int i = 0; i < kRecords; ++i) StoreStart(30 + i % 60, i % 20000);
  db_->Close();
  // Spoil one page in the middle of the file.
  std::string bytes = ReadFile(folder_ / kWorkingDbFile);
  const std::size_t page = 4096;
  // Integer division finds the start of a page: a file of 101 pages gives page 50 and offset
  // 204800, so the damage stays within one block of 4096 bytes.
  const std::size_t middle = (bytes.size() / page / 2) * page;
  for (std::size_t i = middle; i < middle + page; ++i) bytes[i] = static_cast<char>(0x5A);
  WriteFile(folder_ / kWorkingDbFile, bytes);

  const RepairResult result = repair_db(*db_);
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.rebuilt);
  EXPECT_NE(result.err_log, "");
  // The number of rows on the spoiled page is not fixed, so copied is only bounded; the table must
  // then hold exactly that many.
  EXPECT_GT(result.copied, kRecords / 2);
  EXPECT_LE(result.copied, kRecords);
  // The damaged file is kept byte for byte, so rows that the repair could not read are not thrown
  // away with it.
  EXPECT_EQ(ReadFile(result.kept_damaged), bytes);
  EXPECT_EQ(Total(), result.copied);
  EXPECT_TRUE(protocol_.Contains(" before!! repair main db err_Log="));
  // The rebuilt file is sound: a second repair finds nothing.
  const RepairResult again = repair_db(*db_);
  EXPECT_FALSE(again.rebuilt);
  EXPECT_EQ(again.err_log, "");
}

}  // namespace
}  // namespace velmora
