// The games of velmora-cli selfplay as PDN text: the tags of the game
// record and its moves in numeric notation.
#pragma once

#include <string>

#include "records/game_record.h"

namespace velmora::cli {

// One game: tags, a blank line, the move text ending with the result, a
// blank line. Expects move texts in numeric notation.
std::string SelfplayPdnGame(const GameRecord& record);

}  // namespace velmora::cli
