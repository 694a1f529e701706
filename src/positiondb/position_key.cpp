// Packing of the 32 squares and the side to move into eleven bytes of three
// base-6 digits, and the unpacking used when records come from a file.
#include "positiondb/position_key.h"

namespace velmora {
namespace {

// Squares (a, b, c) of each key byte: v(a) * 6 + v(b) + v(c) * 36, where
// v(s) is the piece code + 3. The last byte's third digit is the side to
// move (side + 3), marked 0 here.
struct Triple {
  int a, b, c;
};
constexpr std::array<Triple, kKeyBytes> kKeyTriples = {{
    {2, 24, 3}, {5, 4, 6}, {8, 7, 28}, {11, 16, 12}, {14, 13, 15}, {17, 10, 18},
    {20, 19, 21}, {23, 22, 1}, {26, 25, 27}, {29, 9, 30}, {32, 31, 0},
}};
constexpr int kSideDigit = 0;

constexpr int kDigitOffset = 3;  // piece codes -2..2 become digits 1..5

PositionKey PackDigits(const std::array<int, kSquareCount + 1>& digit, int side) {
  PositionKey key{};
  for (int i = 0; i < kKeyBytes; ++i) {
    const Triple& t = kKeyTriples[i];
    const int third = t.c == kSideDigit ? side + kDigitOffset : digit[t.c];
    key[i] = static_cast<std::uint8_t>(digit[t.a] * 6 + digit[t.b] + third * 36);
  }
  return key;
}

bool IsPieceDigit(int digit) { return digit >= 1 && digit <= 5; }

}  // namespace

PositionKey key_of(const Position& position, int side) {
  std::array<int, kSquareCount + 1> digit{};
  for (int s = 1; s <= kSquareCount; ++s) digit[s] = position[s] + kDigitOffset;
  return PackDigits(digit, side);
}

PositionKey make_key(const WorkerTables& tables, int ply, int side) { return key_of(tables.position(ply), side); }

PositionKey make_mirror_key(const WorkerTables& tables, int ply, int side) {
  return key_of(MirroredPosition(tables.position(ply)), side);
}

Position MirroredPosition(const Position& position) {
  Position mirrored = Position::Empty();
  for (int s = 1; s <= kSquareCount; ++s) mirrored[s] = static_cast<std::int8_t>(-position[MirroredSquare(s)]);
  return mirrored;
}

std::optional<DecodedKey> decode_key(const PositionKey& key) {
  DecodedKey decoded;
  for (int i = 0; i < kKeyBytes; ++i) {
    const Triple& t = kKeyTriples[i];
    const int byte = key[i];
    const int a = (byte / 6) % 6;
    const int b = byte % 6;
    const int c = byte / 36;
    if (!IsPieceDigit(a) || !IsPieceDigit(b)) return std::nullopt;
    decoded.position[t.a] = static_cast<std::int8_t>(a - kDigitOffset);
    decoded.position[t.b] = static_cast<std::int8_t>(b - kDigitOffset);
    if (t.c == kSideDigit) {
      const int side = c - kDigitOffset;
      if (side != kWhite && side != kBlack) return std::nullopt;
      decoded.side = side;
    } else {
      if (!IsPieceDigit(c)) return std::nullopt;
      decoded.position[t.c] = static_cast<std::int8_t>(c - kDigitOffset);
    }
  }
  return decoded;
}

}  // namespace velmora
