// Jumping to the first and to the last recorded position of the game.
#include "records/game_record.h"

namespace velmora {

namespace {

bool show_stored(GameRecord& record, WorkerTables& tables, int full_move, int side) {
  const BoardSquares* squares = stored_position(record, full_move, side);
  if (squares == nullptr) return false;
  record.npxoda = full_move;
  record.colxod = side;
  tables.position(kGamePly) = Position::FromSquares(*squares);
  tables.SetSideToMove(kGamePly, side);
  return true;
}

}  // namespace

// A game that began with Black starts from Black's half of pair 1.
NavigationResult go_to_start(GameRecord& record, WorkerTables& tables) {
  NavigationResult result;
  if (record.npxoda == 0) return result;
  const int first_side = began_with_black(record) ? kBlack : kWhite;
  if (!show_stored(record, tables, 1, first_side)) return result;
  record.noxoda = 1;
  result.moved = true;
  result.repeat = ButtonChange::Enable;
  return result;
}

// Nothing happens when the end holds no recorded position (no move yet).
NavigationResult go_to_end(GameRecord& record, WorkerTables& tables) {
  NavigationResult result;
  if (record.npxoda == 0) return result;
  if (!show_stored(record, tables, record.recorded_moves, record.last_mover.side)) return result;
  record.noxoda = record.recorded_moves;
  result.moved = true;
  result.repeat = ButtonChange::Disable;
  result.undo = ButtonChange::Enable;
  return result;
}

}  // namespace velmora
