// Random position (Alt+F2): a game or position chosen at random from the
// folder "flying" beside the program.
#pragma once

#include <filesystem>
#include <optional>
#include <random>

#include "control/game_session.h"

namespace velmora {

inline constexpr const char* kFlyingFolder = "flying";

struct FlyingChoice {
  std::filesystem::path file;
  bool position = false;  // a position file (".vpo") rather than a game
};

// The file to load: a ".pdn" game when there is any, else a ".vgm" game,
// else a ".vpo" position, each chosen uniformly among the regular files of
// its kind. The message when there is none, or no folder.
struct FlyingResult {
  std::optional<FlyingChoice> choice;
  std::string message;
};
FlyingResult choose_flying_file(const std::filesystem::path& program_folder, std::mt19937& random);

// Loads the chosen file through the session's game file loader.
void LoadRandomPosition(GameSession& session);

}  // namespace velmora
