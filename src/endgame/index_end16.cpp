// The "16" file index: the 8-piece placement index under another class key.
#include "endgame/index_end16.h"

#include <algorithm>

#include "endgame/combinatorics.h"
#include "endgame/index_end8.h"

namespace velmora {
namespace {

// Men-only versions hold up to eight men a side; their symmetric classes
// are folded with SymmetricClassSize[wm], defined up to 8.
constexpr int kMaxMenPerSideMenOnly = 8;
// Digits of the later key: wm, bm and wk each below 12.
constexpr int kKeyRadix = 12;

bool KeyHolds(const PieceCounts& c, int version) {
  if (c.white() == 0 || c.black() == 0) return false;
  if (version < kFirstVersionWithKings16)
    return c.wk == 0 && c.bk == 0 && c.wm <= kMaxMenPerSideMenOnly && c.bm <= kMaxMenPerSideMenOnly;
  if (c.total() <= kMaxPieces8) return false;
  return c.wm < kKeyRadix && c.bm < kKeyRadix && c.wk < kKeyRadix &&
         c.wm + c.bm * 12 + c.wk * 144 + c.bk * 1728 < kHeaderWords16;
}

// Version 14 folds the symmetric classes like the 8-piece files, with H
// looked up as wm + 12 * wk: the files of that version were written so.
std::int64_t SymmetricFoldSize14(const PieceCounts& c) { return SymmetricSize(c.wm + 12 * c.wk); }

std::int64_t Fold(std::int64_t n, std::int64_t h) { return h < n ? n - h : h - n + 1; }

std::int64_t PositionNumber16(const NormalisedPosition& normalised, int version) {
  const PieceCounts& c = normalised.counts;
  const PlacementIndex placement = PlacementIndexOf(normalised.position, c);
  if (!placement.valid) return 0;
  if (version < kFirstVersionWithKings16) {
    const std::int64_t n = (placement.men + 1) * 2;
    if (c.wm == c.bm) return Fold(n, SymmetricSize(c.wm));
    return normalised.side == kWhite ? n - 1 : n;
  }
  const std::int64_t n1 = KingPlacements(c) * placement.men + placement.kings + 1;
  if (!IsSymmetric(c)) return normalised.side == kWhite ? 2 * n1 - 1 : 2 * n1;
  if (version < kFirstSymmetricFoldVersion16) return n1;
  return Fold(2 * n1, SymmetricFoldSize14(c));
}

}  // namespace

int ClassKey16(const PieceCounts& c, int version) {
  if (!KeyHolds(c, version)) return -1;
  if (version < kFirstVersionWithKings16) return c.bm * 16 + c.wm;
  return c.wm + c.bm * 12 + c.wk * 144 + c.bk * 1728;
}

std::int64_t LastPositionNumber16(const PieceCounts& c, int version) {
  const std::int64_t men = MenPlacements(c.wm, c.bm);
  if (version < kFirstVersionWithKings16) return (c.wm == c.bm ? SymmetricSize(c.wm) : 2 * men) - 1;
  const std::int64_t placements = men * KingPlacements(c);
  if (!IsSymmetric(c)) return 2 * placements - 1;
  if (version < kFirstSymmetricFoldVersion16) return placements - 1;
  // The fold maps 2, 4, ..., 2P into 1..max(2P - H, H - 1) (or H - 1).
  const std::int64_t h = SymmetricFoldSize14(c);
  const std::int64_t largest = h < 2 * placements ? std::max(2 * placements - h, h - 1) : h - 1;
  return largest - 1;
}

Address16 AddressInClass16(std::int64_t first_block, std::int64_t g, int version) {
  const int per_byte = PositionsPerByte16(version);
  const std::int64_t byte_counter = g / per_byte;
  return Address16{first_block + byte_counter / kValueBytesPerBlock16,
                   static_cast<int>(byte_counter % kValueBytesPerBlock16) + 1, static_cast<int>(g % per_byte) + 1};
}

Index16 index_end16(const Position& position, int side, std::span<const std::int32_t> entries, int version) {
  Index16 index;
  index.counts = CountPieces(position);
  const int key = ClassKey16(index.counts, version);
  if (key < kFirstClassKey16 || key >= static_cast<int>(entries.size()) || entries[key] < 0) return index;
  index.class_key = key;
  const NormalisedPosition normalised = Normalise(position, side, index.counts);
  std::int64_t first_block = entries[key];
  if (version < kFirstVersionWithKings16) {
    // Men-only versions look the class up again under its stored colours.
    const int stored_key = ClassKey16(normalised.counts, version);
    if (stored_key < kFirstClassKey16 || stored_key >= static_cast<int>(entries.size()) || entries[stored_key] < 0)
      return index;
    first_block = entries[stored_key];
  }
  const std::int64_t n = PositionNumber16(normalised, version);
  if (n <= 0) return index;
  index.g = n - 1;
  index.address = AddressInClass16(first_block, index.g, version);
  index.indexed = true;
  return index;
}

}  // namespace velmora
