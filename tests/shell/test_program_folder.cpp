#include "shell/program_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temporary_folder.h"

namespace velmora {
namespace {

TEST(ProgramFolder, TheEnvironmentOverridesTheExecutablesFolder) {
  struct Case {
    const char* home;
    const char* executable;
    const char* folder;
  };
  const Case cases[] = {
      {nullptr, "/opt/velmora/velmora", "/opt/velmora"},
      {"", "/opt/velmora/velmora", "/opt/velmora"},
      {"/home/ana/draughts", "/opt/velmora/velmora", "/home/ana/draughts"},
      {nullptr, "", ""},  // unknown: the current folder
  };
  for (const Case& c : cases)
    EXPECT_EQ(program_folder_from(c.home, c.executable), std::filesystem::path(c.folder)) << c.executable;
  EXPECT_FALSE(program_folder().empty());
}

namespace fs = std::filesystem;

// A folder holding an executable, as a build tree, an install prefix or a
// copy unpacked somewhere would hold it.
struct ExecutableFolders {
  testing::TemporaryFolder root;
  fs::path build_tree = root / "build";
  fs::path bin = root / "usr" / "bin";
  fs::path unpacked = root / "unpacked";
  fs::path data_home = root / "data";

  ExecutableFolders() {
    for (const fs::path& folder : {build_tree, bin, unpacked}) fs::create_directories(folder);
    std::ofstream(build_tree / kBuildTreeMarker) << "# CMake cache\n";
  }

  ProgramFolderSources SourcesFor(const fs::path& folder, bool writable) const {
    ProgramFolderSources sources;
    sources.executable = folder / "velmora";
    sources.install_bindir = bin;
    sources.writable = [writable](const fs::path&) { return writable; };
    sources.xdg_data_home = data_home.c_str();
    return sources;
  }
};

TEST(ProgramFolder, AnInstalledCopyIsOneInTheBinFolderOrInAFolderItCannotWrite) {
  const ExecutableFolders folders;
  struct Case {
    fs::path folder;
    bool writable;
    bool installed;
  };
  const Case cases[] = {
      {folders.build_tree, true, false},
      {folders.build_tree, false, false},  // the build tree wins over permissions
      {folders.bin, true, true},           // root may write /usr/bin: the place decides
      {folders.unpacked, false, true},
      {folders.unpacked, true, false},
      {fs::path(), false, false},          // the executable is unknown
  };
  for (const Case& c : cases)
    EXPECT_EQ(is_installed_copy(folders.SourcesFor(c.folder, c.writable)), c.installed)
        << c.folder << " writable " << c.writable;
}

TEST(ProgramFolder, AReadOnlyCopyLivesInTheUsersDataFolderMadeAtItsFirstStart) {
  const ExecutableFolders folders;
  // The real permission as well, for a test run by a user other than root.
  fs::permissions(folders.unpacked, fs::perms::owner_read | fs::perms::owner_exec);
  ProgramFolderSources sources = folders.SourcesFor(folders.unpacked, false);
  const fs::path expected = folders.data_home / "velmora";
  ASSERT_FALSE(fs::exists(expected));
  EXPECT_EQ(program_folder_from(sources), expected);
  EXPECT_TRUE(fs::is_directory(expected));
  EXPECT_EQ(program_folder_from(sources), expected);  // a second start finds it

  const std::string chosen = (folders.root / "chosen").string();
  sources.velmora_home = chosen.c_str();
  EXPECT_EQ(program_folder_from(sources), fs::path(chosen));

  EXPECT_EQ(program_folder_from(folders.SourcesFor(folders.build_tree, true)), folders.build_tree);
}

TEST(ProgramFolder, TheUsersDataFolderFollowsTheXdgRules) {
  struct Case {
    const char* xdg_data_home;
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {"/srv/ana/data", "/home/ana", "/srv/ana/data/velmora"},
      {nullptr, "/home/ana", "/home/ana/.local/share/velmora"},
      {"", "/home/ana", "/home/ana/.local/share/velmora"},
      {"relative/data", "/home/ana", "/home/ana/.local/share/velmora"},  // only absolute paths count
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    ProgramFolderSources sources;
    sources.xdg_data_home = c.xdg_data_home;
    sources.home = c.home;
    EXPECT_EQ(user_data_folder(sources), fs::path(c.folder)) << (c.xdg_data_home ? c.xdg_data_home : "(unset)");
  }
}

}  // namespace
}  // namespace velmora
