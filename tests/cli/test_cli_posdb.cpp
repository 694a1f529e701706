// velmora-cli posdb: the listing of a position's records and the
// maintenance commands, as outside checks run them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>

#include "positiondb/position_database.h"
#include "positiondb/position_key.h"
#include "records/notation.h"
#include "shell/folder_lock.h"
#include "support/cli_runner.h"
#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::RunCli;

// Gives each test its own program folder, passed to the tool with --home, so records stored by one
// test cannot reach another. Tests either write records directly through PositionDatabase or let
// the tool do it, then look at the result through the command line.
class CliPosdb : public ::testing::Test {
 protected:
  // The leading space lets the option be appended straight to a command.
  std::string Home() const { return " --home " + folder_.path().string(); }

  // The database object lives only inside this method, so it is destroyed before a test starts the
  // tool on the same file. The ASSERT leaves only this method when opening fails; the calling test
  // goes on.
  void StoreStartRecords() {
    NullProtocol protocol;
    SilentWindow window;
    PositionDatabase db(folder_.path(), protocol, window);
    ASSERT_TRUE(db.Open());
    const PositionKey key = key_of(Position::Initial(), kWhite);
    // fr and to count rows from the other end than the printed numbers do: 9 to 13 is listed as
    // 21-17, and 10 to 14 as 22-18.
    db.table().Append({.pk = 0, .key = key, .deep = 100, .ocen = 15, .ver = 655, .fr = 9, .to = 13, .note = "Kol"});
    db.table().Append({.pk = 0, .key = key, .deep = 24, .ocen = 40, .ver = 655, .fr = 10, .to = 14, .note = "learned"});
  }

  testing::TemporaryFolder folder_;
  const std::string start_fen_ = position_to_fen(Position::Initial(), kWhite);
};

TEST_F(CliPosdb, ShowListsMoveOcenDeepVerNote) {
  // A folder without stored records is not an error for show.
  EXPECT_EQ(RunCli("posdb show" + Home() + " --fen " + start_fen_).text, "no records\n");
  StoreStartRecords();
  const testing::CliOutput out = RunCli("posdb show" + Home() + " --fen " + start_fen_);
  EXPECT_EQ(out.exit_code, 0);
  // The columns are move, ocen, deep, ver and note, so the first record reads ocen 15 before deep
  // 100.
  EXPECT_EQ(out.text, "21-17 15 100 655 Kol\n22-18 40 24 655 learned\n");
  const testing::CliOutput chess = RunCli("posdb show" + Home() + " --notation chess --fen " + start_fen_);
  // The same first record in chess notation: 21 is a3 and 17 is b4.
  EXPECT_EQ(chess.text.substr(0, 6), "a3-b4 ");
}

// The commands build on each other. Clean deletes one of the two stored records, so export writes
// one, and update then reads that one back from the exported file. Another order would change the
// expected counts.
TEST_F(CliPosdb, MaintenanceCommandsReportWhatTheyDid) {
  StoreStartRecords();
  const testing::CliOutput clean = RunCli("posdb clean" + Home());
  EXPECT_EQ(clean.exit_code, 0) << clean.text;
  EXPECT_NE(clean.text.find("End of clearning Main DB    kol_del=1\n"), std::string::npos) << clean.text;
  EXPECT_NE(clean.text.find("read 2 deleted 1\n"), std::string::npos) << clean.text;
  const testing::CliOutput exported = RunCli("posdb export" + Home());
  EXPECT_EQ(exported.exit_code, 0) << exported.text;
  EXPECT_NE(exported.text.find("Database export report. Added records: 1"), std::string::npos) << exported.text;
  EXPECT_TRUE(std::filesystem::exists(folder_ / kExportDbFile));
  // Update reads from a different file name than export writes to, so the export is copied under
  // the name it expects.
  std::filesystem::copy_file(folder_ / kExportDbFile, folder_ / kUpdateSourceFile);
  const testing::CliOutput updated = RunCli("posdb update" + Home());
  EXPECT_EQ(updated.exit_code, 0) << updated.text;
  EXPECT_NE(updated.text.find("Database import report. Added records: 1(1)"), std::string::npos) << updated.text;
  const testing::CliOutput compacted = RunCli("posdb compact" + Home());
  EXPECT_EQ(compacted.exit_code, 0) << compacted.text;
  EXPECT_NE(compacted.text.find(" log=VACUUM"), std::string::npos);
  const testing::CliOutput repaired = RunCli("posdb repair" + Home());
  EXPECT_EQ(repaired.exit_code, 0) << repaired.text;
  EXPECT_NE(repaired.text.find("integrity ok"), std::string::npos) << repaired.text;
}

TEST_F(CliPosdb, AFileThatIsNotADatabaseIsRefusedUntilRepaired) {
  // Plain text under the working database's name plays the damaged file.
  testing::WriteFile(folder_ / kWorkingDbFile, "no database here");
  const testing::CliOutput show = RunCli("posdb show" + Home() + " --fen " + start_fen_);
  EXPECT_EQ(show.exit_code, 1);
  EXPECT_NE(show.text.find("position database not usable"), std::string::npos) << show.text;
  EXPECT_EQ(RunCli("posdb clean" + Home()).exit_code, 1);
  // The refused commands must leave the file byte for byte as it was, so that repair can still
  // keep it.
  EXPECT_EQ(testing::ReadFile(folder_ / kWorkingDbFile), "no database here");
  const testing::CliOutput repaired = RunCli("posdb repair" + Home());
  EXPECT_EQ(repaired.exit_code, 0);
  EXPECT_NE(repaired.text.find("damaged file kept as Velmora_n.vdb.damaged"), std::string::npos) << repaired.text;
  // After repair the old file is set aside under its new name and show works on an empty database.
  EXPECT_EQ(RunCli("posdb show" + Home() + " --fen " + start_fen_).text, "no records\n");
}

TEST_F(CliPosdb, MaintenanceGivesWayToAProgramInTheFolder) {
  StoreStartRecords();
  // The bytes are taken before any claim is made and compared after the refused commands, which
  // proves that none of them wrote to the database.
  const std::string before = testing::ReadFile(folder_ / kWorkingDbFile);
  {
    // A program running in the folder holds its claim.
    FolderLock program;
    // The lock object holds the claim until the end of this block, so the commands below run while
    // the folder is taken.
    ASSERT_TRUE(program.TryLock(folder_.path()));
    for (const char* action : {"clean", "compact", "repair", "export", "update"}) {
      const testing::CliOutput out = RunCli(std::string("posdb ") + action + Home());
      EXPECT_EQ(out.exit_code, 1) << action;
      EXPECT_NE(out.text.find("is in use by another program"), std::string::npos) << action << ": " << out.text;
    }
    // Show only reads, so it works without taking the folder.
    EXPECT_EQ(RunCli("posdb show" + Home() + " --fen " + start_fen_).exit_code, 0);  // looking is fine
  }
  EXPECT_EQ(testing::ReadFile(folder_ / kWorkingDbFile), before);
  EXPECT_FALSE(std::filesystem::exists(folder_ / kExportDbFile));

  // A learning program that holds only the database file: repair finds it
  // busy, says so and changes nothing.
  {
    NullProtocol protocol;
    SilentWindow window;
    // This opens the database without a FolderLock, so repair gets past the folder check and has
    // to notice the open database itself.
    PositionDatabase learning(folder_.path(), protocol, window);
    ASSERT_TRUE(learning.Open());
    const PositionKey key = key_of(Position::Initial(), kWhite);
    learning.table().Append({.pk = 0, .key = key, .deep = 30, .ocen = 5, .ver = 655, .fr = 9, .to = 14, .note = "learned"});
    const testing::CliOutput repaired = RunCli("posdb repair" + Home());
    EXPECT_EQ(repaired.exit_code, 1) << repaired.text;
    EXPECT_NE(repaired.text.find("in use by another program; nothing was changed"), std::string::npos) << repaired.text;
    // The file is sound and merely busy, so the message must not suggest a repair.
    EXPECT_EQ(repaired.text.find("may be repaired"), std::string::npos) << repaired.text;
    EXPECT_FALSE(std::filesystem::exists(folder_ / (std::string(kWorkingDbFile) + ".damaged")));
    // Writing once more through the open connection shows that the refused repair did not break
    // it. The record with deep 31 is then looked up after the block has closed the database.
    learning.table().Append({.pk = 0, .key = key, .deep = 31, .ocen = 6, .ver = 655, .fr = 10, .to = 15, .note = "learned"});
  }
  const testing::CliOutput show = RunCli("posdb show" + Home() + " --fen " + start_fen_);
  EXPECT_NE(show.text.find(" 31 655 learned"), std::string::npos) << show.text;
}

// Runs the tool in a mount namespace of its own where `folder` is made
// read-only, or where a full small file system holding a copy of
// `folder`'s database stands in its place. Tests run as root, whom
// permission bits do not stop; a read-only mount stops everyone. Empty
// when this machine cannot make such namespaces.
std::string IsolatedWrapper(const std::filesystem::path& folder, bool full_disk) {
  const std::string dir = folder.string();
  const std::string read_only = "mount --bind " + dir + " " + dir + " && mount -o remount,bind,ro " + dir;
  const std::string copy = dir + ".db";  // beside the folder, as unique as its name
  const std::string full = "cp " + dir + "/" + kWorkingDbFile + " " + copy + " && mount -t tmpfs -o size=256k tmpfs " +
                           dir + " && mv " + copy + " " + dir + "/" + kWorkingDbFile + " && (dd if=/dev/zero of=" + dir +
                           "/fill bs=4k 2>/dev/null; true)";
  const std::string prepare = full_disk ? full : read_only;
  const std::string wrapper = "unshare -rm sh -c '" + prepare + " && exec \"$0\" \"$@\"' ";
  if (std::system(("unshare -rm sh -c 'mount --bind " + dir + " " + dir + "' 2>/dev/null").c_str()) != 0) return "";
  return wrapper;
}

// A program folder on a read-only file system: looking and the book work,
// learning says it is off, maintenance says the folder is read-only (not
// that it is in use), and nothing changes.
TEST_F(CliPosdb, AReadOnlyProgramFolderServesLookupsAndTheBook) {
  StoreStartRecords();
  const std::string read_only = IsolatedWrapper(folder_.path(), false);
  if (read_only.empty()) GTEST_SKIP() << "no mount namespaces here";
  const std::string before = testing::ReadFile(folder_ / kWorkingDbFile);

  const testing::CliOutput show = RunCli("posdb show" + Home() + " --fen " + start_fen_, read_only);
  EXPECT_EQ(show.exit_code, 0) << show.text;
  EXPECT_EQ(show.text, "21-17 15 100 655 Kol\n22-18 40 24 655 learned\n");
  const testing::CliOutput book = RunCli("go --depth 6 --book" + Home(), read_only);
  EXPECT_EQ(book.exit_code, 0) << book.text;
  EXPECT_NE(book.text.find("\nbestmove 21-17 score "), std::string::npos) << book.text;
  const testing::CliOutput learn = RunCli("go --depth 4 --learn" + Home() + " --fen W:WK22,K14:B18", read_only);
  EXPECT_EQ(learn.exit_code, 0) << learn.text;
  EXPECT_NE(learn.text.find("position database opened read-only (the folder " + folder_.path().string() +
                            " is read-only): the book works, nothing is learned"),
            std::string::npos)
      << learn.text;
  for (const char* action : {"clean", "compact", "repair", "export", "update"}) {
    const testing::CliOutput out = RunCli(std::string("posdb ") + action + Home(), read_only);
    EXPECT_EQ(out.exit_code, 1) << action;
    EXPECT_NE(out.text.find("is read-only; nothing was changed"), std::string::npos) << action << ": " << out.text;
    EXPECT_EQ(out.text.find("in use"), std::string::npos) << action << ": " << out.text;
  }
  EXPECT_EQ(testing::ReadFile(folder_ / kWorkingDbFile), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1) << "only the database";
}

// On a full disk a sound file is not called damaged, lookups still work,
// and the messages name the cause with the whole statement.
TEST_F(CliPosdb, AFullDiskIsNamedAndASoundFileStaysSound) {
  StoreStartRecords();
  const std::string full = IsolatedWrapper(folder_.path(), true);
  if (full.empty()) GTEST_SKIP() << "no mount namespaces here";

  const testing::CliOutput repaired = RunCli("posdb repair" + Home(), full);
  EXPECT_EQ(repaired.exit_code, 1) << repaired.text;
  EXPECT_NE(repaired.text.find("integrity ok; not repaired: "), std::string::npos) << repaired.text;
  EXPECT_NE(repaired.text.find("the disk is full"), std::string::npos) << repaired.text;
  EXPECT_EQ(repaired.text.find("damaged"), std::string::npos) << repaired.text;

  const testing::CliOutput cleaned = RunCli("posdb clean" + Home(), full);
  EXPECT_EQ(cleaned.exit_code, 1) << cleaned.text;
  EXPECT_NE(cleaned.text.find("the disk is full (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? "
                              "COLLATE NOCASE); nothing was changed"),
            std::string::npos)
      << cleaned.text;
  const testing::CliOutput show = RunCli("posdb show" + Home() + " --fen " + start_fen_, full);
  EXPECT_EQ(show.text, "21-17 15 100 655 Kol\n22-18 40 24 655 learned\n");
}

TEST_F(CliPosdb, BenchPrintsItsFigures) {
  const testing::CliOutput out = RunCli("posdb bench --records 300" + Home());
  EXPECT_EQ(out.exit_code, 0) << out.text;
  EXPECT_EQ(out.text.rfind("table records 300 build_ms ", 0), 0u) << out.text;
  // There are twice as many lookups as records and half of them hit, so both found and absent keys
  // are timed.
  EXPECT_NE(out.text.find("lookups 600 hits 300 time_ms "), std::string::npos) << out.text;
  EXPECT_NE(out.text.find(" lookups_per_second "), std::string::npos);
  EXPECT_NE(out.text.find("learning_write writes 200 time_us_each "), std::string::npos);
  // The bench must not leave its working folder in the program folder.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "posdb_bench"));
}

TEST_F(CliPosdb, GoLearnsIntoTheProgramFolder) {
  // Two white kings can each take the last black man: a decided win.
  const std::string fen = "W:WK22,K14:B18";
  const testing::CliOutput go = RunCli("go --depth 4 --learn" + Home() + " --fen " + fen);
  EXPECT_EQ(go.exit_code, 0) << go.text;
  // Only the start of the capture is compared, because a king may have several squares to land on
  // behind the taken man.
  EXPECT_NE(go.text.find("bestmove 14x"), std::string::npos) << go.text;
  const testing::CliOutput show = RunCli("posdb show" + Home() + " --fen " + fen);
  EXPECT_EQ(show.text.rfind("14x", 0), 0u) << show.text;
  // The learned record carries deep 26, although the search was asked for depth 4, so the stored
  // figure is not simply the option's value.
  EXPECT_NE(show.text.find(" 26 655 learned\n"), std::string::npos) << show.text;
}

TEST_F(CliPosdb, GoPlaysAStoredBookMoveWithoutSearch) {
  StoreStartRecords();  // the opening entry 21-17
  const testing::CliOutput book = RunCli("go --depth 6 --book" + Home());
  EXPECT_EQ(book.exit_code, 0) << book.text;
  // The reported depth is the deep value of the stored record, 100, not the 6 asked for. With
  // nodes 0 it proves that the answer came from the book.
  EXPECT_EQ(book.text.rfind("info depth 100 score ", 0), 0u) << book.text;
  EXPECT_NE(book.text.find(" nodes 0 "), std::string::npos) << book.text;
  EXPECT_NE(book.text.find("\nbestmove 21-17 score "), std::string::npos) << book.text;
  EXPECT_NE(book.text.find(" depth 100\n"), std::string::npos) << book.text;
  // The same records are still in the folder, but without --book they do not replace the search,
  // which reaches depth 6.
  const testing::CliOutput searched = RunCli("go --depth 6" + Home());
  EXPECT_NE(searched.text.find("info depth 6 "), std::string::npos) << searched.text;
}

// Wrong use exits with 2, unlike an unusable or busy database, which exits with 1.
TEST_F(CliPosdb, RefusesBadUse) {
  EXPECT_EQ(RunCli("posdb").exit_code, 2);
  EXPECT_EQ(RunCli("posdb defrag" + Home()).exit_code, 2);
  EXPECT_EQ(RunCli("posdb clean --home /no/such/folder").exit_code, 2);
  EXPECT_EQ(RunCli("posdb show" + Home() + " --fen W:W99").exit_code, 2);
}

}  // namespace
}  // namespace velmora
