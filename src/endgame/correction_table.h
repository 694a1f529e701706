// The packed file's correction table: per class key and per signature
// column a code that swaps a stored win and draw, repairing the few values
// the packing got wrong.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora {

// Codes: 0 no change, 1 swap White's win and the draw, 2 swap Black's win
// and the draw.
inline constexpr int kNoCorrection = 0;
inline constexpr int kSwapWhiteWin = 1;
inline constexpr int kSwapBlackWin = 2;

// Column 200 + i is stored in the file's correction block i.
inline constexpr int kCorrectionCentre = 200;
inline constexpr int kCorrectionColumns = 401;
inline constexpr int kCorrectionRows = 4097;  // class keys 0..4096
inline constexpr int kFirstCorrectionBlock = -kCorrectionCentre;
inline constexpr int kLastCorrectionBlock = kCorrectionColumns - 1 - kCorrectionCentre;

class CorrectionTable {
 public:
  CorrectionTable();

  // Correction block i: byte j (1..4096) is the code of row j, column 200 + i.
  void SetBlock(int block, const std::uint8_t* bytes);
  int Code(int row, int column) const;

  // The corrected absolute value v (-1, 0, +1) of a position with class
  // key `row` (counts as on the board), signature `sigma` and side to
  // move `side`; `flipped` when the index exchanged the colours.
  int Apply(int value, int row, int sigma, int side, bool flipped) const;

 private:
  std::vector<std::uint8_t> codes_;
};

// A correction code acting on an absolute value.
int ApplyCorrectionCode(int code, int value);

}  // namespace velmora
