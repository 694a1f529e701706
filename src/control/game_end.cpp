// Wins, draws, resignation and draw offers.
#include "control/game_end.h"

#include "control/draw_offer.h"
#include "control/end_windows.h"
#include "rules/move_generation.h"

namespace velmora {

namespace {

constexpr int kResignQuestionEntry = 2100;  // "Do you really resign?"

// Carries a game to its end, whether by lack of moves, resignation, a rule or an agreed draw.
// AfterHalfMove looks for an end once a move is in the record and hands over to EndGameByNoMove or
// ShowDrawWindow; ResignCommand goes straight to EndGameByWin. Outside batch jobs both endings
// stop play, then store the result and count the game, then save a tournament game and redraw the
// board. A draw offer takes two steps: OfferDrawCommand stops the engine and leaves a request, and
// RunDrawOffer answers it and, after a refusal, gives the engine its turn back.
constexpr int kFirstOfferMove = 3;

// An outcome that is neither Draw nor WhiteWon is stored as a win for Black, so a new GameOutcome
// value would need its own branch here.
void set_result(GameSession& session, GameOutcome outcome) {
  session.record().header.result = outcome == GameOutcome::Draw      ? GameResult::Draw
                                   : outcome == GameOutcome::WhiteWon ? GameResult::WhiteWon
                                                                      : GameResult::BlackWon;
}

// What every end of a game does to the play: the clocks and the engine
// stop, the board stays as it is.
void stop_play(GameSession& session) {
  ControllerFlags& flags = session.flags;
  flags.clock_running = false;
  flags.ponder_on = false;
  flags.engine_to_move = false;
  flags.game_over = true;
  // Besides asking the search to stop, this starts a new generation, so a decision still on its
  // way back is dropped instead of being played into the finished game.
  session.AbandonRunningDecision();
  session.display.forecast_label.clear();
  session.display.board_locked = true;
  session.menus.offer_draw_enabled = false;
}

void save_if_tournament(GameSession& session) {
  if (session.tournament()) session.game_archive().SaveFinishedGame(session.record());
}

bool batch(const GameSession& session) { return session.flags.batch_job_running; }

}  // namespace

void CountFinishedGame(GameSession& session, GameOutcome outcome) {
  set_result(session, outcome);
  if (!session.flags.count_in_stats) return;
  // Cleared before counting, so a second call for the same game rewrites the result but leaves the
  // statistics alone.
  session.flags.count_in_stats = false;
  count_game(session.stats, outcome, session.flags.human_white());
}

void EndGameByWin(GameSession& session, bool white_won) {
  ControllerFlags& flags = session.flags;
  flags.white_won = white_won;
  const GameOutcome outcome = white_won ? GameOutcome::WhiteWon : GameOutcome::BlackWon;
  if (batch(session)) {
    set_result(session, outcome);
    flags.game_over = true;
    return;
  }
  stop_play(session);
  CountFinishedGame(session, outcome);
  if (session.play.sound) session.window.Beep();
  const WinWindowContent content = win_window_content(white_won, session.texts);
  session.window.ShowWinWindow(content.caption, content.text);
  session.display.result_panel_shown = true;
  save_if_tournament(session);
  session.window.RefreshBoard();
  session.Notify(SessionChange::GameEnded);
}

void EndGameByNoMove(GameSession& session, int side_without_move) {
  // Out of moves loses; in the give-away game it wins.
  const bool loses = !session.engine().giveaway();
  // Sides are opposite numbers, so the minus sign names the opponent: White without a move gives
  // -kWhite, a win for Black, while in the give-away game the value stays kWhite and White wins.
  const int winner = loses ? -side_without_move : side_without_move;
  EndGameByWin(session, winner == kWhite);
}

bool ShowDrawWindow(GameSession& session, int code, const RuleDraw& rule) {
  ControllerFlags& flags = session.flags;
  flags.draw_code = code;
  DrawWindowAnswer answer = DrawWindowAnswer::Ok;
  if (!batch(session)) {
    if (session.play.sound) session.window.Beep();
    answer = session.window.ShowDrawWindow(draw_window_content(code, session.texts, rule));
  }
  flags.draw_agreed = draw_window_agrees(code, answer);
  const bool drawn = draw_window_records_draw(code, answer);
  if (!drawn) return flags.draw_agreed;
  if (batch(session)) {
    set_result(session, GameOutcome::Draw);
    flags.game_over = true;
    return flags.draw_agreed;
  }
  stop_play(session);
  CountFinishedGame(session, GameOutcome::Draw);
  save_if_tournament(session);
  session.window.RefreshBoard();
  session.Notify(SessionChange::GameEnded);
  return flags.draw_agreed;
}

RecordedHalfMove DescribeHalfMove(const GameSession& session, int full_move, int side) {
  const GameRecord& record = session.record();
  RecordedHalfMove move;
  move.full_move = full_move;
  move.side = side;
  move.move_text = std::string(move_text_of(record, full_move, side));
  // The record keeps the route of one half-move, so it is taken over when pair and side both
  // match; otherwise move.route stays at its default.
  if (record.stored_route.full_move == full_move && record.stored_route.side == side)
    move.route = record.stored_route.route;
  move.mode = session.flags.mode;
  move.side_to_move = record.colxod;
  move.engine_report = session.last_report;
  return move;
}

bool AfterHalfMove(GameSession& session, const RecordedHalfMove& move) {
  session.flags.white_on_move = session.side_to_move() == kWhite;
  session.half_move_observer().OnHalfMoveRecorded(move);
  session.window.RefreshBoard();
  session.Notify(move.decision ? SessionChange::EngineMoved : SessionChange::HalfMovePlayed);
  const int side = session.side_to_move();
  if (session.GenerateGameMoves() == 0) {
    EndGameByNoMove(session, side);
    return true;
  }
  if (const RuleDraw draw = find_rule_draw(session.record(), session.tables(), session.engine().giveaway())) {
    ShowDrawWindow(session, draw.code, draw);
    return true;
  }
  return false;
}

void ResignCommand(GameSession& session) {
  ControllerFlags& flags = session.flags;
  if (flags.computer_computer() || flags.game_over || flags.setup_mode) return;
  // A game given up by a slip of the hand is lost for good: ask first.
  if (!session.window.AskYesNo("Velmora", session.Text(kResignQuestionEntry))) return;
  const bool white_won = flags.player_player() ? session.side_to_move() == kBlack : !flags.human_white();
  session.Log(" Resign from user!");
  EndGameByWin(session, white_won);
}

void OfferDrawCommand(GameSession& session) {
  ControllerFlags& flags = session.flags;
  if (flags.computer_computer() || flags.player_player() || flags.game_over || flags.setup_mode) return;
  if (session.record().npxoda < kFirstOfferMove) return;
  session.AbandonRunningDecision();
  // A stopped search alone would leave the engine marked as due to move; clearing the flag holds
  // its turn until RunDrawOffer has answered.
  flags.engine_to_move = false;
  flags.ponder_on = false;
  flags.req_draw_offer = true;
}

namespace {

DrawOfferInput offer_input(GameSession& session) {
  Engine& engine = session.engine();
  const Position& board = session.board();
  DrawOfferInput input;
  input.last_score = engine.last_score;
  input.score_before = session.score_before_last;
  input.engine_side = session.flags.human_white() ? kBlack : kWhite;
  input.white_pieces = board.CountPieces(kWhite);
  input.black_pieces = board.CountPieces(kBlack);
  input.legal_moves = session.GenerateGameMoves();
  input.endgame_covered = session.EndgameCovers(kGamePly);
  // When the databases do not cover the position, endgame_found and endgame_value keep their
  // defaults.
  if (input.endgame_covered) {
    // The probe reads the engine's own tables, with the moves generated.
    WorkerTables& tables = engine.tables();
    tables.position(1) = board;
    tables.SetSideToMove(1, session.side_to_move());
    GenerateSuccessors(tables, 1, session.side_to_move());
    const EndgameAnswer answer = engine.endgames().ProbeWithMove(engine, 1, session.side_to_move());
    input.endgame_found = answer.found;
    input.endgame_value = answer.value;
  }
  return input;
}

}  // namespace

void RunDrawOffer(GameSession& session) {
  ControllerFlags& flags = session.flags;
  // Cleared before the game-over test, so a request that comes too late is used up rather than
  // left for a later game.
  flags.req_draw_offer = false;
  flags.ponder_on = false;
  session.menus.offer_draw_enabled = false;
  if (flags.game_over) return;
  session.Log(" Offer draw from user!");
  if (engine_accepts_draw(offer_input(session))) {
    // A ponder result finished earlier must not be taken up as a move once the draw is agreed.
    flags.ponder_result_ready = false;
    ShowDrawWindow(session, kDrawAgreed);
    return;
  }
  ShowDrawWindow(session, kDrawOfferDeclined);
  // The offer stopped the engine's turn; it is still the engine's to play.
  if (session.engine_plays(session.side_to_move())) flags.engine_to_move = true;
}

}  // namespace velmora
