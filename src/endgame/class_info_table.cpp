// Material rules of the plain 8-piece file.
#include "endgame/class_info_table.h"

#include "endgame/correction_table.h"

namespace velmora {
namespace {

// The material margin a side needs before its stored loss becomes a draw
// (or a stored draw a win), by the class parameter.
int MaterialBonus(int parameter) {
  switch (parameter) {
    case 3: return 5;
    case 4: return 4;
    case 5: return 3;
    case 6: return 2;
    default: return 0;
  }
}

}  // namespace

int AdjustPlainValue(int v, const PieceCounts& c, const PlainAdjustment& a) {
  const int f = a.parameter;
  if (f <= 1 || a.side_can_capture) return v;
  if (f >= 8) return ApplyCorrectionCode(a.info_code, v);
  if (f == 7 && a.info_code != kSwapWhiteWin) return v;
  const int u = MaterialBonus(f);
  const int white = 5 * c.wk + 2 * c.wm;
  const int black = 5 * c.bk + 2 * c.bm;
  if (v == -1) return u + white < black ? 0 : v;
  if (v == 1) return u + black < white ? 0 : v;
  if (v == 0) {
    if (u + white < black) return -1;
    if (black < u + white) return 1;
    return 0;
  }
  return v;
}

}  // namespace velmora
