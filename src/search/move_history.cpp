// Killer moves and the history of cut-offs.
#include "search/move_history.h"

namespace velmora {

void MoveHistory::BeginDecision() {
  for (auto& ply : killers_) ply = {};
  Halve();
}

void MoveHistory::Halve() {
  for (auto& side : history_)
    for (std::int32_t& score : side) score /= 2;
}

void MoveHistory::RecordCutoff(int ply, int side, MoveKey move, int remaining) {
  if (ply < 0 || ply >= kListPlies || move.from < 1 || move.to < 1) return;
  std::array<MoveKey, 2>& killers = killers_[static_cast<std::size_t>(ply)];
  if (!(killers[0] == move)) {
    killers[1] = killers[0];
    killers[0] = move;
  }
  const int depth = remaining < 1 ? 1 : remaining;
  std::int32_t& score = history_[SideIndex(side)][static_cast<std::size_t>(move.from * kSquares + move.to)];
  score += depth * depth;
  if (score > kHistoryCeiling) Halve();
}

std::int32_t MoveHistory::Score(int ply, int side, MoveKey move) const {
  const std::array<MoveKey, 2>& killers = killers_[static_cast<std::size_t>(ply)];
  if (killers[0] == move) return kFirstKillerScore;
  if (killers[1] == move) return kSecondKillerScore;
  return history_[SideIndex(side)][static_cast<std::size_t>(move.from * kSquares + move.to)];
}

}  // namespace velmora
