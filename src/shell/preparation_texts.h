// The texts of the endgame-databases window and of the program-folder
// line of the About window, in the program's five languages. They are
// newer than the numbered text table and kept beside it in the same
// language order.
#pragma once

#include <string_view>

#include "shell/interface_texts.h"

namespace velmora {

enum class PreparationText {
  WindowTitle,     // "Endgame databases"
  FirstStartNote,  // what the 5-piece databases give
  LargerRunNote,   // what the 6-piece databases give
  FilesSize,       // "Size of the files: "
  Time,            // "Time: "
  About,           // "about "
  MinutesUnit,     // "min"
  HoursUnit,       // "h"
  Compute,         // "Compute"
  Stop,            // "Stop"
  Close,           // "Close"
  Computing,       // "Computing"
  NormalGame,      // "normal game"
  GiveawayGame,    // "give-away game"
  Finished,        // the databases are ready
  Stopped,         // nothing incomplete was kept
  Failed,          // "The computation failed: "
  MenuItem,        // "Compute endgame &databases..."
  ProgramFolder,   // "Program folder: "
};

std::string_view preparation_text(PreparationText text, Language language);

}  // namespace velmora
