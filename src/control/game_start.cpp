// New game, set-up and Go.
#include "control/game_start.h"

#include "control/clock_control.h"
#include "control/playing_model.h"
#include "records/notation.h"

namespace velmora {

namespace {

// Starts games and prepares the starting position. NewGameCommand and SetupCommand stop the engine
// and the clocks at once and leave a request; RunNewGame and RunSetup do the rest, and return
// without action while an analysis or database work is running. RunNewGame ends in Go, which
// checks the board, drops the state of the previous game, rebuilds the record from the position
// and decides whether the engine moves first. The side to begin reaches Go through
// display.whites_begin, so that has to be set beforehand.
constexpr int kIncorrectPositionEntry = 260;

// A sound position (the same check as for positions read from text) with
// pieces of both sides.
bool position_can_be_played(const Position& position) {
  return !position_problem(position) && position.CountPieces(kWhite) >= 1 && position.CountPieces(kBlack) >= 1;
}

// Play from the position on the board: the record starts afresh from it.
void start_record_from_board(GameSession& session, int side) {
  // Copied first, because reset_record works on the same tables and would wipe out the position
  // that is to be stored.
  const BoardSquares start = session.board().Squares();
  reset_record(session.record(), session.tables());
  store_start_position(session.record(), session.tables(), start, side);
  session.SetSideToMove(side);
  // An empty FEN marks a game from the standard position; other starts are written out with the
  // side to move. The board is read back here, so this has to follow store_start_position.
  session.record().header.fen = is_standard_start(session.board()) ? std::string() : position_to_fen(session.board(), side);
}

// The engine's forecast, best line and score of the game that went.
void forget_engine_report(GameSession& session) {
  session.last_line.clear();
  session.last_report.reset();
  session.display.best_line.clear();
  session.display.forecast_label.clear();
  session.score_before_last = 0;
  session.pending_evaluation.reset();
  session.engine().last_score = 0;
}

void forget_previous_game(GameSession& session) {
  ControllerFlags& flags = session.flags;
  ++session.generation;
  flags.game_over = false;
  flags.draw_agreed = false;
  flags.draw_code = 0;
  flags.ponder_on = false;
  flags.ponder_result_ready = false;
  flags.ponder_miss = false;
  session.ponder_hit = false;
  session.ponder_position = {};
  forget_engine_report(session);
  session.engine().NewGame();
  session.menus.undo_enabled = false;
  session.menus.repeat_enabled = false;
  session.menus.offer_draw_enabled = false;
}

}  // namespace

bool is_standard_start(const Position& position) {
  return position.SameSquares(Position::Initial());
}

void NewGameCommand(GameSession& session) {
  if (session.display.setup_panel_shown) return;
  ControllerFlags& flags = session.flags;
  session.display.forecast_label.clear();
  session.display.chart_shown = false;
  flags.draw_offer_countdown = 9;
  // The command can arrive through PumpEvents while the engine is still thinking, so the search is
  // told to stop here and the record is reset later, in RunNewGame.
  session.AbandonRunningDecision();
  flags.engine_to_move = false;
  session.menus.offer_draw_enabled = false;
  flags.clock_running = false;
  flags.ponder_on = false;
  ResetClocks(session);
  flags.req_new_game = true;
}

void RunNewGame(GameSession& session) {
  ControllerFlags& flags = session.flags;
  if (flags.analysis_running || flags.database_busy) return;
  // Clears the click memory, hints and other input state but carries over the piece chosen for
  // set-up.
  session.input = BoardInputState{.selected_piece = session.input.selected_piece};
  ++session.games_started;
  // Go takes the beginning side from this, so a Black start left over from an earlier set-up has
  // to be cleared first.
  session.display.whites_begin = true;
  flags.setup_mode = false;
  session.display.setup_panel_shown = false;
  reset_record(session.record(), session.tables());
  session.SetSideToMove(kWhite);
  flags.count_in_stats = true;
  Go(session);
  session.Log(" New game from user!");
}

void Go(GameSession& session) {
  ControllerFlags& flags = session.flags;
  // 1. A position no game can reach is refused.
  if (!position_can_be_played(session.board())) {
    session.display.last_message = session.Text(kIncorrectPositionEntry);
    session.window.Inform("Velmora", session.display.last_message);
    RunNewGame(session);
    return;
  }
  // 2. The board opens for the human; the clocks show zero.
  session.display.board_locked = false;
  session.clocks.ResetShown();
  session.clocks.NoteReference(session.clock.NowMs());
  const int side = session.display.whites_begin ? kWhite : kBlack;
  forget_previous_game(session);
  start_record_from_board(session, side);
  session.game_file.clear();
  // 3. The panels.
  session.display.result_panel_shown = false;
  session.display.setup_panel_shown = false;
  flags.setup_mode = false;
  session.display.forecast_label_shown = session.play.forecast;
  // 4. Whose move.
  session.GenerateGameMoves();
  flags.engine_to_move = session.engine_plays(side);
  // 5. Only games against the engine from the standard start count.
  flags.count_in_stats = !flags.computer_computer() && !flags.player_player() && is_standard_start(session.board());
  // 6.
  flags.white_on_move = side == kWhite;
  RefreshModelMenus(session);
  session.window.RefreshBoard();
  session.Notify(SessionChange::GameStarted);
}

void StartViewingReadGame(GameSession& session) {
  ControllerFlags& flags = session.flags;
  ++session.generation;
  flags.clock_running = false;
  flags.game_over = false;
  flags.engine_to_move = false;
  flags.ponder_on = false;
  flags.ponder_result_ready = false;
  forget_engine_report(session);
  session.clocks.NoteReference(session.clock.NowMs());
  session.SetSideToMove(session.record().colxod);
  session.GenerateGameMoves();
  session.window.RefreshBoard();
  session.Notify(SessionChange::GameRead);
}

void SetupCommand(GameSession& session) {
  ControllerFlags& flags = session.flags;
  session.Log(" setupClick");
  // RunSetup copies this flag to decide whether the panel opens. RunNewGame clears it, so a new
  // game carried out in between leaves the panel closed.
  flags.setup_mode = true;
  session.AbandonRunningDecision();
  flags.engine_to_move = false;
  flags.ponder_on = false;
  flags.clock_running = false;
  flags.req_setup = true;
}

void RunSetup(GameSession& session) {
  ControllerFlags& flags = session.flags;
  if (flags.analysis_running || flags.database_busy) return;
  session.display.forecast_label.clear();
  session.display.forecast_label_shown = false;
  session.display.whites_begin = session.side_to_move() == kWhite;
  session.display.setup_panel_shown = flags.setup_mode;
  session.menus.repeat_enabled = false;
  session.display.board_locked = true;
  session.GenerateGameMoves();
  session.window.RefreshBoard();
  flags.engine_to_move = false;
  RefreshModelMenus(session);
  session.Notify(SessionChange::Setup);
}

void ClearSetupBoard(GameSession& session) {
  if (!session.display.setup_panel_shown) return;
  // Starts at 1 to leave the border value in square 0 alone.
  for (int s = 1; s <= kSquareCount; ++s) session.board()[s] = kEmpty;
  session.input.last_setup_square = 0;
  session.window.RefreshBoard();
}

void StandardSetupBoard(GameSession& session) {
  if (!session.display.setup_panel_shown) return;
  session.board() = Position::Initial();
  session.input.last_setup_square = 0;
  session.window.RefreshBoard();
}

void SetWhitesBegin(GameSession& session, bool whites_begin) {
  session.display.whites_begin = whites_begin;
  // Box and record change together, so the side to move is right during set-up as well as when Go
  // takes it from the box.
  session.SetSideToMove(whites_begin ? kWhite : kBlack);
  session.window.RefreshBoard();
}

}  // namespace velmora
