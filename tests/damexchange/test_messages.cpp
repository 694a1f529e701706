// The DamExchange messages: exact bytes written, strict reading, and the
// time field's rounding.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "damexchange/messages.h"

namespace velmora::dxp {
namespace {

const std::string kName = "Velmora Version 6.55.0.14       ";  // 32 characters

TEST(DxpMessages, ProgramsOwnRequestIsFortyThreeFixedCharacters) {
  GameRequest request;
  request.name = std::string(kProgramName);
  request.follower_colour = Colour::Black;
  EXPECT_EQ(encode(request), "R01" + kName + "Z010000A");
  request.follower_colour = Colour::White;
  EXPECT_EQ(encode(request), "R01" + kName + "W010000A");
  EXPECT_EQ(padded_name(std::string(40, 'x')), std::string(32, 'x'));
}

TEST(DxpMessages, MovesCarryTimeSquaresAndCapturesInFixedWidths) {
  EXPECT_EQ(encode(MoveMessage{seconds_for_move(1200), 22, 17, {}}), "M00022217" "00");
  EXPECT_EQ(encode(MoveMessage{3, 9, 27, {13, 22}}), "M0003" "09" "27" "02" "13" "22");
  EXPECT_EQ(encode(GameAccept{std::string(kProgramName), '0'}), "A" + kName + "0");
  EXPECT_EQ(encode(GameEnd{EndReason::Draw, true}), "E21");
  EXPECT_EQ(encode(BackRequest{12, Colour::Black}), "B012Z");
  EXPECT_EQ(encode(BackAccept{kBackNotSupported}), "K1");
  EXPECT_EQ(encode(ChatMessage{"hello <b>"}), "Chello <b>");
}

TEST(DxpMessages, TimeIsHalfASecondUpRoundedToEven) {
  const std::pair<std::int64_t, int> cases[] = {{0, 0},    {499, 1},  {500, 1},   {1000, 2},     {1200, 2},
                                                {2000, 2}, {3000, 4}, {-50, 0},  {99'999'999, 9999}};
  for (const auto& [ms, seconds] : cases) EXPECT_EQ(seconds_for_move(ms), seconds) << ms << " ms";
}

TEST(DxpMessages, EveryMessageReadsBackAsWritten) {
  GameRequest setup;
  setup.name = "Peer";
  setup.follower_colour = Colour::White;
  setup.minutes = 5;
  setup.moves = 40;
  setup.setup = true;
  setup.setup_side_to_move = Colour::Black;
  setup.setup_squares = std::string(12, 'z') + std::string(8, 'e') + std::string(11, 'w') + "W";
  const DecodeResult request = decode_message(encode(setup));
  ASSERT_TRUE(request.ok) << request.error;
  const auto& read = std::get<GameRequest>(request.message);
  EXPECT_EQ(read.name, "Peer");
  EXPECT_EQ(read.follower_colour, Colour::White);
  EXPECT_EQ(read.minutes, 5);
  EXPECT_EQ(read.moves, 40);
  EXPECT_TRUE(read.setup);
  EXPECT_EQ(read.setup_side_to_move, Colour::Black);
  EXPECT_EQ(read.setup_squares, setup.setup_squares);

  const DecodeResult move = decode_message("M0003092702" "1322");
  ASSERT_TRUE(move.ok) << move.error;
  const auto& m = std::get<MoveMessage>(move.message);
  EXPECT_EQ(m.from, 9);
  EXPECT_EQ(m.to, 27);
  EXPECT_EQ(m.captured, (std::vector<int>{13, 22}));

  const DecodeResult end = decode_message("E31");
  ASSERT_TRUE(end.ok);
  EXPECT_EQ(std::get<GameEnd>(end.message).reason, EndReason::SenderWins);
  EXPECT_TRUE(std::get<GameEnd>(end.message).no_next_game);
  EXPECT_EQ(std::get<GameAccept>(decode_message("A" + kName + "1").message).code, '1');
  EXPECT_EQ(std::get<GameAccept>(decode_message("A" + kName + "1").message).name, "Velmora Version 6.55.0.14");
  EXPECT_EQ(std::get<BackRequest>(decode_message("B007W").message).move_number, 7);
  EXPECT_EQ(std::get<ChatMessage>(decode_message("C").message).text, "");
  EXPECT_TRUE(std::holds_alternative<UnknownMessage>(decode_message("Xanything").message));
  // The published lower-case request letter and colour are read too.
  EXPECT_TRUE(decode_message("r01" + kName + "w010000A").ok);
}

TEST(DxpMessages, MalformedMessagesAreErrorsNotCrashes) {
  const std::string malformed[] = {
      "",
      "M0002221",                      // too short
      "M00022217001",                  // a stray character after the fields
      "M00x22217" "00",                // time not a number
      "M0002aa17" "00",                // square not a number
      "M00023317" "00",                // square 33
      "M00020017" "00",                // square 0
      "M00022217" "01",                // one capture announced, none given
      "M00022217" "00" "13",           // a capture given, none announced
      "M00022217" "01" "40",           // captured square outside the board
      "M00022217" "99",                // a count far beyond the length
      "R01short",                      // request of wrong length
      "R01" + kName + "X010000A",      // colour neither W nor Z
      "R01" + kName + "W0a0000A",      // minutes not a number
      "R01" + kName + "W010000C",      // start neither A nor B
      "R01" + kName + "W010000B",      // B without its position
      "R01" + kName + "W010000BW" + std::string(32, 'q'),  // letters outside the alphabet
      "A" + kName,                     // answer without its code
      "E4" "0",                        // reason outside 0..3
      "E02",                           // stop code outside 0..1
      "E2",                            // too short
      "B01W",                          // back request too short
      "B0x1W",                         // move number not a number
      "K",                             // back answer without its code
  };
  for (const std::string& text : malformed) {
    const DecodeResult result = decode_message(text);
    EXPECT_FALSE(result.ok) << '"' << text << '"';
    EXPECT_FALSE(result.error.empty()) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace velmora::dxp
