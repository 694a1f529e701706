#include "shell/window_layout.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temporary_folder.h"

namespace velmora {
namespace {

using testing::ReadFile;
using testing::TemporaryFolder;

void WriteLayoutFile(const std::filesystem::path& folder, const std::string& text) {
  std::ofstream(folder / kWindowLayoutFileName) << text;
}

TEST(WindowLayoutFile, WrittenLayoutReadsBackAndKeepsOtherLines) {
  TemporaryFolder folder;
  WriteLayoutFile(folder.path(), "; kept by hand\n[Window]\nGeometry=old\n[Other]\nKey=1\n");
  ASSERT_TRUE(write_window_layout(folder.path(), {"AdnQywAD+/8=", "AAAA/wAAAAD9"}).ok);
  const std::optional<WindowLayout> read = read_window_layout(folder.path());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->geometry, "AdnQywAD+/8=");
  EXPECT_EQ(read->state, "AAAA/wAAAAD9");
  const std::string text = ReadFile(folder.path() / kWindowLayoutFileName);
  EXPECT_NE(text.find("; kept by hand"), std::string::npos);
  EXPECT_NE(text.find("Key=1"), std::string::npos);
}

// A damaged or foreign file gives the first start's layout (or drops the
// panels' part), never something the window system would choke on.
TEST(WindowLayoutFile, AMissingOrDamagedFileGivesNoLayout) {
  struct Case {
    const char* text;  // nullptr: no file
    bool layout;
    const char* state;
  };
  const Case cases[] = {
      {nullptr, false, ""},
      {"", false, ""},
      {"[Window]\nState=AAAA\n", false, ""},
      {"[Window]\nGeometry=<script>\nState=AAAA\n", false, ""},
      {"[Window]\nGeometry=AAAA\nState=not base64!\n", true, ""},
      {"[window]\ngeometry=AAAA\nstate=BBBB\n", true, "BBBB"},
  };
  for (const Case& c : cases) {
    TemporaryFolder folder;
    if (c.text != nullptr) WriteLayoutFile(folder.path(), c.text);
    const std::optional<WindowLayout> read = read_window_layout(folder.path());
    EXPECT_EQ(read.has_value(), c.layout) << (c.text ? c.text : "no file");
    if (!read) continue;
    EXPECT_EQ(read->state, c.state) << c.text;
  }
  // What is not base64 is not written either.
  TemporaryFolder folder;
  EXPECT_FALSE(write_window_layout(folder.path(), {"AAAA\n[Window]", ""}).ok);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / kWindowLayoutFileName));
}

}  // namespace
}  // namespace velmora
