// The correction table and the swap it applies.
#include "endgame/correction_table.h"

namespace velmora {

// Keeps one code per class row and signature column in a single array, row after row, and uses it
// to exchange a draw with one side's win. SetBlock fills one column, and Apply chooses the column
// and hands its code to ApplyCorrectionCode. The array starts as zeros, so a column never set
// changes nothing.
CorrectionTable::CorrectionTable() : codes_(static_cast<std::size_t>(kCorrectionRows) * kCorrectionColumns, 0) {}

void CorrectionTable::SetBlock(int block, const std::uint8_t* bytes) {
  const int column = kCorrectionCentre + block;
  if (column < 0 || column >= kCorrectionColumns) return;
  for (int row = 1; row < kCorrectionRows; ++row)
    codes_[static_cast<std::size_t>(row) * kCorrectionColumns + column] = bytes[row - 1];
}

int CorrectionTable::Code(int row, int column) const {
  if (row < 0 || row >= kCorrectionRows || column < 0 || column >= kCorrectionColumns) return kNoCorrection;
  return codes_[static_cast<std::size_t>(row) * kCorrectionColumns + column];
}

int ApplyCorrectionCode(int code, int value) {
  if (code == kSwapWhiteWin) {
    if (value == 1) return 0;
    if (value == 0) return 1;
  } else if (code == kSwapBlackWin) {
    if (value == -1) return 0;
    if (value == 0) return -1;
  }
  return value;
}

int CorrectionTable::Apply(int value, int row, int sigma, int side, bool flipped) const {
  // Sigma 3 with side 1 gives 23: column 223, or its mirror 177 when flipped.
  const int shift = sigma + 20 * side;
  // A signature beyond the table's 401 columns (a large material
  // difference) has no correction.
  int code = Code(row, flipped ? kCorrectionCentre - shift : kCorrectionCentre + shift);
  // A mirrored column speaks of the other colour, so its code has to change sides too.
  if (flipped && code == kSwapWhiteWin) {
    code = kSwapBlackWin;
  } else if (flipped && code == kSwapBlackWin) {
    code = kSwapWhiteWin;
  }
  return ApplyCorrectionCode(code, value);
}

}  // namespace velmora
