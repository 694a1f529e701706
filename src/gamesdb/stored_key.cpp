/*
 * Packs the 32 playing squares and the side to move into 11 bytes and unpacks them again, three
 * base-6 digits to a byte. Both directions walk the same table of squares, so changing its order
 * would make keys already stored decode to different boards.
 */
#include "gamesdb/stored_key.h"

namespace velmora {
namespace {

// Squares (a, b, c) of each byte: v(a) * 6 + v(b) + v(c) * 36 with v the
// piece code + 3; the third digit of the last byte is the side to move + 3.
struct Triple {
  int a, b, c;
};
// Squares are numbered from 1, which leaves 0 free to mark the place of the side to move.
constexpr int kSideDigit = 0;
constexpr std::array<Triple, kStoredKeyBytes> kTriples = {{
    {2, 24, 3}, {5, 4, 6}, {8, 7, 28}, {11, 16, 12}, {14, 13, 15}, {17, 10, 18},
    {20, 19, 21}, {23, 22, 1}, {26, 25, 27}, {29, 9, 30}, {32, 31, kSideDigit},
}};
constexpr int kDigitOffset = 3;

bool is_piece_digit(int digit) { return digit >= 1 && digit <= 5; }

}  // namespace

StoredKey stored_key_of(const Position& position, int side) {
  StoredKey key{};
  for (std::size_t i = 0; i < kTriples.size(); ++i) {
    const Triple& t = kTriples[i];
    const int third = t.c == kSideDigit ? side + kDigitOffset : position[t.c] + kDigitOffset;
    // Three empty squares give 3 * 6 + 3 + 3 * 36 = 129; the highest digits give 5 * 6 + 5 + 5 *
    // 36 = 215, which still fits a byte.
    key[i] = static_cast<std::uint8_t>((position[t.a] + kDigitOffset) * 6 + position[t.b] + kDigitOffset + third * 36);
  }
  return key;
}

std::optional<DecodedStoredKey> decode_stored_key(const StoredKey& key) {
  DecodedStoredKey decoded;
  for (std::size_t i = 0; i < kTriples.size(); ++i) {
    const Triple& t = kTriples[i];
    const int byte = key[i];
    const int a = (byte / 6) % 6;
    const int b = byte % 6;
    const int c = byte / 36;
    // Digit 0 stands for no piece code; the third digit, tested below, can even reach 7, as 255 /
    // 36 does.
    if (!is_piece_digit(a) || !is_piece_digit(b)) return std::nullopt;
    decoded.position[t.a] = static_cast<std::int8_t>(a - kDigitOffset);
    decoded.position[t.b] = static_cast<std::int8_t>(b - kDigitOffset);
    if (t.c == kSideDigit) {
      const int side = c - kDigitOffset;
      if (side != kWhite && side != kBlack) return std::nullopt;
      decoded.side = side;
    } else {
      if (!is_piece_digit(c)) return std::nullopt;
      decoded.position[t.c] = static_cast<std::int8_t>(c - kDigitOffset);
    }
  }
  return decoded;
}

}  // namespace velmora
