// Binomial coefficients and the sizes of colour-symmetric material classes:
// the arithmetic every index of the endgame files is built from.
#pragma once

#include <array>
#include <cstdint>

namespace velmora {

// BinomialTable[n][k] = C(n, k) for n = 0..32, k = 0..16.
using BinomialRows = std::array<std::array<std::int64_t, 17>, 33>;

constexpr BinomialRows MakeBinomialTable() {
  BinomialRows table{};
  for (int n = 0; n <= 32; ++n) {
    table[n][0] = 1;
    for (int k = 1; k <= 16 && k <= n; ++k) table[n][k] = table[n - 1][k - 1] + (k <= n - 1 ? table[n - 1][k] : 0);
  }
  return table;
}

inline constexpr BinomialRows BinomialTable = MakeBinomialTable();

// C(n, k) for any arguments: 0 when k < 0, n < 0, k > n or n > 32, so that
// an index computed from an impossible placement stays a number and never
// reads outside the table.
constexpr std::int64_t Binomial(int n, int k) {
  if (n < 0 || k < 0 || k > n || n > 32) return 0;
  if (k > 16) k = n - k;
  return BinomialTable[n][k];
}

// Placements of wm white men and bm black men: white men on squares 1..28
// (never on their promotion row), black men on 5..32, counted by how many
// white men stand on 1..4 where no black man can.
constexpr std::int64_t MenPlacements(int wm, int bm) {
  std::int64_t total = 0;
  for (int on_first_row = 0; on_first_row <= 4 && on_first_row <= wm; ++on_first_row)
    total += Binomial(4, on_first_row) * Binomial(24, wm - on_first_row) * Binomial(28 - wm + on_first_row, bm);
  return total;
}

// SymmetricClassSize[k + 10 * j]: positions of the class with k men and j
// kings on each side, for one side to move (1 <= k + j <= 8; 0 elsewhere).
// The table has 100 entries because one version of the "16" file looks it
// up with a key that can pass 80.
using SymmetricSizes = std::array<std::int64_t, 100>;

constexpr SymmetricSizes MakeSymmetricClassSize() {
  SymmetricSizes sizes{};
  for (int k = 0; k <= 8; ++k)
    for (int j = 0; k + j <= 8; ++j)
      if (k + j >= 1) sizes[k + 10 * j] = MenPlacements(k, k) * Binomial(32 - 2 * k, 2 * j) * Binomial(2 * j, j);
  return sizes;
}

inline constexpr SymmetricSizes SymmetricClassSize = MakeSymmetricClassSize();

// The entry, or 0 for an index outside the table.
constexpr std::int64_t SymmetricSize(int index) {
  return index >= 0 && index < static_cast<int>(SymmetricClassSize.size()) ? SymmetricClassSize[index] : 0;
}

}  // namespace velmora
