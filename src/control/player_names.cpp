#include "control/player_names.h"

#include <cstdlib>

#include "rules/position.h"

namespace velmora {

namespace {

constexpr const char* kAnyPlayer = "Player";

bool engine_named(const std::string& name) {
  return name.empty() || name == kEngineTagName || name == kEngineTagNameWithVersion;
}

}  // namespace

std::string player_name(const Settings& settings) {
  if (!settings.player_name.empty()) return settings.player_name;
  for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return kAnyPlayer;
}

void name_human_sides(GameHeader& header, PlayingMode mode, const std::string& player) {
  if (human_plays(mode, kWhite) && engine_named(header.white)) header.white = player;
  if (human_plays(mode, kBlack) && engine_named(header.black)) header.black = player;
}

}  // namespace velmora
