// The 11-byte key under which the position database stores a position,
// its colour-mirrored twin, and the decoder that turns a key back into a
// board.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "rules/position.h"
#include "rules/worker_tables.h"

namespace velmora {

inline constexpr int kKeyBytes = 11;
using PositionKey = std::array<std::uint8_t, kKeyBytes>;

// Key of the squares 1..32 of `position` with `side` to move. Every byte
// lies in 43..215, so a key never holds a zero byte.
PositionKey key_of(const Position& position, int side);

// Key of the position at (tables, ply) with `side` to move.
PositionKey make_key(const WorkerTables& tables, int ply, int side);

// Key of the colour-mirrored position at (tables, ply); `side` is the side
// to move of the mirrored position (callers pass the negated side).
PositionKey make_mirror_key(const WorkerTables& tables, int ply, int side);

// The colour-mirrored board: square s takes the negated code of square
// 33 - s. The same situation with colours exchanged.
Position MirroredPosition(const Position& position);

// A square seen from the other colour (moves of mirrored records).
inline constexpr int MirroredSquare(int square) { return kSquareCount + 1 - square; }

struct DecodedKey {
  Position position = Position::Empty();
  int side = kWhite;
};

// The board and side a key was built from; nullopt when a byte cannot come
// from a key (a code outside the five piece states, a side other than
// White or Black).
std::optional<DecodedKey> decode_key(const PositionKey& key);

}  // namespace velmora
