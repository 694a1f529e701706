/*
 * Tests the protocol's files on disk and the claim on their folder. Open takes the lock and moves
 * earlier protocols down the chain of backups, WriteLine appends to the file in use, and
 * CloseAndKeep adds that file to protocol.all and gives the folder free. A log destroyed without
 * CloseAndKeep also frees the folder but adds nothing to protocol.all. Where a test needs another
 * instance of the program, it forks a child.
 */
#include "shell/protocol_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

// Runs `body` in a child process and returns its exit code: a second
// instance of the program is another process, not another object.
template <class Body>
int InChildProcess(Body body) {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and the output buffers inherited from the parent, which would
  // otherwise run or be written twice. A failed expectation in the child would not reach the
  // parent either, so bodies report through their return value.
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal gives -1, which no body returns.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every file of the folder with its content.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadFile(entry.path());
  return files;
}

// The inode tells whether a name still refers to the same file, which equal content cannot show.
// It is 0 if the file cannot be examined.
ino_t InodeOf(const std::filesystem::path& file) {
  struct stat info{};
  return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

void RunOnce(const std::filesystem::path& folder, const std::string& line) {
  ProtocolLog log(folder);
  ASSERT_TRUE(log.Open());
  log.WriteLine(line);
  log.CloseAndKeep();
}

TEST(ProtocolLog, SevenStartsKeepSixBackupsNewestFirst) {
  TemporaryFolder folder;
  for (int run = 1; run <= 7; ++run) RunOnce(folder.path(), "run " + std::to_string(run));

  EXPECT_EQ(ReadFile(folder / "protocol.vmr"), "run 7\r\n");
  // Backup i holds run 6 - i: the first name has run 6 and the sixth has run 1. Seven runs
  // therefore just fill protocol.vmr and the six backups.
  for (int i = 0; i < 6; ++i) {
    const std::string name(kProtocolBackupNames[static_cast<std::size_t>(i)]);
    EXPECT_EQ(ReadFile(folder / name), "run " + std::to_string(6 - i) + "\r\n") << name;
  }
  // The oldest protocol is gone from the folder but kept in the cumulative file.
  std::string all;
  for (int run = 1; run <= 7; ++run) all += "run " + std::to_string(run) + "\r\n";
  EXPECT_EQ(ReadFile(folder / "protocol.all"), all);
}

TEST(ProtocolLog, LinesEndWithCarriageReturnAndLineFeed) {
  TemporaryFolder folder;
  ProtocolLog log(folder.path());
  // There is no current file until Open has succeeded.
  EXPECT_EQ(log.current_name(), "");
  ASSERT_TRUE(log.Open());
  EXPECT_TRUE(log.is_open());
  log.WriteLine(" ERROR UNDO_MOVE  colxod=0");
  log.WriteLine("");
  EXPECT_EQ(log.ReadAll(), " ERROR UNDO_MOVE  colxod=0\r\n\r\n");
  // The first line has 26 characters and each of the two line ends adds 2, which makes 30.
  EXPECT_EQ(log.SizeBytes(), 30u);
  EXPECT_EQ(log.current_name(), (folder / "protocol.vmr").string());
}

TEST(ProtocolLog, ASecondInstanceInTheFolderFailsWithoutTouchingAnything) {
  TemporaryFolder folder;
  RunOnce(folder.path(), "earlier run");
  ProtocolLog first(folder.path());
  ASSERT_TRUE(first.Open());
  first.WriteLine("first instance");
  const std::map<std::string, std::string> before = Snapshot(folder.path());
  const ino_t protocol_inode = InodeOf(folder / "protocol.vmr");

  const int second = InChildProcess([&] {
    ProtocolLog log(folder.path());
    const bool opened = log.Open();
    // Writing and closing after a failed Open must do nothing; otherwise the second instance would
    // add to the files of the first.
    log.WriteLine("second instance");
    log.CloseAndKeep();
    return opened ? 1 : 0;
  });
  EXPECT_EQ(second, 0);
  EXPECT_EQ(Snapshot(folder.path()), before);
  // Moving the file away and writing the same text anew would pass the content check, but it would
  // cut the first instance off from its file.
  EXPECT_EQ(InodeOf(folder / "protocol.vmr"), protocol_inode);

  // The first instance goes on writing into its file.
  first.WriteLine("still here");
  EXPECT_EQ(ReadFile(folder / "protocol.vmr"), "first instance\r\nstill here\r\n");

  // Once it has ended, the next start takes the folder.
  first.CloseAndKeep();
  // The child's Open succeeds now and moves the first instance's protocol to protocol.bak.
  EXPECT_EQ(InChildProcess([&] { return ProtocolLog(folder.path()).Open() ? 1 : 0; }), 1);
  EXPECT_EQ(ReadFile(folder / "protocol.bak"), "first instance\r\nstill here\r\n");
}

TEST(ProtocolLog, AFolderThatCannotHoldTheProtocolFails) {
  TemporaryFolder folder;
  ProtocolLog missing(folder / "no such folder");
  EXPECT_FALSE(missing.Open());
  missing.WriteLine("dropped");
  EXPECT_FALSE(missing.is_open());
}

TEST(ProtocolLog, AReadOnlyFolderFailsAndKeepsNoLock) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  TemporaryFolder folder;
  // The lock file already exists, so it can be opened even in a read-only folder, and the failure
  // comes only when the protocol is to be created. By then the lock may be held.
  WriteFile(folder / "protocol.lock", "");
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  ProtocolLog blocked(folder.path());
  EXPECT_FALSE(blocked.Open());
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
  // blocked is still alive here, so its failed Open must itself have released the lock.
  EXPECT_EQ(InChildProcess([&] { return ProtocolLog(folder.path()).Open() ? 1 : 0; }), 1);
}

TEST(ProtocolLog, ACrashLeavesTheRunOutOfTheCumulativeFileButKeepsItAsBackup) {
  TemporaryFolder folder;
  RunOnce(folder.path(), "orderly run");
  {
    // Leaving the block without CloseAndKeep stands for the crash. The text is already in
    // protocol.vmr, where the next Open finds it and turns it into the newest backup.
    ProtocolLog crashed(folder.path());
    ASSERT_TRUE(crashed.Open());
    crashed.WriteLine("run that crashed");
  }  // no CloseAndKeep
  ProtocolLog next(folder.path());
  ASSERT_TRUE(next.Open());
  EXPECT_EQ(ReadFile(folder / "protocol.bak"), "run that crashed\r\n");
  EXPECT_EQ(ReadFile(folder / "protocol.all"), "orderly run\r\n");
}

TEST(ProtocolLog, LinesFromSeveralThreadsNeverInterleave) {
  TemporaryFolder folder;
  ProtocolLog log(folder.path());
  ASSERT_TRUE(log.Open());
  constexpr int kThreads = 4;
  constexpr int kLines = 300;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([&log, t] {
      for (int i = 0; i < kLines; ++i)
        log.WriteLine(" thread=" + std::to_string(t) + " line=" + std::to_string(i) + " " + std::string(200, 'a' + t));
    });
  for (std::thread& writer : writers) writer.join();

  std::istringstream text(ReadFile(folder / "protocol.vmr"));
  std::set<std::string> seen;
  for (std::string line; std::getline(text, line);) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r');
    // The prefix " thread=" is 8 characters long, so index 8 is the thread's digit. This works for
    // up to ten threads.
    const int t = line[8] - '0';
    // getline has removed the line feed, so the last 201 characters are the 200 letters and the
    // carriage return. A letter from another thread among them would mean that two lines were
    // mixed.
    ASSERT_EQ(line.substr(line.size() - 201, 200), std::string(200, 'a' + t)) << line;
    seen.insert(line);
  }
  // All 1200 lines differ in thread or number, so a lost line would make the set smaller.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kLines));
}

TEST(ProtocolLog, AnotherProtocolFileIsAppendedTo) {
  TemporaryFolder folder;
  WriteFile(folder / "mine.txt", "older text\r\n");
  ProtocolLog log(folder.path());
  ASSERT_TRUE(log.Open());
  log.WriteLine("in protocol.vmr");
  ASSERT_TRUE(log.UseFile(folder / "mine.txt"));
  log.WriteLine("in mine.txt");
  EXPECT_EQ(log.current_name(), (folder / "mine.txt").string());
  EXPECT_EQ(ReadFile(folder / "mine.txt"), "older text\r\nin mine.txt\r\n");

  // A file that cannot be opened brings back a fresh protocol.vmr.
  EXPECT_FALSE(log.UseFile(folder / "missing folder" / "x.txt"));
  log.WriteLine("back");
  EXPECT_EQ(ReadFile(folder / "protocol.vmr"), "back\r\n");
  EXPECT_EQ(ReadFile(folder / "protocol.bak"), "in protocol.vmr\r\n");

  // At exit the protocol in use is kept.
  ASSERT_TRUE(log.UseFile(folder / "mine.txt"));
  log.CloseAndKeep();
  // Only the file in use at the end is kept, with the text it held before; the line "back" is not
  // in it.
  EXPECT_EQ(ReadFile(folder / "protocol.all"), "older text\r\nin mine.txt\r\n");
}

TEST(ProtocolLog, WithoutACumulativeFileTheProtocolIsJustClosed) {
  TemporaryFolder folder;
  // A directory under this name keeps the cumulative file from being opened for writing.
  std::filesystem::create_directory(folder / "protocol.all");
  ProtocolLog log(folder.path());
  ASSERT_TRUE(log.Open());
  log.WriteLine("kept only here");
  log.CloseAndKeep();
  EXPECT_FALSE(log.is_open());
  log.WriteLine("after the end");
  EXPECT_EQ(ReadFile(folder / "protocol.vmr"), "kept only here\r\n");
  // The lock must be released even though the protocol could not be added to protocol.all.
  EXPECT_EQ(InChildProcess([&] { return ProtocolLog(folder.path()).Open() ? 1 : 0; }), 1);
}

TEST(ProtocolLog, TheWindowShowsAtMostTwoHundredBlocks) {
  // The limit is 25600 bytes, 200 blocks of 128, and a protocol of exactly that size still fits.
  EXPECT_TRUE(protocol_fits_window(0));
  EXPECT_TRUE(protocol_fits_window(25600));
  EXPECT_FALSE(protocol_fits_window(25601));
}

}  // namespace
}  // namespace velmora
