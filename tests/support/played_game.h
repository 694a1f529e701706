// The positions before every half-move of a game played in a test, as the
// engine's repetition rule and the game's draw rules read them.
#pragma once

#include <optional>
#include <vector>

#include "rules/move_execution.h"
#include "rules/position.h"
#include "search/extension_points.h"

namespace velmora::testing {

class PlayedGame final : public GameRecordPort, public GameHistory {
 public:
  GameHistory* History() override { return this; }
  int FullMoveCount() const override { return static_cast<int>(moves_.size()); }
  const BoardSquares* SquaresBefore(int full_move, int side) const override {
    const FullMove& m = moves_[static_cast<std::size_t>(full_move - 1)];
    const std::optional<BoardSquares>& squares = side == kWhite ? m.white : m.black;
    return squares ? &*squares : nullptr;
  }
  void Record(const Position& before, int side) {
    BoardSquares squares{};
    for (int s = 1; s <= kSquareCount; ++s) squares[static_cast<std::size_t>(s - 1)] = before[s];
    if (side == kWhite || moves_.empty()) moves_.emplace_back();
    (side == kWhite ? moves_.back().white : moves_.back().black) = squares;
  }

 private:
  struct FullMove {
    std::optional<BoardSquares> white, black;
  };
  std::vector<FullMove> moves_;
};

}  // namespace velmora::testing
