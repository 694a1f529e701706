// The openings of a match read from a file, and their order. A file holds
// either PDN games (each opening is the position after the game's moves,
// from its FEN tag or the start) or one opening a line: a FEN, or moves in
// numeric notation from the start. Lines beginning with '#' are comments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "damexchange/refereed_game.h"

namespace velmora::dxp {

struct OpeningsRead {
  bool ok = false;
  std::vector<Opening> openings;
  std::string error;  // "line 3: not a legal move: 22-19", "game 2: ..."
};

OpeningsRead read_openings_text(std::string_view text);

// The openings in the order a seed gives: the same seed, the same order.
void shuffle_openings(std::vector<Opening>& openings, std::uint64_t seed);

}  // namespace velmora::dxp
