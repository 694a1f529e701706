// Construction, decoding, encoding and self-test of the packed file's code.
#include "endgame/huffman_code.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>

namespace velmora {

// Builds a prefix code from these weights, indexed by byte value, and packs and unpacks bytes with
// it. Build makes a tree whose leaves are the 256 symbols, and AssignWords then walks it to note
// each symbol's path. Encode uses those words while Decode walks the tree itself, so both depend
// on the same left-is-0, right-is-1 rule. Changing a weight or the way ties are settled changes
// the code and makes existing packed files unreadable.
const std::array<int, 256> HuffmanWeights = {
    5321, 2449, 61, 2697, 66, 1, 53, 24, 14, 2245, 562, 1, 74, 21, 1, 1,
    1, 25, 58, 1, 22, 30, 1, 1, 20, 1, 61, 2825, 62, 28, 1085, 18,
    1, 1, 1, 1, 73, 18, 1, 27, 11, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 30, 13, 1, 67, 20, 1, 1, 1, 1, 21, 21, 1, 26,
    19, 1, 1, 1, 1, 1, 1, 8, 13, 3, 1, 1, 1, 1, 55, 19,
    12, 2449, 482, 1, 64, 17, 1, 21, 17, 3, 666, 422, 1, 19, 9, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 71, 19, 1, 20,
    8, 1, 1, 1, 1, 21, 11, 1, 10, 7, 3590, 2375, 1567, 1347, 1091, 958,
    911, 895, 787, 3720, 2294, 2216, 867, 2, 3, 1, 1, 4, 1, 1, 1, 1,
    1, 3, 1, 2, 11, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 3, 1, 770, 769, 8, 24, 19, 1, 2, 8, 1, 518, 2309,
    12, 17, 52, 1, 1, 1, 1, 7, 14, 3, 1, 1, 1, 1, 1, 1,
    25, 25, 1, 26, 15, 1, 1, 1, 1, 17, 65, 1, 11, 31, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 3, 5, 1, 3, 14, 1, 1, 1,
    1, 3, 1496, 27, 8, 2892, 51, 1, 25, 1, 1, 31, 17, 1, 66, 22,
    1, 2, 1, 4, 14, 1, 1018, 2100, 15, 29, 69, 1, 17, 2653, 61, 2173
};

HuffmanCode HuffmanCode::Build(const std::array<int, 256>& weights) {
  HuffmanCode code;
  // 256 leaves and 255 joins make 511 nodes.
  code.nodes_.reserve(511);
  for (int symbol = 0; symbol < 256; ++symbol) code.nodes_.push_back(Node{weights[symbol], -1, -1, symbol});

  // The working list, lightest first; equal weights keep symbol order.
  std::vector<int> list(256);
  std::iota(list.begin(), list.end(), 0);
  // The sort must be stable: many symbols weigh 1, and their order decides which are joined first.
  // Here symbols 5 and 11 form the first pair.
  std::stable_sort(list.begin(), list.end(),
                   [&](int a, int b) { return code.nodes_[a].weight < code.nodes_[b].weight; });
  std::vector<bool> free(511, true);

  while (true) {
    // The first two free nodes in list order.
    auto first = std::find_if(list.begin(), list.end(), [&](int n) { return free[n]; });
    if (first == list.end()) break;
    auto second = std::find_if(first + 1, list.end(), [&](int n) { return free[n]; });
    // With a single free node left the tree is complete, and that node, the last one created, is
    // the root.
    if (second == list.end()) break;
    const int x = *first;
    const int y = *second;
    const int joined = static_cast<int>(code.nodes_.size());
    // The node found first becomes the left child and so gets bit 0; swapping the two would change
    // the words.
    code.nodes_.push_back(Node{code.nodes_[x].weight + code.nodes_[y].weight, x, y, -1});
    free[x] = false;
    free[y] = false;
    // Before the first node of the whole list at least as heavy.
    const int weight = code.nodes_[joined].weight;
    // Nodes already joined stay in the list and still count when the place is sought. Ties go in
    // front: the first join, 1 + 1 = 2, lands after the leaves of weight 1 and before those of
    // weight 2.
    auto place = std::find_if(list.begin(), list.end(), [&](int n) { return code.nodes_[n].weight >= weight; });
    list.insert(place, joined);
  }
  code.root_ = static_cast<int>(code.nodes_.size()) - 1;
  code.AssignWords(code.root_, 0, 0);
  return code;
}

const HuffmanCode& HuffmanCode::Standard() {
  static const HuffmanCode standard = Build(HuffmanWeights);
  return standard;
}

void HuffmanCode::AssignWords(int node, std::uint32_t path, int depth) {
  const Node& n = nodes_[node];
  if (n.symbol >= 0) {
    // The path's first step goes to bit 15 of the word.
    const int shift = kMaxHuffmanCodeLength - depth;
    // Words are left-aligned in 16 bits: the path 101 at depth 3 is shifted by 13 and stored as
    // 0xA000.
    words_[n.symbol] = HuffmanCodeWord{static_cast<std::uint16_t>(shift >= 0 ? path << shift : 0), depth};
    return;
  }
  AssignWords(n.left, path << 1, depth + 1);
  AssignWords(n.right, (path << 1) | 1, depth + 1);
}

bool HuffmanCode::Decode(std::span<const std::uint8_t> code, std::span<std::uint8_t> out) const {
  const std::size_t total_bits = code.size() * 8;
  std::size_t bit = 0;
  // The size of `out` sets how many symbols are read, so padding bits after the last one are
  // ignored. On a false return the symbols decoded so far remain in `out`.
  for (std::uint8_t& symbol : out) {
    int node = root_;
    while (nodes_[node].symbol < 0) {
      if (bit >= total_bits) return false;
      // Bit 10, for example, is in byte 1 and is brought down by a shift of 5.
      const bool one = (code[bit >> 3] >> (7 - (bit & 7))) & 1;
      node = one ? nodes_[node].right : nodes_[node].left;
      ++bit;
    }
    symbol = static_cast<std::uint8_t>(nodes_[node].symbol);
  }
  return true;
}

std::vector<std::uint8_t> HuffmanCode::Encode(std::span<const std::uint8_t> symbols) const {
  std::vector<std::uint8_t> out;
  std::uint32_t pending = 0;
  int pending_bits = 0;
  for (const std::uint8_t symbol : symbols) {
    const HuffmanCodeWord& w = words_[symbol];
    for (int i = 0; i < w.length; ++i) {
      // Takes the word's bits from bit 15 downwards, the order in which Decode follows them.
      pending = (pending << 1) | ((w.bits >> (15 - i)) & 1u);
      if (++pending_bits == 8) {
        out.push_back(static_cast<std::uint8_t>(pending));
        pending = 0;
        pending_bits = 0;
      }
    }
  }
  // Three leftover bits 101 become 0xA0. The padding cannot be told from code, so a reader has to
  // know the symbol count.
  if (pending_bits > 0) out.push_back(static_cast<std::uint8_t>(pending << (8 - pending_bits)));
  return out;
}

int RunHuffmanSelfTest(const HuffmanCode& code, ProtocolSink& protocol) {
  constexpr int kCopies = 1000;
  constexpr int kCompared = 21;
  int mismatches = 0;
  std::vector<std::uint8_t> input(kCopies);
  std::array<std::uint8_t, kCompared> decoded{};
  for (int value = 0; value < 256; ++value) {
    std::fill(input.begin(), input.end(), static_cast<std::uint8_t>(value));
    const std::vector<std::uint8_t> encoded = code.Encode(input);
    // Cleared for each value, so symbols left over from the previous round cannot pass for decoded
    // ones.
    decoded.fill(0);
    code.Decode(encoded, decoded);
    for (int i = 0; i < kCompared; ++i) {
      if (decoded[i] == value) continue;
      ++mismatches;
      char line[96];
      // One line per wrong position, so a single value can log up to 21; the last figure is the
      // encoded size in bytes.
      std::snprintf(line, sizeof line, "!!  k=%3d i=%3d out=%3d outcounter=%zu", value, i, decoded[i], encoded.size());
      protocol.WriteLine(line);
    }
  }
  return mismatches;
}

}  // namespace velmora
