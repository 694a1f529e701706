// The packed file's Huffman code: its shape, the construction's tie rules
// and the round trip through encoder and decoder.
#include "endgame/huffman_code.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace velmora {
namespace {

TEST(HuffmanCode, IsACompletePrefixCodeOfAtMostSixteenBits) {
  const HuffmanCode& code = HuffmanCode::Standard();
  double kraft = 0;
  for (int s = 0; s < 256; ++s) {
    const HuffmanCodeWord& w = code.word(s);
    ASSERT_GE(w.length, 1);
    ASSERT_LE(w.length, kMaxHuffmanCodeLength);
    kraft += 1.0 / (1 << w.length);
    // A heavier symbol never gets a longer code.
    for (int t = 0; t < 256; ++t) {
      if (HuffmanWeights[t] > HuffmanWeights[s]) {
        ASSERT_LE(code.word(t).length, w.length) << s << " " << t;
      }
    }
  }
  EXPECT_DOUBLE_EQ(kraft, 1.0);
  EXPECT_LE(code.word(0).length, 4);  // the all-draws byte, by far the most frequent
}

TEST(HuffmanCode, EqualWeightsJoinNeighboursLeftBeforeRight) {
  std::array<int, 256> weights{};
  weights.fill(1);
  const HuffmanCode code = HuffmanCode::Build(weights);
  std::set<std::uint16_t> words;
  for (int s = 0; s < 256; ++s) {
    EXPECT_EQ(code.word(s).length, 8);
    words.insert(code.word(s).bits);
  }
  EXPECT_EQ(words.size(), 256u);
  // The first join takes symbols 0 and 1 (in that order): siblings whose
  // codes differ in their last bit only, left = 0. Codes sit in the top
  // bits of the 16-bit word.
  for (int s = 0; s < 256; s += 2) {
    EXPECT_EQ(code.word(s).bits & 0xFF, 0);
    EXPECT_EQ(code.word(s + 1).bits, code.word(s).bits | 0x100) << s;
  }
}

TEST(HuffmanCode, AJoinedNodeGoesBeforeNodesOfEqualWeight) {
  // Symbols 0 and 1 (weight 1 each) join into a node of weight 2, which is
  // placed before symbol 2 (weight 2): the next join takes it as the left
  // child, so symbol 2's code follows theirs.
  std::array<int, 256> weights{};
  weights.fill(1000000);
  weights[0] = 1;
  weights[1] = 1;
  weights[2] = 2;
  const HuffmanCode code = HuffmanCode::Build(weights);
  const HuffmanCodeWord& a = code.word(0);
  const HuffmanCodeWord& b = code.word(1);
  const HuffmanCodeWord& c = code.word(2);
  EXPECT_EQ(a.length, c.length + 1);
  EXPECT_EQ(b.length, a.length);
  EXPECT_LT(a.bits, b.bits);
  EXPECT_LT(b.bits, c.bits);
  EXPECT_EQ(c.bits >> (16 - c.length + 1), a.bits >> (16 - c.length + 1));  // siblings under one node
}

TEST(HuffmanCode, DecodesWhatItEncodesAndRefusesACodeCutShort) {
  std::mt19937 random(17);
  std::uniform_int_distribution<int> symbol(0, 255);
  std::vector<std::uint8_t> input(kDecodedBlockBytes);
  for (auto& s : input) s = static_cast<std::uint8_t>(symbol(random));
  const HuffmanCode& code = HuffmanCode::Standard();
  const std::vector<std::uint8_t> encoded = code.Encode(input);
  std::vector<std::uint8_t> output(kDecodedBlockBytes);
  ASSERT_TRUE(code.Decode(encoded, output));
  EXPECT_EQ(output, input);
  const std::span<const std::uint8_t> cut(encoded.data(), encoded.size() / 2);
  EXPECT_FALSE(code.Decode(cut, output));
}

TEST(HuffmanCode, SelfTestFindsNothingWithTheStandardCode) {
  RecordingProtocol protocol;
  EXPECT_EQ(RunHuffmanSelfTest(HuffmanCode::Standard(), protocol), 0);
  EXPECT_TRUE(protocol.lines().empty());
}

}  // namespace
}  // namespace velmora
