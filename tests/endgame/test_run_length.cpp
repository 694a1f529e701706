// The run-length walk of the packed file and its run table per version.
#include "endgame/run_length.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/endgame_file_writers.h"

namespace velmora {
namespace {

TEST(RunLength, LongestRunIs258InVersionOneAnd255Later) {
  EXPECT_EQ(RunLengthTableFor(1)[134 - 121], 258);
  EXPECT_EQ(RunLengthTableFor(2)[134 - 121], 255);
  EXPECT_EQ(RunLengthTableFor(1)[122 - 121], 2);
  EXPECT_EQ(RunLengthTableFor(1)[131 - 121], 11);
  EXPECT_EQ(RunLengthTableFor(3)[133 - 121], 52);
  // A stream of one long run then a literal: the literal is byte 259 in
  // version 1 and byte 256 later.
  const std::vector<std::uint8_t> stream = {134, 7};
  EXPECT_EQ(WalkRunLength(stream, 0, 259, 0, RunLengthTableFor(1)).value, 7);
  EXPECT_EQ(WalkRunLength(stream, 0, 256, 0, RunLengthTableFor(2)).value, 7);
  EXPECT_EQ(WalkRunLength(stream, 0, 256, 0, RunLengthTableFor(1)).value, 0);  // inside the run
}

TEST(RunLength, WalkReachesLiteralsRunsAndCarriesTheCountOver) {
  const RunLengthTable runs = RunLengthTableFor(2);
  const std::vector<std::uint8_t> stream = {9, 122, 121, 200, 131};  // 9, 0 0, 121, -56, 11 zeros
  struct Case {
    int start;
    int wanted;
    bool reached;
    int value;
  };
  const Case cases[] = {
      {0, 1, true, 9}, {0, 2, true, 0}, {0, 3, true, 0}, {0, 4, true, 121},
      {0, 5, true, -56}, {0, 16, true, 0}, {0, 17, false, 0}, {1, 3, true, 121},
  };
  for (const Case& c : cases) {
    const RunLengthWalk walk = WalkRunLength(stream, c.start, c.wanted, 0, runs);
    EXPECT_EQ(walk.reached, c.reached) << c.start << " " << c.wanted;
    if (c.reached) {
      EXPECT_EQ(walk.value, c.value) << c.start << " " << c.wanted;
    }
  }
  // Past the end the count is carried into the next piece of the stream.
  const RunLengthWalk first = WalkRunLength(stream, 3, 20, 0, runs);
  EXPECT_FALSE(first.reached);
  EXPECT_EQ(first.counted, 12);
  const std::vector<std::uint8_t> next = {5};
  EXPECT_EQ(WalkRunLength(next, 0, 13, first.counted, runs).value, 5);
}

TEST(RunLength, EncoderUsesTheLongestRunsThatFit) {
  std::vector<std::int8_t> bytes(300, 0);
  bytes[299] = 4;
  // 299 zeros: 258 + 23 + 11 + 7 in version 1, 255 + 23 + 11 + 10 later.
  EXPECT_EQ(testing::RunLengthEncode(bytes, 1), (std::vector<std::uint8_t>{134, 132, 131, 127, 4}));
  EXPECT_EQ(testing::RunLengthEncode(bytes, 2), (std::vector<std::uint8_t>{134, 132, 131, 130, 4}));
  const std::vector<std::int8_t> single = {0, 3, 0, 0};
  EXPECT_EQ(testing::RunLengthEncode(single, 2), (std::vector<std::uint8_t>{0, 3, 122}));
}

}  // namespace
}  // namespace velmora
