// Stored answers of the databases for one position: the 8-piece value,
// the distance score and the "16" probe. Scores are absolute (positive
// good for White).
#pragma once

#include <optional>

#include "endgame/endgame_files.h"
#include "rules/worker_tables.h"
#include "search/score.h"

namespace velmora {

// Distance scores lie beyond +-29871 and grow with the speed of the win.
inline constexpr int kDistanceScoreBase = 29871;
inline constexpr int kDistanceNoPieces = 127;

// `value_end8`: -1, 0 or +1 (absolute), corrected as the file's form asks.
// A position with one colour missing has the value the rules give it;
// nullopt when its class is not in the file (or the file broke).
std::optional<int> value_end8(EndgameFiles& databases, WorkerTables& tables, int ply, int side);

// `distance_end8`: the distance byte d of the side to move made absolute,
// then d + 29871 for d > 0 and d - 29871 for d < 0; nullopt without a
// distance file or when the position's class is not covered.
std::optional<int> distance_end8(EndgameFiles& databases, WorkerTables& tables, int ply, int side);

struct Probe16Result {
  bool answered = false;
  // -29200, 0, +29200, or -44 for "unknown"; 55 when nothing answered.
  int score = 55;
};
inline constexpr int kUnknownScore16 = -44;

// `poisk_end16`.
Probe16Result poisk_end16(EndgameFiles& databases, WorkerTables& tables, int ply, int side);

}  // namespace velmora
