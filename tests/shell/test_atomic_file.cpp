#include "shell/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

namespace fs = std::filesystem;

// What a folder holds besides the files a test made: no temporary file may
// stay behind.
int EntriesOf(const fs::path& folder) {
  int entries = 0;
  for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(folder)) ++entries;
  return entries;
}

TEST(AtomicFile, ReplacesTheFileAndKeepsTheOldOneOnlyWhenAsked) {
  TemporaryFolder folder;
  const fs::path file = folder / "games.pdn";
  std::string error;
  ASSERT_TRUE(write_file_atomically(file, "first", error, {.keep_previous = true})) << error;
  EXPECT_FALSE(fs::exists(previous_version_of(file)));  // nothing was there to keep
  ASSERT_TRUE(write_file_atomically(file, "second", error, {.keep_previous = true})) << error;
  EXPECT_EQ(ReadFile(file), "second");
  EXPECT_EQ(ReadFile(previous_version_of(file)), "first");
  ASSERT_TRUE(write_file_atomically(file, "third", error)) << error;
  EXPECT_EQ(ReadFile(file), "third");
  EXPECT_EQ(ReadFile(previous_version_of(file)), "first");
  EXPECT_EQ(EntriesOf(folder.path()), 2);
}

TEST(AtomicFile, AnUnfinishedSaveLeavesTheTargetAsItWas) {
  TemporaryFolder folder;
  const fs::path file = folder / "games.pdn";
  WriteFile(file, "complete");
  {
    AtomicFile out(file, {.keep_previous = true});
    ASSERT_TRUE(out.Write("part of a new"));
  }
  EXPECT_EQ(ReadFile(file), "complete");
  EXPECT_EQ(EntriesOf(folder.path()), 1);
}

TEST(AtomicFile, ATargetThatIsNoRegularFileIsRefusedWithNothingRenamed) {
  TemporaryFolder folder;
  const fs::path fifo = folder / "fifo.pdn";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path directory = folder / "folder.pdn";
  fs::create_directory(directory);
  const fs::path real = folder / "real.pdn";
  WriteFile(real, "real");
  const fs::path link = folder / "link.pdn";
  fs::create_symlink(real, link);
  const fs::path link_to_fifo = folder / "fifo-link.pdn";
  fs::create_symlink(fifo, link_to_fifo);
  struct Case {
    fs::path target;
    SymbolicLinks links;
    std::string says;
  } cases[] = {
      {fifo, SymbolicLinks::Follow, "is a FIFO"},
      {directory, SymbolicLinks::Follow, "is a directory"},
      {link, SymbolicLinks::Refuse, "is a symbolic link"},
      {link_to_fifo, SymbolicLinks::Follow, "is a symbolic link to a FIFO"},
  };
  const int entries = EntriesOf(folder.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.string());
    std::string error;
    EXPECT_FALSE(write_file_atomically(c.target, "new", error, {.keep_previous = true, .links = c.links}));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(fs::symlink_status(previous_version_of(c.target))));
  }
  EXPECT_EQ(EntriesOf(folder.path()), entries);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "real");
}

TEST(AtomicFile, AFollowedLinkStaysAndTheFileItNamesIsReplaced) {
  TemporaryFolder folder;
  fs::create_directory(folder / "data");
  const fs::path real = folder / "data" / "games.pdn";
  WriteFile(real, "old");
  const fs::path link = folder / "games.pdn";
  fs::create_symlink(real, link);
  std::string error;
  ASSERT_TRUE(write_file_atomically(link, "new", error, {.keep_previous = true, .links = SymbolicLinks::Follow}))
      << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "new");
  EXPECT_EQ(ReadFile(previous_version_of(real)), "old");
  EXPECT_FALSE(fs::exists(fs::symlink_status(previous_version_of(link))));
}

// A child process starts a large save, says so through a pipe once part of
// it is written, and goes on writing until it is killed.
void KillDuringALargeSave(const fs::path& file) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    ::alarm(20);  // never outlive a broken test
    AtomicFile out(file, {.keep_previous = true});
    const std::string chunk(1 << 16, 'x');
    if (!out.Write(chunk) || ::write(ready[1], "w", 1) != 1) ::_exit(1);
    for (;;) {
      if (!out.Write(chunk)) ::_exit(1);
      ::usleep(1000);
    }
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
}

TEST(AtomicFile, TwoSavesKilledInARowLoseNeitherTheFileNorItsPreviousVersion) {
  TemporaryFolder folder;
  const fs::path file = folder / "games.pdn";
  std::string error;
  ASSERT_TRUE(write_file_atomically(file, "version 1", error, {.keep_previous = true}));
  ASSERT_TRUE(write_file_atomically(file, "version 2", error, {.keep_previous = true}));
  KillDuringALargeSave(file);
  KillDuringALargeSave(file);
  EXPECT_EQ(ReadFile(file), "version 2");
  EXPECT_EQ(ReadFile(previous_version_of(file)), "version 1");
  // The next save that ends goes through as ever.
  ASSERT_TRUE(write_file_atomically(file, "version 3", error, {.keep_previous = true}));
  EXPECT_EQ(ReadFile(file), "version 3");
  EXPECT_EQ(ReadFile(previous_version_of(file)), "version 2");
}

}  // namespace
}  // namespace velmora
