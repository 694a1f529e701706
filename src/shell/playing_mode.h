// Who plays which side: the four playing modes of the game.
#pragma once

namespace velmora {

enum class PlayingMode {
  PlayerComputer,    // the human plays White, the engine Black
  ComputerPlayer,    // the engine plays White, the human Black
  PlayerPlayer,      // two humans at one board
  ComputerComputer,  // the engine plays both sides
};

// True when the human plays `side` (+1 White, -1 Black) in `mode`.
inline bool human_plays(PlayingMode mode, int side) {
  switch (mode) {
    case PlayingMode::PlayerComputer: return side > 0;
    case PlayingMode::ComputerPlayer: return side < 0;
    case PlayingMode::PlayerPlayer: return true;
    case PlayingMode::ComputerComputer: return false;
  }
  return false;
}

}  // namespace velmora
