// The position record every part of the engine reads: 56 signed bytes,
// squares 1..32 in the internal numbering, plus the description of the
// capture that produced the position.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace velmora {

// Piece codes held on a square; the sign is the owner (+ White, - Black).
inline constexpr std::int8_t kEmpty = 0;
inline constexpr std::int8_t kWhiteMan = 1;
inline constexpr std::int8_t kWhiteKing = 2;
inline constexpr std::int8_t kBlackMan = -1;
inline constexpr std::int8_t kBlackKing = -2;
// Never a piece: byte 0 holds it so that square 0 (off the board) stops
// every slide and jump. The capture search also writes it on a captured
// piece's square so the piece blocks like the board edge.
inline constexpr std::int8_t kBorder = 3;

// Sides are +1 and -1 so that "code * side > 0" tests ownership.
inline constexpr int kWhite = 1;
inline constexpr int kBlack = -1;

inline constexpr int kSquareCount = 32;
inline constexpr int kPositionBytes = 56;
// Byte 33 holds the capturing piece's final square; bytes 34.. the
// captured squares in the order taken (their count is the drop in the
// opponent's piece count, there is no terminator).
inline constexpr int kCaptureEndByte = 33;
inline constexpr int kCapturedBytes = 34;
inline constexpr int kMaxCapturedInRecord = kPositionBytes - kCapturedBytes;  // 22

// True for a man or king of `side`; never for the border code.
inline constexpr bool BelongsTo(int code, int side) { return code == side || code == 2 * side; }
inline constexpr bool IsMan(int code) { return code == kWhiteMan || code == kBlackMan; }
inline constexpr bool IsKing(int code) { return code == kWhiteKing || code == kBlackKing; }
inline constexpr int ManCode(int side) { return side; }
inline constexpr int KingCode(int side) { return 2 * side; }

// Squares 1..32 alone (index 0 holds square 1): how the game record keeps
// the position before each half-move.
using BoardSquares = std::array<std::int8_t, kSquareCount>;

struct Position {
  std::array<std::int8_t, kPositionBytes> bytes{};

  std::int8_t& operator[](int i) { return bytes[i]; }
  std::int8_t operator[](int i) const { return bytes[i]; }

  // The board without pieces, with the border sentinel in place.
  static Position Empty() {
    Position p;
    p[0] = kBorder;
    return p;
  }
  // The start position: White's men on 1..12, Black's on 21..32.
  static Position Initial() {
    Position p = Empty();
    for (int s = 1; s <= 12; ++s) p[s] = kWhiteMan;
    for (int s = 21; s <= 32; ++s) p[s] = kBlackMan;
    return p;
  }

  // Two positions with the same pieces on the same squares; the capture
  // description (bytes 33..) does not take part.
  bool SameSquares(const Position& other) const {
    return std::memcmp(&bytes[1], &other.bytes[1], kSquareCount) == 0;
  }

  bool SameSquares(const BoardSquares& squares) const {
    return std::memcmp(&bytes[1], squares.data(), kSquareCount) == 0;
  }
  BoardSquares Squares() const {
    BoardSquares squares;
    std::memcpy(squares.data(), &bytes[1], kSquareCount);
    return squares;
  }
  static Position FromSquares(const BoardSquares& squares) {
    Position p = Empty();
    std::memcpy(&p.bytes[1], squares.data(), kSquareCount);
    return p;
  }

  int CountPieces(int side) const {
    int n = 0;
    for (int s = 1; s <= kSquareCount; ++s) n += BelongsTo(bytes[s], side);
    return n;
  }
};

static_assert(sizeof(Position) == kPositionBytes);

}  // namespace velmora
