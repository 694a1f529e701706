// From a position number back to the position: the binomial ranks of the
// 8-piece index read in reverse (the combinatorial number system).
#include <array>

#include "endgame/combinatorics.h"
#include "endgame/index_end8.h"

namespace velmora {
namespace {

// The ascending values v_1 < ... < v_count in 1..n whose rank
// sum C(n - v_e, count - e + 1) is `rank`; false when no subset has it.
bool SubsetOfRank(std::int64_t rank, int count, int n, std::array<int, 32>& values) {
  int upper = n;  // n - v_e lies below this
  for (int e = 0; e < count; ++e) {
    const int k = count - e;
    int u = upper - 1;
    while (u >= k - 1 && Binomial(u, k) > rank) --u;
    if (u < k - 1) return false;
    rank -= Binomial(u, k);
    values[e] = n - u;
    upper = u;
  }
  return rank == 0;
}

// Undoes the side and symmetry step: the placement number x (0-based)
// and the side to move.
bool PlacementOfNumber(const PieceCounts& c, std::int64_t n, std::int64_t& x, int& side) {
  if (IsSymmetric(c)) {
    const std::int64_t h = SymmetricSize(c.wm + 10 * c.wk);
    if (n < 1 || n > h) return false;
    // The fold sent an even number N' above H to N' - H, else to H - N' + 1.
    const std::int64_t folded = (n + h) % 2 == 0 ? n + h : h - n + 1;
    x = folded / 2 - 1;
    side = kWhite;
    return true;
  }
  x = (n + 1) / 2 - 1;
  side = n % 2 == 1 ? kWhite : kBlack;
  return n >= 1;
}

// The n-th square (1-based) in 1..32 that `taken` leaves free, from `first`.
int NthFreeSquare(const Position& p, int first, int nth) {
  for (int s = first; s <= kSquareCount; ++s)
    if (p[s] == kEmpty && --nth == 0) return s;
  return 0;
}

bool PlaceMen(const PieceCounts& c, std::int64_t men, Position& p) {
  // Step 1: how many white men stand on squares 1..4.
  int k = 0;
  for (;; ++k) {
    if (k > 4 || k > c.wm) return false;
    const std::int64_t block = Binomial(4, k) * Binomial(24, c.wm - k) * Binomial(28 - c.wm + k, c.bm);
    if (men < block) break;
    men -= block;
  }
  const int m = c.wm - k;
  const std::int64_t black_ranks = Binomial(28 - m, c.bm);
  const std::int64_t white_rank = men / black_ranks;
  const std::int64_t black_rank = men % black_ranks;
  std::array<int, 32> values{};
  // Step 2: white men on 1..4, then on 5..28.
  if (!SubsetOfRank(white_rank % Binomial(4, k), k, 4, values)) return false;
  for (int e = 0; e < k; ++e) p[values[e]] = kWhiteMan;
  if (!SubsetOfRank(white_rank / Binomial(4, k), m, 24, values)) return false;
  for (int e = 0; e < m; ++e) p[values[e] + 4] = kWhiteMan;
  // Step 3: black men, ranked among 5..32 without a white man.
  if (!SubsetOfRank(black_rank, c.bm, 28 - m, values)) return false;
  std::array<int, 32> black_squares{};
  for (int f = 0; f < c.bm; ++f) black_squares[f] = NthFreeSquare(p, 5, values[f]);
  for (int f = 0; f < c.bm; ++f) {
    if (black_squares[f] == 0) return false;
    p[black_squares[f]] = kBlackMan;
  }
  return true;
}

bool PlaceKings(const PieceCounts& c, std::int64_t kings, Position& p) {
  const int w = c.wk + c.bk;
  const std::int64_t colourings = Binomial(w, c.wk);
  std::array<int, 32> ranks{};
  std::array<int, 32> white{};
  if (!SubsetOfRank(kings / colourings, w, 32 - c.wm - c.bm, ranks)) return false;
  if (!SubsetOfRank(kings % colourings, c.wk, w, white)) return false;
  // Ranks count squares without a man: find every square before placing.
  std::array<int, 32> squares{};
  for (int g = 0; g < w; ++g) {
    squares[g] = NthFreeSquare(p, 1, ranks[g]);
    if (squares[g] == 0) return false;
  }
  for (int g = 0; g < w; ++g) p[squares[g]] = kBlackKing;
  for (int e = 0; e < c.wk; ++e) p[squares[white[e] - 1]] = kWhiteKing;
  return true;
}

}  // namespace

std::optional<NumberedPosition> PositionOfNumber8(const PieceCounts& c, std::int64_t n) {
  if (n < 1 || n > ClassPositionCount8(c)) return std::nullopt;
  std::int64_t x = 0;
  int side = kWhite;
  if (!PlacementOfNumber(c, n, x, side)) return std::nullopt;
  const std::int64_t king_placements = KingPlacements(c);
  NumberedPosition result{Position::Empty(), side};
  if (!PlaceMen(c, x / king_placements, result.position)) return std::nullopt;
  if (!PlaceKings(c, x % king_placements, result.position)) return std::nullopt;
  return result;
}

}  // namespace velmora
