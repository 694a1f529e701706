// "Load position": a ".vpo" file becomes the working and start position,
// shown in the set-up mode with the set-up panel.
#pragma once

#include <filesystem>
#include <string>

#include "control/game_session.h"
#include "records/position_file.h"

namespace velmora {

// Reads the file and puts its position on the board. A file that is not a
// position gives "Incorrect file structure!" and leaves the game shown as
// it was. True when the position stands on the board.
bool LoadPositionFile(GameSession& session, const std::filesystem::path& file);

// The steps after reading: the record starts afresh from the position,
// the clocks are restored, the set-up panel is shown, and the protocol and
// the label under the board say where the position came from.
void ApplyLoadedPosition(GameSession& session, const PositionFileRecord& record, const std::filesystem::path& file);

// The file name as the label under the board shows it: over 100
// characters, ".." and the last 97.
std::string shortened_file_name(const std::string& name);

// The record "Save position" writes: the board, the side to move, the
// clocks and the set-up check box.
PositionFileRecord position_record_of(const GameSession& session);

}  // namespace velmora
