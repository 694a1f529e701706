// The 8-piece index: placements of men and kings ranked with binomial sums.
#include "endgame/index_end8.h"

#include <bit>

#include "endgame/combinatorics.h"
#include "rules/square_sets.h"

namespace velmora {
namespace {

// Squares 1..4 (White's first row) can hold white men but never black men;
// squares 29..32 the other way round.
constexpr int kFirstRowEnd = 4;
constexpr int kLastRowStart = 29;

// The placement lists of the scan over squares 1..32 (values as in the
// comments below); at most 32 pieces stand on the board. Only the first
// `count` entries of a list are ever read, so they are not cleared.
struct PlacementLists {
  std::array<int, 32> low;          // L: white men on 1..4, by square
  std::array<int, 32> high;         // H: white men on 5..28, square - 4
  std::array<int, 32> black;        // B: black men, rank among 5..32 without a white man
  std::array<int, 32> kings;        // K: kings, rank among squares without a man
  std::array<int, 32> white_kings;  // W: 1-based place of each white king within K
  int low_count = 0, high_count = 0, black_count = 0, king_count = 0, white_king_count = 0;
};

// Visits the occupied squares only, in increasing order.
bool ScanPlacements(const Position& p, PlacementLists& lists) {
  int white_men_high = 0;
  int men_seen = 0;
  for (SquareSet occupied = ReadBoardSets(p).occupied; occupied != 0; occupied &= occupied - 1) {
    const int s = std::countr_zero(occupied) + 1;
    switch (p[s]) {
      case kWhiteMan:
        if (s >= kLastRowStart) return false;
        if (s <= kFirstRowEnd) {
          lists.low[lists.low_count++] = s;
        } else {
          lists.high[lists.high_count++] = s - kFirstRowEnd;
          ++white_men_high;
        }
        ++men_seen;
        break;
      case kBlackMan:
        if (s <= kFirstRowEnd) return false;
        lists.black[lists.black_count++] = s - kFirstRowEnd - white_men_high;
        ++men_seen;
        break;
      case kWhiteKing:
        lists.kings[lists.king_count++] = s - men_seen;
        lists.white_kings[lists.white_king_count++] = lists.king_count;
        break;
      case kBlackKing:
        lists.kings[lists.king_count++] = s - men_seen;
        break;
      default:
        break;
    }
  }
  return true;
}

// Sum over the ascending list of C(n - value_e, count - e + 1): the rank
// of the subset among all subsets of its size.
std::int64_t SubsetRank(const std::array<int, 32>& values, int count, int n) {
  std::int64_t rank = 0;
  for (int e = 0; e < count; ++e) rank += Binomial(n - values[e], count - e);
  return rank;
}

}  // namespace

PlacementIndex PlacementIndexOf(const Position& normalised, const PieceCounts& c) {
  PlacementLists lists;
  if (!ScanPlacements(normalised, lists)) return {};
  const int k = lists.low_count;
  const int m = c.wm - k;
  const int n = c.bm;
  const int w = c.wk + c.bk;

  // Placements with fewer white men on the first row come first.
  std::int64_t earlier = 0;
  for (int d = 0; d < k; ++d) earlier += Binomial(4, d) * Binomial(24, c.wm - d) * Binomial(28 - c.wm + d, n);
  const std::int64_t white_rank =
      SubsetRank(lists.high, m, 24) * Binomial(4, k) + SubsetRank(lists.low, k, 4);
  const std::int64_t black_rank = SubsetRank(lists.black, n, 28 - m);

  PlacementIndex index;
  index.valid = true;
  index.men = earlier + white_rank * Binomial(28 - m, n) + black_rank;
  index.kings = SubsetRank(lists.kings, w, 32 - c.wm - c.bm) * Binomial(w, c.wk) +
                SubsetRank(lists.white_kings, c.wk, w);
  return index;
}

std::int64_t PositionNumber8(const NormalisedPosition& normalised) {
  const PieceCounts& c = normalised.counts;
  const PlacementIndex placement = PlacementIndexOf(normalised.position, c);
  if (!placement.valid) return 0;
  std::int64_t n = (KingPlacements(c) * placement.men + placement.kings + 1) * 2;
  if (IsSymmetric(c)) {
    // Only White to move is stored: fold 2, 4, ..., 2H one-to-one onto 1..H.
    const std::int64_t h = SymmetricSize(c.wm + 10 * c.wk);
    n = h < n ? n - h : h - n + 1;
  } else if (normalised.side == kWhite) {
    n -= 1;  // White to move takes the odd numbers
  }
  return n;
}

Index8 index_end8(const Position& position, int side, const ClassTable& classes) {
  Index8 index;
  index.counts = CountPieces(position);
  const PieceCounts& c = index.counts;
  if (c.white() == 0 || c.black() == 0 || c.total() > kMaxPieces8) return index;
  const NormalisedPosition normalised = Normalise(position, side, c);
  index.flip = normalised.flipped ? -1 : 1;
  index.class_key = ClassKey8(normalised.counts);
  const std::int32_t first_block = classes[index.class_key];
  if (first_block < 0) return index;
  const std::int64_t n = PositionNumber8(normalised);
  if (n <= 0) return index;
  index.g = n - 1;
  index.address = AddressInClass8(first_block, index.g);
  index.indexed = true;
  return index;
}

}  // namespace velmora
