// The position key every stored half-move carries: the position
// database's 11-byte key of the position and the side to move, so that
// games can be replayed and searched without the rules. Until the position
// database's key module is part of the build, the same packing lives here;
// this header is the one place to point at it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "rules/position.h"

namespace velmora {

inline constexpr int kStoredKeyBytes = 11;
using StoredKey = std::array<std::uint8_t, kStoredKeyBytes>;

// Key of the squares 1..32 of `position` with `side` to move; every byte
// lies in 43..215.
StoredKey stored_key_of(const Position& position, int side);

struct DecodedStoredKey {
  Position position = Position::Empty();
  int side = kWhite;
};

// The board and side a key was built from; nullopt for bytes no key holds.
std::optional<DecodedStoredKey> decode_stored_key(const StoredKey& key);

}  // namespace velmora
