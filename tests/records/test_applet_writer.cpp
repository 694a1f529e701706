/*
 * Reads short games from PDN text and checks the applet text made from them: a line of names, a
 * line with the start position and a line of moves. The position line is a leading 1 followed by
 * 32 digits in square order, 1 for a white man and 2 for a black one.
 */
#include "records/applet_writer.h"

#include <gtest/gtest.h>

#include "support/game_reading.h"

namespace velmora {
namespace {

using testing::GameReading;

TEST(AppletWriter, WritesNamesStartAndMovesWithTheirCaptures) {
  GameReading reading;
  reading.Read("[Event \"Cup\"]\n[Site \"Riga\"]\n[White \"Ann\"]\n[Black \"Bob\"]\n[Result \"1-0\"]\n"
               "1. c3-d4 f6-e5 2. d4:f6 g7:e5 *\n");
  // A half-move is start, end, a two-digit promotion mark, a two-digit capture count and the
  // captured squares: d4:f6 over e5 becomes d4f6, 00, 01, e5.
  EXPECT_EQ(applet_text(reading.record, *reading.tables),
            std::string("Ann - Bob, Cup, Riga,Ann - Bob, Cup, Riga, 1-0\r\n") +
            "1" + std::string(12, '2') + std::string(8, '0') + std::string(12, '1') + "\r\n"
                "c3d40000f6e50000d4f60001e5g7e50001f6\r\n");
  EXPECT_EQ(applet_file_name("games/last.vgm"), "games/last.app");
}

TEST(AppletWriter, MarksAPromotionAndStartsFromASetUpPosition) {
  GameReading reading;
  reading.Read("[FEN \"W:W5:B28\"]\n1. a7-b8 *\n");
  const std::string text = applet_text(reading.record, *reading.tables);
  const std::string start = "1" + std::string(4, '0') + "1" + std::string(22, '0') + "2" + std::string(4, '0');
  EXPECT_NE(text.find("\r\n" + start + "\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\na7b80100\r\n"), std::string::npos) << text;
}

TEST(AppletWriter, TellsAmbiguousCapturesApartByTheirCapturedPieces) {
  GameReading reading;
  // The king can also reach a3 through g5 and e7, taking f6 instead of g7, so only the captured
  // squares tell the two apart.
  reading.Read("[FEN \"W:WK30:B23,17,11,8\"]\n1. c1:h6:f8:a3 *\n");
  const std::string text = applet_text(reading.record, *reading.tables);
  EXPECT_NE(text.find("c1a30003e3g7b4"), std::string::npos) << text;
}

}  // namespace
}  // namespace velmora
