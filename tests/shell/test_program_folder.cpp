/*
 * Checks the choice of the program's folder: a non-empty environment value wins, otherwise the
 * executable's directory is taken. Null and an empty string both count as unset, and the value is
 * passed in, leaving the real environment alone.
 */
#include "shell/program_folder.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace velmora
