// What the search learns about moves while it runs, to try the likeliest
// refutation first: the two killer moves of each ply (the last quiet moves
// that refuted a position there) and a history score per side, from-square
// and to-square that grows with the depth of every cut-off a move made.
#pragma once

#include <array>
#include <cstdint>

#include "rules/position.h"
#include "rules/worker_tables.h"

namespace velmora {

// A move as the ordering tells moves apart: its from- and to-squares.
struct MoveKey {
  std::int8_t from = 0;
  std::int8_t to = 0;
  bool operator==(const MoveKey&) const = default;
};

// The from- and to-squares of successor `index` of `ply`, as the move
// generator records them in the capture bytes of the successor.
inline MoveKey MoveKeyOf(const WorkerTables& tables, int ply, int index) {
  const Position& entry = tables.successor(ply, index);
  return {static_cast<std::int8_t>(entry[kCaptureEndByte]), static_cast<std::int8_t>(entry[kCaptureEndByte + 1])};
}

class MoveHistory {
 public:
  // A new decision: the killers of the last one belong to other plies, and
  // the history counts for less than what this search will find.
  void BeginDecision();
  // A move made a cut-off at `ply` with `remaining` plies below it.
  void RecordCutoff(int ply, int side, MoveKey move, int remaining);
  // The order score of a move: killers first, then by history.
  std::int32_t Score(int ply, int side, MoveKey move) const;

 private:
  static constexpr int kSquares = kSquareCount + 1;
  static constexpr std::int32_t kFirstKillerScore = 1 << 30;
  static constexpr std::int32_t kSecondKillerScore = 1 << 29;
  // History scores are halved when one would pass this, so they never
  // reach the killers' scores.
  static constexpr std::int32_t kHistoryCeiling = 1 << 28;

  static int SideIndex(int side) { return side > 0 ? 0 : 1; }
  void Halve();

  std::array<std::array<MoveKey, 2>, kListPlies> killers_{};
  std::array<std::array<std::int32_t, kSquares * kSquares>, 2> history_{};
};

}  // namespace velmora
