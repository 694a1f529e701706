// What a match's PDN file tells of the games already played, for a match
// that resumes: each game's round, players and result, and the seed of
// the openings' order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "damexchange/refereed_game.h"

namespace velmora::dxp {

// The tag that keeps the seed of the openings' order in every game.
inline constexpr std::string_view kSeedTag = "MatchSeed";

struct RecordedGame {
  int round = 0;
  std::string white;
  std::string black;
  RefereeResult result = RefereeResult::Unproven;  // Unproven: "*" or no result
};

struct MatchRecord {
  std::vector<RecordedGame> games;  // in the file's order
  std::optional<std::uint64_t> seed;
};

MatchRecord read_match_record(std::string_view pdn);

}  // namespace velmora::dxp
