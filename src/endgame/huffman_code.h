// The fixed Huffman code of the packed 8-piece file: its weights, its
// construction (which must match the writer's bit for bit, so that files
// written elsewhere decode), block decoding, the encoder and the self-test
// the opening runs.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "shell/protocol_sink.h"

namespace velmora {

// Symbol weights: stored counts divided by 115,000, plus 1.
extern const std::array<int, 256> HuffmanWeights;

// Decoded Huffman blocks are 4096 bytes of run-length stream.
inline constexpr int kDecodedBlockBytes = 4096;
inline constexpr int kMaxHuffmanCodeLength = 16;

struct HuffmanCodeWord {
  std::uint16_t bits = 0;  // the path from the root, first step in the most significant bit
  int length = 0;          // depth of the leaf
};

class HuffmanCode {
 public:
  // Builds the code from the weights the way the files were written: a
  // stable sort by weight, then repeatedly joining the first two free
  // nodes and inserting the join before the first node at least as heavy.
  static HuffmanCode Build(const std::array<int, 256>& weights);
  // The code of the packed file, built once.
  static const HuffmanCode& Standard();

  const HuffmanCodeWord& word(int symbol) const { return words_[symbol]; }

  // Decodes `count` symbols from `code`, bits most significant first.
  // False when the code ends before `count` symbols were read.
  bool Decode(std::span<const std::uint8_t> code, std::span<std::uint8_t> out) const;
  // Packs the code words of `symbols`, most significant bit first, the
  // last byte padded with zero bits.
  std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> symbols) const;

 private:
  struct Node {
    int weight = 0;
    int left = -1;   // inner nodes: children; leaves: -1
    int right = -1;
    int symbol = -1;
  };
  std::vector<Node> nodes_;
  int root_ = -1;
  std::array<HuffmanCodeWord, 256> words_{};

  void AssignWords(int node, std::uint32_t path, int depth);
};

// For every byte value, 1000 copies are encoded and the first 21 decoded
// again; each mismatch is logged. Returns the number of mismatches.
int RunHuffmanSelfTest(const HuffmanCode& code, ProtocolSink& protocol);

}  // namespace velmora
