// Undo and Repeat move.
#include "control/undo_repeat.h"

namespace velmora {

namespace {

bool has_move_behind(const GameRecord& record) {
  if (record.colxod == kWhite) {
    return record.npxoda > 1 && stored_position(record, record.npxoda - 1, kBlack) != nullptr;
  }
  // Only the first pair of a game Black began lacks White's half.
  return stored_position(record, record.npxoda, kWhite) != nullptr && !(record.npxoda == 1 && began_with_black(record));
}

bool take_back_one(GameSession& session) {
  return take_back_half_move(session.record(), session.tables(), session.protocol).taken;
}

void show_position_after_navigation(GameSession& session) {
  session.SetSideToMove(session.record().colxod);
  session.GenerateGameMoves();
  session.menus.undo_enabled = has_move_behind(session.record());
  session.menus.repeat_enabled = has_move_ahead(session.record());
  session.window.RefreshBoard();
}

}  // namespace

bool has_move_ahead(const GameRecord& record) {
  const int side = record.colxod;
  if (is_blank_move_text(move_text_of(record, record.npxoda, side))) return false;
  const int next_move = side == kWhite ? record.npxoda : record.npxoda + 1;
  return stored_position(record, next_move, -side) != nullptr;
}

void UndoCommand(GameSession& session) {
  session.flags.count_in_stats = false;
  session.AbandonRunningDecision();
  session.flags.req_undo = true;
}

void RepeatCommand(GameSession& session) { session.flags.req_repeat = true; }

void RunUndo(GameSession& session) {
  ControllerFlags& flags = session.flags;
  GameRecord& record = session.record();
  if (session.tournament() || flags.analysis_running || flags.req_mode_cc) return;
  if (!has_move_behind(record)) {
    session.menus.undo_enabled = false;
    return;
  }
  // At White's first move the human playing White has nothing to take back.
  if (record.npxoda == 1 && record.colxod == kWhite && flags.human_white()) {
    session.menus.undo_enabled = false;
    return;
  }
  session.Log("---< move undo  ");
  if (record.colxod != kWhite && record.colxod != kBlack) {
    session.Log(" ERROR UNDO_MOVE  colxod=" + std::to_string(record.colxod));
    return;
  }
  bool taken = take_back_one(session);
  if (taken && !flags.player_player() && !flags.computer_computer()) {
    // The engine's answer came last: the human's move before it goes too,
    // so that the human is to move again.
    if (session.engine_plays(record.colxod) && has_move_behind(record)) take_back_one(session);
  }
  if (!taken) {
    session.menus.undo_enabled = false;
    return;
  }
  session.AbandonRunningDecision();
  flags.ponder_on = false;
  flags.ponder_result_ready = false;
  // The forecast of a move taken back no longer holds.
  session.last_report.reset();
  // A finished game taken back is unfinished again.
  if (flags.game_over) record.header.result = GameResult::Unknown;
  flags.game_over = false;
  // Back at a position where the engine is to move (its first move in
  // Computer - Player), it plays again.
  flags.engine_to_move = !flags.player_player() && session.engine_plays(record.colxod);
  session.display.board_locked = false;
  show_position_after_navigation(session);
  session.Notify(SessionChange::HalfMoveTakenBack);
}

void RunRepeat(GameSession& session) {
  ControllerFlags& flags = session.flags;
  GameRecord& record = session.record();
  if (session.tournament() || flags.setup_mode || flags.analysis_running || flags.any_mode_request()) return;
  if (record.npxoda < 0 || record.npxoda > kMaxHalfMoves) {
    session.Log(" ERROR-2728 Repeat_move  npxoda=" + std::to_string(record.npxoda));
    return;
  }
  if (!has_move_ahead(record)) {
    session.menus.repeat_enabled = false;
    return;
  }
  flags.count_in_stats = false;
  const int side = record.colxod;
  const int next_move = side == kWhite ? record.npxoda : record.npxoda + 1;
  const BoardSquares* after = stored_position(record, next_move, -side);
  record.npxoda = next_move;
  record.noxoda += side == kBlack ? 1 : 0;
  session.tables().position(kGamePly) = Position::FromSquares(*after);
  session.SetSideToMove(-side);
  session.clocks.RestoreFromHistory(record.npxoda);
  show_position_after_navigation(session);
  session.Notify(SessionChange::HalfMovePlayed);
}

}  // namespace velmora
