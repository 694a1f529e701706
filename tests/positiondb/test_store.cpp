// The working table's file: creation, the old table, refusal of files that
// are not our database, and what a record keeps.
#include <gtest/gtest.h>

#include "positiondb/cleaning.h"
#include "positiondb/database_export.h"
#include "positiondb/learning.h"
#include "positiondb/lookup.h"
#include "positiondb/posdb_fixture.h"
#include "positiondb/startup.h"
#include "positiondb/store_maintenance.h"
#include "rules/move_generation.h"

namespace velmora {
namespace {

using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

// A table of `name` in `file` holding the given records, made the way
// another program version would have left it.
void MakeTableFile(const std::filesystem::path& file, RecordTableName name, const std::vector<PositionRecord>& records) {
  // Opening a new file reports TableMissing, and only then is the table created. A failed ASSERT
  // leaves this helper but not the test that called it. The table goes out of scope at the end,
  // before a test opens the file through PositionDatabase.
  RecordTable table;
  ASSERT_EQ(table.Open(file, name, OpenMode::CreateReadWrite).state, RecordTable::OpenState::TableMissing);
  ASSERT_TRUE(table.Create());
  for (const PositionRecord& record : records) ASSERT_TRUE(table.Append(record).has_value());
}

// The key is the same for each record made here, so one RecordsWithKey call for the start position
// finds them all, and tests vary only the fields they are about.
PositionRecord StartRecord(int fr, int to, int deep, int ocen, int ver = 655, std::string note = "x") {
  return PositionRecord{.pk = 0,
                        .key = key_of(Position::Initial(), kWhite),
                        .deep = deep,
                        .ocen = ocen,
                        .ver = ver,
                        .fr = fr,
                        .to = to,
                        .note = std::move(note)};
}

// Each test gets its own folder, protocol and window. folder_ is declared first and so destroyed
// last, after the other members; a database held by a test body is gone before any of them.
class Store : public ::testing::Test {
 protected:
  // Only constructs the database. The test chooses between Open(), which checks the file and its
  // table, and open_position_db(), which also makes the start-up counts.
  std::unique_ptr<PositionDatabase> NewDb(bool giveaway = false) {
    return std::make_unique<PositionDatabase>(folder_.path(), protocol_, window_, giveaway);
  }
  std::filesystem::path Working() const { return folder_ / kWorkingDbFile; }

  TemporaryFolder folder_;
  RecordingProtocol protocol_;
  testing::RecordingWindow window_;
  std::unique_ptr<WorkerTables> tables_ = WorkerTables::Create();
};

TEST_F(Store, AMissingFileIsCreatedWithAnEmptyTable) {
  auto db = NewDb();
  ASSERT_TRUE(db->Open());
  EXPECT_TRUE(std::filesystem::exists(Working()));
  EXPECT_EQ(db->table().Count(RecordFilter{}), 0);
  EXPECT_TRUE(db->learning_on());
  SqliteStatement mode;
  ASSERT_TRUE(mode.Prepare(db->table().connection(), "PRAGMA journal_mode"));
  ASSERT_EQ(mode.Next(), SqliteStatement::Step::Row);
  EXPECT_EQ(mode.Text(0), "wal");
}

TEST_F(Store, TheOldTableIsCopiedOnceWhenTheNewOneIsMissing) {
  // FR 0 and FR 33 fall just outside 1 to 32, and DEEP 21 just misses the limit that 22 passes, so
  // the records with FR 9 and FR 11 remain.
  MakeTableFile(folder_ / kOldDbFile, RecordTableName::Old,
                {StartRecord(9, 13, 30, 5), StartRecord(0, 13, 30, 5), StartRecord(33, 13, 30, 5),
                 StartRecord(10, 14, 21, 5), StartRecord(11, 15, 22, 5, 640, "Kol")});
  auto db = NewDb();
  ASSERT_TRUE(db->Open());
  const auto copied = db->table().RecordsWithKey(key_of(Position::Initial(), kWhite), 100).value();
  ASSERT_EQ(copied.size(), 2u) << "only 0 < FR <= 32 and DEEP > 21 survive";
  EXPECT_EQ(copied[0].fr, 9);
  EXPECT_EQ(copied[1].note, "Kol");
  EXPECT_EQ(copied[1].ver, 640);
  // The first database must be gone so that the next one has to open the file from disk again.
  db.reset();
  // The old table is not read again once the new one exists.
  std::filesystem::remove(folder_ / kOldDbFile);
  ASSERT_TRUE(NewDb()->Open());
}

TEST_F(Store, AFileThatIsNotADatabaseIsRefusedAndNeverTouched) {
  const std::string garbage = "This is a text file, not a database.\n" + std::string(5000, 'x');
  WriteFile(Working(), garbage);
  auto db = NewDb();
  EXPECT_FALSE(open_position_db(*db, {}));
  EXPECT_FALSE(db->usable());
  EXPECT_FALSE(db->lookups_on());
  EXPECT_FALSE(db->learning_on());
  // The message names the cause and holds the whole statement that failed.
  EXPECT_NE(db->refusal().find(": damaged (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? "
                               "COLLATE NOCASE)"),
            std::string::npos)
      << db->refusal();
  EXPECT_TRUE(protocol_.Contains("Velmora_n.vdb is not usable"));

  // Everything that would read or write it leaves it alone.
  tables_->position(1) = Position::Initial();
  tables_->SetSideToMove(1, kWhite);
  EXPECT_FALSE(poisk_db(*db, *tables_, 1, kWhite, 16).has_move());
  const PutResult put = put_db(*db, key_of(Position::Initial(), kWhite), key_of(Position::Initial(), kBlack), 30,
                               kProgramVersion, 9, 13, 20, "x", *tables_);
  EXPECT_FALSE(put.appended);
  EXPECT_FALSE(clean_db(*db).ok);
  EXPECT_FALSE(export_db(*db, ExportKind::Standard).ok);
  EXPECT_FALSE(compact_db(*db).ok);
  EXPECT_EQ(ReadFile(Working()), garbage);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "Velmora_n.vdb-wal"));

  // A repair keeps it beside a fresh, usable file.
  const RepairResult repaired = repair_db(*db);
  EXPECT_TRUE(repaired.ok);
  EXPECT_TRUE(repaired.rebuilt);
  EXPECT_EQ(repaired.copied, 0);
  EXPECT_EQ(ReadFile(repaired.kept_damaged), garbage);
  EXPECT_EQ(repaired.kept_damaged.filename(), "Velmora_n.vdb.damaged");
  EXPECT_TRUE(db->usable());
  EXPECT_TRUE(protocol_.Contains(" before!! repair main db err_Log="));
}

// A folder that cannot be written (a read-only file system; root ignores
// permission bits, so the test puts that answer in place): the file is
// read, the book and lookups answer, nothing is learned or deleted, and
// the protocol says why.
TEST_F(Store, AFolderThatCannotBeWrittenOpensTheFileReadOnly) {
  MakeTableFile(Working(), RecordTableName::Working, {StartRecord(9, 13, 100, 15, 655, "Kol")});
  const auto read_only_folder = [](const std::filesystem::path&) { return false; };
  auto db = NewDb();
  db->folder_writable = read_only_folder;
  ASSERT_TRUE(open_position_db(*db, {.clean = false, .repair = true, .compact = true})) << db->refusal();
  EXPECT_TRUE(db->read_only());
  EXPECT_TRUE(db->lookups_on());
  EXPECT_FALSE(db->learning_on());
  EXPECT_TRUE(protocol_.Contains(" maindb15 file=Velmora_n.vdb opened read-only: the folder " + folder_.path().string() +
                                 " is read-only; lookups work, learning is off"));
  EXPECT_EQ(db->entry_counts.openings, 1);
  EXPECT_TRUE(protocol_.Contains(" log=not compacted: the folder " + folder_.path().string() + " is read-only"));
  EXPECT_TRUE(protocol_.Contains(" repair main db: not repaired: the folder "));

  tables_->position(1) = Position::Initial();
  tables_->SetSideToMove(1, kWhite);
  GenerateSuccessors(*tables_, 1, kWhite);
  const LookupResult found = poisk_db(*db, *tables_, 1, kWhite, 16);
  EXPECT_EQ(found.fr, 9);
  EXPECT_EQ(found.to, 13);
  const PutResult put = put_db(*db, key_of(Position::Initial(), kWhite), key_of(Position::Initial(), kBlack), 30,
                               kProgramVersion, 10, 14, 20, "x", *tables_);
  EXPECT_FALSE(put.appended);
  EXPECT_FALSE(put.failed);
  EXPECT_EQ(db->table().Count(RecordFilter{}), 1);

  // Without a file there is nothing to read, and nothing is created.
  db.reset();
  std::filesystem::remove(Working());
  auto empty = NewDb();
  empty->folder_writable = read_only_folder;
  EXPECT_FALSE(empty->Open());
  EXPECT_NE(empty->refusal().find("is read-only; no file Velmora_n.vdb to read"), std::string::npos) << empty->refusal();
  EXPECT_FALSE(std::filesystem::exists(Working()));
}

TEST_F(Store, ADatabaseWhoseTableLacksTheFieldsIsRefused) {
  {
    // The inner scope closes this connection, so the file is complete on disk before its bytes are
    // taken for the comparison.
    SqliteConnection other;
    ASSERT_TRUE(other.Open(Working(), OpenMode::CreateReadWrite));
    ASSERT_TRUE(other.Execute("CREATE TABLE maindb15 (id INTEGER, payload TEXT); INSERT INTO maindb15 VALUES (1, 'keep me')"));
  }
  const std::string before = ReadFile(Working());
  auto db = NewDb();
  EXPECT_FALSE(db->Open());
  EXPECT_NE(db->refusal().find("lacks the record's fields"), std::string::npos) << db->refusal();
  // Closing can write to a file as well, so the comparison waits until the database is destroyed.
  db.reset();
  EXPECT_EQ(ReadFile(Working()), before);
}

// Tables with the record's fields that the program still cannot write to.
// They are refused before the missing index is added, so the file stays as
// it was, byte for byte.
TEST_F(Store, ATableTheProgramCannotWriteToIsRefusedWithTheFileUnchanged) {
  const char* const kRecordFields =
      "CREATE TABLE maindb15 (pk INTEGER PRIMARY KEY, POS BLOB, DEEP INTEGER, OCEN INTEGER, VER INTEGER,"
      " FR INTEGER, \"TO\" INTEGER, NOTE TEXT);";
  // Both schemas have all the field names, so a check of names alone would accept them. The first
  // fails only when a record is deleted, because the trigger then looks for the dropped table; the
  // second fails as soon as POS is given a value.
  const std::string kSchemas[] = {
      // A trigger naming a table that has since been dropped.
      std::string(kRecordFields) +
          "CREATE TABLE gone (a); CREATE TRIGGER t AFTER DELETE ON maindb15 BEGIN INSERT INTO gone VALUES (1); END;"
          "DROP TABLE gone;",
      // POS computed from another field: it cannot be written.
      "CREATE TABLE maindb15 (pk INTEGER PRIMARY KEY, DEEP INTEGER, OCEN INTEGER, VER INTEGER, FR INTEGER,"
      " \"TO\" INTEGER, NOTE TEXT, POS BLOB AS (NOTE));",
  };
  for (const std::string& schema : kSchemas) {
    // Without this the second schema would meet the first one's maindb15 and its CREATE TABLE
    // would fail.
    std::filesystem::remove(Working());
    {
      SqliteConnection other;
      ASSERT_TRUE(other.Open(Working(), OpenMode::CreateReadWrite));
      ASSERT_TRUE(other.Execute(schema.c_str())) << other.last_error();
    }
    const std::string before = ReadFile(Working());
    auto db = NewDb();
    EXPECT_FALSE(open_position_db(*db, {})) << schema;
    EXPECT_NE(db->refusal(), "");
    db.reset();
    EXPECT_EQ(ReadFile(Working()), before) << schema;
  }
}

// A file whose header and schema read well but whose record pages are
// garbage opens, and is refused only when the start-up counts read them:
// start-up must then say the database is not usable.
TEST_F(Store, DamageFoundByTheStartUpCountsIsReportedAsNotUsable) {
  {
    RecordTable table;
    ASSERT_EQ(table.Open(Working(), RecordTableName::Working, OpenMode::CreateReadWrite).state,
              RecordTable::OpenState::TableMissing);
    ASSERT_TRUE(table.Create());
    // One recursive statement inserts 2000 rows, enough to spread the table over many pages, so
    // that there are record pages to spoil below.
    ASSERT_TRUE(table.connection().Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
        " INSERT INTO maindb15 (POS, DEEP, OCEN, VER, FR, \"TO\", NOTE)"
        " SELECT randomblob(17), 30, i % 100, 655, 9, 13, 'record' FROM n"));
  }
  std::string bytes = ReadFile(Working());
  const std::size_t page = 4096;
  // More than six pages ensures that over three are overwritten, since the first two and the last
  // are spared.
  ASSERT_GT(bytes.size(), 6 * page);
  // Starts at offset 8192, leaving the header and schema readable, and stops one page before the
  // end.
  for (std::size_t i = 2 * page; i < bytes.size() - page; ++i) bytes[i] = static_cast<char>(0xA5);
  WriteFile(Working(), bytes);

  auto db = NewDb();
  EXPECT_FALSE(open_position_db(*db, {}));
  EXPECT_FALSE(db->usable());
  EXPECT_FALSE(db->lookups_on());
}

TEST_F(Store, ValuesAreBoundNeverReadAsSql) {
  auto db = NewDb();
  ASSERT_TRUE(db->Open());
  const std::string hostile = "x'); DROP TABLE maindb15; --";
  ASSERT_TRUE(db->table().Append(StartRecord(9, 13, 30, 5, 655, hostile)).has_value());
  const auto records = db->table().RecordsWithKey(key_of(Position::Initial(), kWhite), 10).value();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].note, TruncatedNote(hostile));
  // The note is 28 characters long and is cut to 25, which drops the final space and two dashes.
  // The quote and the SQL words come back as plain text, and the table is still there to be read.
  EXPECT_EQ(records[0].note, "x'); DROP TABLE maindb15;");
}

TEST_F(Store, ARecordKeepsItsFieldsWithinTheirStoredWidth) {
  auto db = NewDb();
  ASSERT_TRUE(db->Open());
  // 26 Cyrillic letters: the cut falls between letters, not inside one.
  std::string name;
  for (int i = 0; i < 26; ++i) name += "ж";
  ASSERT_TRUE(db->table().Append(StartRecord(9, 13, 30, 5, 655, name)).has_value());
  // Writes past Append, because SQLite integers can hold values wider than 16 bits. The read must
  // clamp them to the nearest limit: 70000 becomes 32767, where plain narrowing would wrap it to
  // 4464.
  db->table().connection().Execute("UPDATE maindb15 SET OCEN = 70000, DEEP = -40000");
  const PositionRecord record = db->table().RecordsWithKey(key_of(Position::Initial(), kWhite), 10).value().at(0);
  EXPECT_EQ(record.note.size(), 25u * 2);
  EXPECT_EQ(record.ocen, 32767);
  EXPECT_EQ(record.deep, -32768);
}

TEST_F(Store, ADamagedFileFoundDuringPlaySwitchesTheDatabaseOff) {
  auto db = NewDb();
  ASSERT_TRUE(db->Open());
  // The records must fill pages beyond the first, or the overwriting below would miss them.
  for (int i = 0; i < 3000; ++i) db->table().Append(StartRecord(9, 13, 30 + i % 60, i));
  db->Close();
  // Overwrite everything after the first page: the schema is still found,
  // the table's pages are not.
  std::string bytes = ReadFile(Working());
  for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
  WriteFile(Working(), bytes);
  // Open() succeeds because it does not reach the spoiled pages. The lookup is the first to read
  // them, and it must switch the database off and report the damage without changing the file.
  ASSERT_TRUE(db->Open());
  tables_->position(1) = Position::Initial();
  tables_->SetSideToMove(1, kWhite);
  poisk_db(*db, *tables_, 1, kWhite, 16);
  EXPECT_FALSE(db->usable());
  EXPECT_TRUE(protocol_.Contains("damaged"));
  EXPECT_EQ(ReadFile(Working()), bytes);
}

TEST_F(Store, StartUpCountsOpeningsAndDecisiveEntriesOfTheVariant) {
  // An opening here has DEEP 100; a decisive entry has OCEN of at least 29200 in size, whatever
  // its sign, so 29199 is not counted. Giveaway records carry DEEP raised by 1000: 1100 is its
  // opening and 1040 its decisive entry, and neither variant counts the other's.
  MakeTableFile(Working(), RecordTableName::Working,
                {StartRecord(9, 13, 100, 5), StartRecord(9, 13, 100, 5), StartRecord(9, 13, 40, 29200),
                 StartRecord(9, 13, 40, -29500), StartRecord(9, 13, 40, 29199), StartRecord(9, 13, 1100, 5),
                 StartRecord(9, 13, 1040, 29300)});
  WriteFile(folder_ / kUpdateSourceFile, "");
  auto normal = NewDb();
  ASSERT_TRUE(open_position_db(*normal, {}));
  EXPECT_EQ(normal->entry_counts.openings, 2);
  EXPECT_EQ(normal->entry_counts.decisive, 2);
  EXPECT_TRUE(normal->update_available);
  // The normal database lets go of the file before the giveaway one opens it.
  normal.reset();
  auto giveaway = NewDb(true);
  ASSERT_TRUE(open_position_db(*giveaway, {}));
  EXPECT_EQ(giveaway->entry_counts.openings, 1);
  EXPECT_EQ(giveaway->entry_counts.decisive, 1);
}

TEST(MaintenanceSwitches, AreReadWithoutRegardToCase) {
  // The switches come in both cases, mixed with a file name and /deb, and none of these may turn
  // on repair.
  const MaintenanceSwitches s = ReadMaintenanceSwitches({"/S", "game.pdn", "/c", "/deb"});
  EXPECT_TRUE(s.clean);
  EXPECT_TRUE(s.compact);
  EXPECT_FALSE(s.repair);
  EXPECT_TRUE(ReadMaintenanceSwitches({"/R"}).repair);
}

}  // namespace
}  // namespace velmora
