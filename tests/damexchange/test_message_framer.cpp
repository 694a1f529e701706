// Framing: either terminator on either side, messages split across reads,
// and a refused overlong message that leaves the stream usable.
#include <gtest/gtest.h>

#include <string>

#include "damexchange/message_framer.h"

namespace velmora::dxp {
namespace {

using Messages = std::vector<std::string>;

TEST(DxpFraming, BothTerminatorsAndTheirCarriageReturnsEndAMessage) {
  MessageFramer framer;
  const std::string stream = std::string("M00012217" "00") + '\0' + "Chi\r\n" + "E20\r" + '\0' + "\r\nK1" + '\0' + "\n\n";
  EXPECT_EQ(framer.Feed(stream).messages, (Messages{"M0001221700", "Chi", "E20", "K1"}));
}

TEST(DxpFraming, AMessageSplitAcrossReadsIsJoined) {
  MessageFramer framer;
  EXPECT_TRUE(framer.Feed("M0001").messages.empty());
  EXPECT_TRUE(framer.Feed("2217").messages.empty());
  EXPECT_EQ(framer.Feed(std::string("00") + '\0' + "C").messages, (Messages{"M0001221700"}));
  EXPECT_EQ(framer.Feed("x\n").messages, (Messages{"Cx"}));
}

TEST(DxpFraming, AnOverlongMessageIsRefusedAndTheNextOneRead) {
  MessageFramer framer;
  const FramedInput first = framer.Feed(std::string(kMostMessageBytes + 10, 'C'));
  EXPECT_TRUE(first.messages.empty());
  EXPECT_EQ(first.refused_long, 1);
  // More of the same message is dropped without counting it again.
  const FramedInput rest = framer.Feed(std::string(100000, 'C') + '\0' + "E20" + '\0');
  EXPECT_EQ(rest.refused_long, 0);
  EXPECT_EQ(rest.messages, (Messages{"E20"}));
}

}  // namespace
}  // namespace velmora::dxp
