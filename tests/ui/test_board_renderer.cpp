// The board pictures: the built-in styles, the user's styles of "bmp.ini"
// and "png.ini", and the resolution written into BMP files.
#include "pictures/board_renderer.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pictures/position_saving.h"
#include "records/notation.h"
#include "support/temporary_folder.h"

namespace velmora::pictures {
namespace {

using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

// Builds the number from the highest byte down: 22 2E 00 00 (hex) gives 0, 0, 46, then 46 * 256 +
// 34 = 11810. The cast to unsigned char matters where char is signed, as a byte from 0x80 up would
// otherwise set all the higher bits. Four bytes must exist from `at` on.
std::uint32_t LittleEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

int Sq(const char* name) { return square_from_text(name); }

// Returns void because the ASSERT macros need that; a failed save ends this helper, not the
// calling test. The file's extension picks the image format.
void WriteSquareImage(const std::filesystem::path& file, QColor colour) {
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
}

// Square pictures of 10 pixels, one colour each.
void WriteSquareImages(const TemporaryFolder& folder) {
  // The colour identifies the file: one pixel of the drawn board tells which picture was used
  // there.
  WriteSquareImage(folder / "bk.png", Qt::red);
  WriteSquareImage(folder / "b.png", Qt::green);
  WriteSquareImage(folder / "sq.png", Qt::blue);
  WriteSquareImage(folder / "w.png", Qt::yellow);
  WriteSquareImage(folder / "wk.png", Qt::cyan);
  WriteSquareImage(folder / "light.png", Qt::magenta);
}

// Has no section header, so it belongs to whatever section the text before it opened. The key
// `whitesquare` is left out; the PNG test adds it itself.
constexpr const char* kImageKeys = "blackking=bk.png\nblack=b.png\nsquare=sq.png\nwhite=w.png\nwhiteking=wk.png\n";

// Opposite corners, with a different piece in each, so a board drawn mirrored or upside down would
// fail the pixel checks.
Position WhiteManOnA1BlackKingOnH8() {
  Position position = Position::Empty();
  position[Sq("a1")] = kWhiteMan;
  position[Sq("h8")] = kBlackKing;
  return position;
}

TEST(BoardRenderer, BuiltInStylesHaveTheirSizesAndColourDepths) {
  struct Case {
    int style;
    int width;
    int height;
    QImage::Format format;
  };
  const Case cases[] = {{0, 220, 218, QImage::Format_RGB555}, {1, 220, 218, QImage::Format_Indexed8},
                        {2, 650, 650, QImage::Format_Mono},   {3, 450, 450, QImage::Format_Mono},
                        {4, 450, 450, QImage::Format_Indexed8}};
  for (const Case& c : cases) {
    const QImage picture = render_board(Position::Initial(), c.style, LoadedPictureStyles{});
    EXPECT_EQ(picture.width(), c.width) << c.style;
    EXPECT_EQ(picture.height(), c.height) << c.style;
    EXPECT_EQ(picture.format(), c.format) << c.style;
  }
  // Style 2: black background, white field inset by 8 pixels.
  const QImage diagram = render_board(Position::Empty(), 2, LoadedPictureStyles{});
  EXPECT_EQ(diagram.pixelColor(7, 7), QColor(Qt::black));
  EXPECT_EQ(diagram.pixelColor(8, 8), QColor(Qt::white));
  // The built-in styles end at 4. Number 5 is the first style of "bmp.ini" and -1 the first of
  // "png.ini", so with nothing loaded both give a null image.
  EXPECT_TRUE(render_board(Position::Initial(), 5, LoadedPictureStyles{}).isNull());
  EXPECT_TRUE(render_board(Position::Initial(), -1, LoadedPictureStyles{}).isNull());
}

TEST(BoardRenderer, ABmpIniStyleDrawsThreeFramesAndTheSquarePictures) {
  TemporaryFolder folder;
  WriteSquareImages(folder);
  // Widths 1, 2 and 3 and a colour channel for each frame make every border pixel tell its frame.
  // Frame 3 is the outermost.
  WriteFile(folder / "bmp.ini", std::string("[bmp]\nname=Framed\nframe3_width=1\nframe2_width=2\nframe1_width=3\n"
                                            "frame3_color_rgb=(10,0,0)\nframe2_color_rgb=(0,20,0)\n"
                                            "frame1_color_rgb=(0,0,30)\n") + kImageKeys);
  RecordingProtocol protocol;
  const LoadedPictureStyles styles = load_picture_styles(folder.path(), protocol);
  ASSERT_EQ(styles.styles.bmp.size(), 1u);
  // No key states a size; the squares take the 10 pixels of their pictures.
  EXPECT_EQ(styles.styles.bmp[0].square_size, 10);
  // A missing `whitesquare` is no error for a BMP style, unlike for a PNG style.
  EXPECT_TRUE(protocol.lines().empty());

  const QImage picture = render_board(WhiteManOnA1BlackKingOnH8(), 5, styles);
  ASSERT_EQ(picture.width(), 2 * 6 + 80);
  // From the edge inwards frame 3 covers pixel 0, frame 2 pixels 1 and 2, frame 1 pixels 3 to 5,
  // and the board starts at 6. A square's corner is then at 6 + 10 * column and 6 + 10 * row,
  // counted from a8: h8 is at (76, 6) and a1 at (6, 76).
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(10, 0, 0));
  EXPECT_EQ(picture.pixelColor(1, 1), QColor(0, 20, 0));
  EXPECT_EQ(picture.pixelColor(3, 3), QColor(0, 0, 30));
  EXPECT_EQ(picture.pixelColor(6, 6), QColor(Qt::white));       // a8, light
  EXPECT_EQ(picture.pixelColor(16, 6), QColor(Qt::blue));       // b8, empty dark square
  EXPECT_EQ(picture.pixelColor(76, 6), QColor(Qt::red));        // h8, black king
  EXPECT_EQ(picture.pixelColor(6, 76), QColor(Qt::yellow));     // a1, white man
  // The last pixel of a picture 92 wide, so the outer frame closes on the far side too.
  EXPECT_EQ(picture.pixelColor(91, 91), QColor(10, 0, 0));
}

TEST(BoardRenderer, APngIniStyleDrawsTwoFramesAndTheLightSquares) {
  TemporaryFolder folder;
  WriteSquareImages(folder);
  WriteFile(folder / "png.ini", std::string("[png]\nname=Web\nframe2_width=2\nframe2_color_rgb=(1,2,3)\n"
                                            "frame1_width=1\nframe1_color_rgb=(4,5,6)\nwhitesquare=light.png\n") +
                                    kImageKeys);
  RecordingProtocol protocol;
  const LoadedPictureStyles styles = load_picture_styles(folder.path(), protocol);
  const QImage picture = render_board(WhiteManOnA1BlackKingOnH8(), -1, styles);
  // Frames of 2 and 1 pixels make 3 on each side, so the board starts at (3, 3) and the picture is
  // 86 wide.
  ASSERT_EQ(picture.width(), 2 * 3 + 80);
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(1, 2, 3));
  EXPECT_EQ(picture.pixelColor(2, 2), QColor(4, 5, 6));
  EXPECT_EQ(picture.pixelColor(3, 3), QColor(Qt::magenta));  // a8
  EXPECT_EQ(picture.pixelColor(13, 3), QColor(Qt::blue));    // b8
  EXPECT_EQ(picture.pixelColor(3, 73), QColor(Qt::yellow));  // a1
}

TEST(BoardRenderer, MissingPicturesAreLoggedAndDrawnAsNothing) {
  TemporaryFolder folder;
  WriteSquareImage(folder / "bk.png", Qt::red);
  WriteFile(folder / "png.ini", "[png]\nname=Sparse\nblackking=bk.png\nblack=nowhere.png\n");
  RecordingProtocol protocol;
  const LoadedPictureStyles styles = load_picture_styles(folder.path(), protocol);
  const std::vector<std::string> lines = protocol.lines();
  // Six keys less the good `blackking` leave five: `black` names a file that does not exist, and
  // four keys are absent. Each costs one line, and loading goes on.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], " Read PNG.INI error. Tag  black  in section Sparse");
  EXPECT_EQ(lines[4], " Read PNG.INI error. Tag whitesquare in section Sparse");
  const QImage picture = render_board(WhiteManOnA1BlackKingOnH8(), -1, styles);
  // No frame widths are given, so there is no border, and the one picture that loaded sets the
  // square size: 8 * 10.
  ASSERT_EQ(picture.width(), 80);
  EXPECT_EQ(picture.pixelColor(70, 0), QColor(Qt::red));  // h8
  EXPECT_EQ(picture.pixelColor(0, 70), QColor(Qt::black));  // a1: no picture, the frame's colour shows
}

TEST(BoardPictureFiles, BmpFilesCarryTheStylesResolution) {
  TemporaryFolder folder;
  WriteFile(folder / "bmp.ini", "[bmp]\nname=Plain\n[bmp1]\nname=Print\nresolution=600\n");
  struct Case {
    int style;
    const char* file;
    std::uint32_t pixels_per_metre;
  };
  // The sections of "bmp.ini" become styles 5 and 6 in their order. A resolution of 600 is stored
  // as 23620, twice the value of styles 2 and 4, while a style that names none gets 2834.
  const Case cases[] = {{2, "two.bmp", 11810}, {4, "four.bmp", 11810}, {5, "plain.bmp", 2834}, {6, "print.bmp", 23620}};
  for (const Case& c : cases) {
    std::string error;
    ASSERT_TRUE(save_board_picture(Position::Initial(), c.style, folder / c.file, folder.path(), error)) << error;
    const std::string bytes = ReadFile(folder / c.file);
    // The fields read below end at byte 45. In a BMP file the horizontal resolution stands at
    // offset 38 and the vertical one at 42.
    ASSERT_GT(bytes.size(), 46u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(LittleEndian32(bytes, 38), c.pixels_per_metre) << c.style;
    EXPECT_EQ(LittleEndian32(bytes, 42), c.pixels_per_metre) << c.style;
  }
  std::string error;
  ASSERT_TRUE(save_board_picture(Position::Initial(), 0, folder / "colour.png", folder.path(), error)) << error;
  // A PNG file opens with a non-ASCII byte, so its readable letters start at index 1.
  EXPECT_EQ(ReadFile(folder / "colour.png").substr(1, 3), "PNG");
  // Two loaded styles end at 6, so 7 names none. The call further down fails for another reason:
  // the folder "no" does not exist and is not created.
  EXPECT_FALSE(save_board_picture(Position::Initial(), 7, folder / "none.png", folder.path(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(save_board_picture(Position::Initial(), 2, folder / "no" / "such.bmp", folder.path(), error));
}

TEST(BoardPictureFiles, TheCoresWriterReadsTheStylesOnce) {
  TemporaryFolder folder;
  testing::WriteFile(folder / "bmp.ini", "[bmp]\nname=Plain\n");
  RecordingProtocol protocol;
  const BoardPictureWriter write = board_picture_writer(folder.path(), protocol);
  // The file goes after the writer is made but before it is used, so style 5 can only come from
  // what was read at the start.
  std::filesystem::remove(folder / "bmp.ini");
  std::string error;
  ASSERT_TRUE(write(Position::Initial(), 5, folder / "find.bmp", error)) << error;
  EXPECT_EQ(LittleEndian32(ReadFile(folder / "find.bmp"), 38), 2834u);
  // The same writer follows the extension, here giving PNG where the call before gave BMP.
  ASSERT_TRUE(write(Position::Initial(), 3, folder / "find.png", error)) << error;
  EXPECT_EQ(ReadFile(folder / "find.png").substr(1, 3), "PNG");
  EXPECT_TRUE(protocol.Contains(" Read BMP.INI error. Tag blackking in section Plain"));
}

TEST(BoardPictureFiles, TheWordExportGetsPngBytes) {
  const std::string png = document_board_picture()(Position::Initial().Squares(), kWhite);
  // Eight bytes is the length of the PNG signature alone, so there must be data behind it.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

}  // namespace
}  // namespace velmora::pictures
