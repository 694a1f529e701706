/*
 * Reads games from PDN text, turns them into an RTF document and looks for the expected fragments
 * in it. The cases cover the header line, comments, nested and alternative variations, board
 * pictures and escaping. Pictures come from a callback that the caller supplies, so the tests can
 * count its calls and return a tiny PNG.
 */
#include "records/game_document.h"

#include <gtest/gtest.h>

#include "support/game_reading.h"

namespace velmora {
namespace {

using testing::GameReading;
using testing::ReadFile;

// The first bytes of a PNG picture of 8 x 8 pixels: enough for the document.
const std::string kTinyPng = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08", 24);

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(GameDocument, HasTheHeaderLineTheMovesAndTheComments) {
  GameReading reading;
  reading.Read("[Event \"Cup\"]\n[White \"Ivanov\"]\n[Black \"Пётр\"]\n[Date \"2023.05.??\"]\n[Result \"1-0\"]\n"
               "1. c3-d4 {good} f6-g5 (1... b6-a5 {quiet}; 1... f6-e5 (1... h6-g5)) 2. b2-c3 *\n");
  reading.record.header.date = "2023.05.00";
  reading.record.header.note = "a note";
  const std::string rtf = game_document_rtf(reading.record);
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_TRUE(Has(rtf, "\\fs28\\b\\cf1  Ivanov - \\u1055?\\u1105?\\u1090?\\u1088? Cup 2023.05.??  1-0\\par"));
  EXPECT_TRUE(Has(rtf, "1.c3-d4 good f6-g5 "));
  // A variation in brackets, a comment in it in blue, a deeper level on a new line.
  EXPECT_TRUE(Has(rtf, "[1... b6-a5 \\cf2 quiet\\cf1 ; 1... f6-e5 \\line (1... h6-g5)] ")) << rtf;
  EXPECT_TRUE(Has(rtf, "2.b2-c3 "));
  EXPECT_TRUE(Has(rtf, "(a note)\\par\r\n\\par\r\n}"));
  EXPECT_FALSE(Has(rtf, "\\pict"));  // no pictures without a picture source
}

TEST(GameDocument, AlternativeVariationsGoOnNewLinesInOneBracket) {
  GameReading reading;
  reading.Read("[Event \"x\"]\n1. c3-d4 (1. c3-b4) (1. e3-f4) f6-g5 *\n");
  const std::string rtf = game_document_rtf(reading.record);
  EXPECT_TRUE(Has(rtf, "[1. c3-b4; \\line  1. e3-f4] ")) << rtf;
}

TEST(GameDocument, PicturesComeFromTheBoardPictureSource) {
  GameReading reading;
  reading.Read("[FEN \"W:W22:B9\"]\n1. c3-d4 b6-a5 *\n");
  // Marks the second half-move, b6-a5.
  reading.record.header.diagram_marks[2] = 1;
  int pictures = 0;
  const BoardPicture picture = [&](const BoardSquares&, int) {
    ++pictures;
    return kTinyPng;
  };
  const std::string rtf = game_document_rtf(reading.record, picture);
  EXPECT_EQ(pictures, 2);  // the set-up start and the marked half-move
  // The size in pixels is read from the PNG and scaled by 15 twips a pixel, 8 * 15 = 120; the
  // picture's bytes follow as hex digits.
  EXPECT_TRUE(Has(rtf, "{\\pict\\pngblip\\picw8\\pich8\\picwgoal120\\pichgoal120\r\n89504e47"));
}

TEST(GameDocument, IsSavedUnderTheDocName) {
  GameReading reading;
  reading.Read("[Event \"x\"]\n1. c3-d4 *\n");
  std::string error;
  // The given name keeps its stem but gets the .doc extension, while the content is still RTF.
  ASSERT_TRUE(write_game_document(reading.folder / "game.vgm", reading.record, {}, error)) << error;
  EXPECT_EQ(ReadFile(reading.folder / "game.doc").rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(rtf_escaped("a{b}\\c\n"), "a\\{b\\}\\\\c\\line ");
  // RTF takes signed 16-bit units, so a character beyond 16 bits is written as a surrogate pair:
  // 0xD83D is 55357 - 65536 = -10179.
  EXPECT_EQ(rtf_escaped("😀"), "\\u-10179?\\u-8704?");
}

}  // namespace
}  // namespace velmora
