// What the endgame databases say a study position is worth, seen from
// White, and how many pieces they cover completely: the study searches
// generate their material to that size.
#pragma once

#include <memory>
#include <optional>

#include "endgame/endgame_files.h"
#include "rules/position.h"
#include "rules/worker_tables.h"

namespace velmora {

// White's result of a position: +1 White wins, 0 draw, -1 Black wins.
inline constexpr int kWhiteWins = 1;
inline constexpr int kDrawn = 0;
inline constexpr int kBlackWins = -1;

class EndgameResults {
 public:
  virtual ~EndgameResults() = default;
  // White's result with `side` to move; nullopt when nothing answers.
  virtual std::optional<int> WhiteResult(const Position& position, int side) = 0;
};

// The results of the opened 8-piece database. A side without pieces or
// without a move has lost (the normal game's rule), whatever the files hold.
class DatabaseResults final : public EndgameResults {
 public:
  explicit DatabaseResults(EndgameFiles& databases);
  std::optional<int> WhiteResult(const Position& position, int side) override;

 private:
  EndgameFiles& databases_;
  std::unique_ptr<WorkerTables> tables_;
};

// A database score of the 8-piece probe as White's result: beyond +-29199
// a win, anything else a draw.
int WhiteResultOfScore(int score);

// The largest number of pieces n for which every stored class of 2..n
// pieces is in the open 8-piece database (0 when there is none, when the
// switch is off, or in the give-away game, which has no studies).
int CompletePieceCount(const EndgameFiles& databases);

}  // namespace velmora
