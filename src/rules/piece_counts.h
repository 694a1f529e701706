// How many pieces of each kind stand on the board.
#pragma once

#include "rules/position.h"

namespace velmora {

// White men, white kings, black kings, black men.
struct PieceCounts {
  int wm = 0;
  int wk = 0;
  int bk = 0;
  int bm = 0;

  int white() const { return wm + wk; }
  int black() const { return bm + bk; }
  int total() const { return wm + wk + bk + bm; }
  bool operator==(const PieceCounts&) const = default;
};

PieceCounts CountPieces(const Position& position);

}  // namespace velmora
