// velmora-cli position: saving a position in every form, and reading a
// ".vpo" file back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/cli_runner.h"
#include "support/temporary_folder.h"

namespace {

using velmora::testing::ReadFile;
using velmora::testing::RunCli;
using velmora::testing::TemporaryFolder;
using velmora::testing::WriteFile;
using Output = velmora::testing::CliOutput;

// Goes from the highest byte down, shifting the earlier ones up: 8A 02 00 00 gives 0x028A, which
// is 650. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the
// others. The caller makes sure that four bytes exist from the given offset.
std::uint32_t LittleEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

TEST(CliPosition, AVpoFileSavedWithBlackToMoveShowsBlackToMove) {
  TemporaryFolder folder;
  const std::string file = (folder / "p.vpo").string();
  const Output saved = RunCli("position save --fen B:W21,K29:B9,10 --form vpo " + file + " --home " +
                              folder.path().string());
  ASSERT_EQ(saved.exit_code, 0) << saved.text;
  // A saved position has a fixed size of 46 bytes, which is why the 20-byte file in the next test
  // is refused.
  EXPECT_EQ(ReadFile(file).size(), 46u);
  const Output shown = RunCli("position show " + file);
  EXPECT_EQ(shown.exit_code, 0) << shown.text;
  // The text is rebuilt from the stored board, so it differs from the input in form: the king
  // comes before the man, and a full stop ends it.
  EXPECT_EQ(shown.text, "FEN: B:WK29,21:B9,10.\nSide to move: Black\n");
}

TEST(CliPosition, ShowRefusesAShortFile) {
  TemporaryFolder folder;
  WriteFile(folder / "short.vpo", std::string(20, '\0'));
  const Output shown = RunCli("position show " + (folder / "short.vpo").string());
  EXPECT_EQ(shown.exit_code, 1);
  EXPECT_EQ(shown.text, "Incorrect file structure!\n");
}

TEST(CliPosition, TheTextFormListsThePieces) {
  TemporaryFolder folder;
  // The path has no extension; the tool adds ".txt" for this form, and the file is read back under
  // that name.
  const Output saved = RunCli("position save --fen W:WK29:BK1,K2 --form txt " + (folder / "p").string() +
                              " --home " + folder.path().string());
  ASSERT_EQ(saved.exit_code, 0) << saved.text;
  // The noun follows the count, one "king" but two "kings", and the squares are named in chess
  // notation: 29 is a1, 1 is b8 and 2 is d8.
  EXPECT_EQ(ReadFile(folder / "p.txt"), "White king : a1 (1)\nBlack kings : b8 d8 (2)\n");
}

TEST(CliPosition, PicturesOfTheBuiltInStylesHaveTheirSizesAndResolutions) {
  TemporaryFolder folder;
  struct Case {
    const char* form;
    const char* file;
    std::uint32_t width;
    std::uint32_t pixels_per_metre;  // BMP only
  };
  // 11810 pixels per metre is 300 dpi, since 300 / 0.0254 is about 11811. A zero marks the PNG
  // case, which takes the other branch below.
  const Case cases[] = {{"bmp78", "a.bmp", 650, 11810},
                        {"bmp54", "b.bmp", 450, 11810},
                        {"bmp54gray", "c.bmp", 450, 11810},
                        {"png", "d.png", 220, 0}};
  for (const Case& c : cases) {
    const std::string out = (folder / c.file).string();
    const Output saved = RunCli("position save --form " + std::string(c.form) + " --home " +
                                folder.path().string() + " " + out);
    ASSERT_EQ(saved.exit_code, 0) << c.form << ": " << saved.text;
    const std::string bytes = ReadFile(out);
    // A BMP file header of 14 bytes and an info header of 40 make 54, so the fixed offsets read
    // below are inside the file.
    ASSERT_GT(bytes.size(), 54u) << c.form;
    if (c.pixels_per_metre == 0) {
      EXPECT_EQ(bytes.substr(1, 3), "PNG") << c.form;
      // Byte 19 is the lowest of the four width bytes in a PNG header. It is enough here because
      // 220 fits in one byte.
      EXPECT_EQ(static_cast<unsigned char>(bytes[19]), c.width) << c.form;  // big-endian width
      continue;
    }
    EXPECT_EQ(bytes.substr(0, 2), "BM") << c.form;
    // In the BMP header the width stands at offset 18, and the horizontal and vertical resolutions
    // at 38 and 42.
    EXPECT_EQ(LittleEndian32(bytes, 18), c.width) << c.form;
    EXPECT_EQ(LittleEndian32(bytes, 38), c.pixels_per_metre) << c.form;
    EXPECT_EQ(LittleEndian32(bytes, 42), c.pixels_per_metre) << c.form;
  }
}

// One numbering runs over both files: the single bmp.ini entry is 1 and the png.ini entry is 2, so
// 3 is past the end and the message names the valid range.
TEST(CliPosition, IniStylesAreNumberedBmpEntriesFirst) {
  TemporaryFolder folder;
  WriteFile(folder / "bmp.ini", "[bmp]\nname=Plain\n");
  WriteFile(folder / "png.ini", "[png]\nname=Web\nframe2_width=4\n");
  const std::string home = " --home " + folder.path().string();

  const Output bmp = RunCli("position save --form ini:1" + home + " " + (folder / "one.bmp").string());
  ASSERT_EQ(bmp.exit_code, 0) << bmp.text;
  const std::string bytes = ReadFile(folder / "one.bmp");
  // The last field read starts at offset 42 and takes four bytes, so the file needs at least 46.
  ASSERT_GT(bytes.size(), 46u);
  // 72 dpi; the entry's pictures are missing, so only the frames remain.
  EXPECT_EQ(LittleEndian32(bytes, 38), 2834u);
  EXPECT_EQ(LittleEndian32(bytes, 42), 2834u);
  EXPECT_EQ(LittleEndian32(bytes, 18), 18u);
  // Missing piece pictures are reported but do not stop the save, which is why the exit code above
  // is still 0.
  EXPECT_NE(bmp.text.find(" Read BMP.INI error. Tag blackking in section Plain"), std::string::npos) << bmp.text;

  const Output png = RunCli("position save --form ini:2" + home + " " + (folder / "two.png").string());
  ASSERT_EQ(png.exit_code, 0) << png.text;
  EXPECT_EQ(ReadFile(folder / "two.png").substr(1, 3), "PNG");

  const Output missing = RunCli("position save --form ini:3" + home + " " + (folder / "three.png").string());
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.text.find("ini:N (N from 1 to 2"), std::string::npos) << missing.text;
}

TEST(CliPosition, RefusesBadUse) {
  // The cases lack a subcommand, a form or a file, name an unknown form, or use square 33 on a
  // board of 32.
  const char* cases[] = {"position", "position save x.vpo", "position save --form gif x.gif",
                         "position save --form vpo --fen W:W33 x.vpo", "position show"};
  for (const char* arguments : cases) EXPECT_EQ(RunCli(arguments).exit_code, 2) << arguments;
}

}  // namespace
