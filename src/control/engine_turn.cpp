// The engine's turn, pondering and Stop.
#include "control/engine_turn.h"

#include "control/clock_control.h"
#include "control/draw_offer.h"
#include "control/end_windows.h"
#include "control/game_end.h"
#include "rules/move_generation.h"

namespace velmora {

namespace {

constexpr std::int64_t kLongThinkingMs = 5000;
constexpr std::int64_t kTournamentLongThinkingMs = 3'600'000;

// The engine's last scores survive a search that is thrown away: the next
// decision and the draw offer read them.
struct EngineMemory {
  int last_score = 0;
  int last_best_index = 0;
  int score_before_last = 0;
};
EngineMemory remember(GameSession& session) {
  return {session.engine().last_score, session.engine().last_best_index, session.score_before_last};
}
void restore(GameSession& session, const EngineMemory& memory) {
  session.engine().last_score = memory.last_score;
  session.engine().last_best_index = memory.last_best_index;
  session.score_before_last = memory.score_before_last;
}

// A decision with the request it answered: the report of its move is
// built from both.
struct Decision {
  DecisionRequest request;
  DecisionResult result;
};

Decision decide(GameSession& session, const Position& position, int side, std::int64_t budget_ms, bool ponder) {
  DecisionRequest request;
  request.position = position;
  request.side = side;
  if (session.options.fixed_depth > 0) {
    request.max_depth = session.options.fixed_depth;
  } else if (!ponder) {
    request.budget_ms = budget_ms;
    if (session.time.game_clock_mode) request.clock_remaining_ms = session.clocks.RemainingOf(side);
  }
  session.pending_evaluation.reset();
  session.score_before_last = session.engine().last_score;
  // The engine's reports speak the user's notation and language.
  ReportSettings& report = session.engine().settings().report;
  report.notation = session.play.notation;
  report.language = session.texts.language();
  DecisionResult result = DecideMove(session.engine(), request);
  return {request, std::move(result)};
}

// What is shown and logged after the engine's decided move: the assessment
// in the forecast label, the best line, and the forecast its protocol line
// carries. Built at once, while the engine's tables still hold what the
// decision found.
void report_decided_move(GameSession& session, const Decision& decision) {
  MoveReportContext context;
  context.pairing = session.flags.mode;
  context.full_move = session.record().npxoda;
  context.tournament = session.tournament();
  context.free_move = session.input.free_move;
  MoveReport report = ReportDecidedMove(session.engine(), decision.request, decision.result, context);
  session.display.forecast_label = report.assessment;
  session.display.best_line = report.best_line;
  session.last_report = std::move(report);
}

// The decided move's number in the game's move list: the decision's own
// index when it is the move from and to the decided squares (the list is
// generated the same way), else the first move that matches them.
int game_index_of(GameSession& session, const DecisionResult& result, int side) {
  WorkerTables& tables = session.tables();
  GenerateSuccessors(tables, kGamePly, side);
  const auto matches = [&](int index) {
    const MoveTextResult move = move_text(tables, kGamePly, index, session.play.notation);
    return move.start == result.from && move.end == result.to;
  };
  if (result.best_index >= 1 && result.best_index <= tables.kvs(kGamePly) && matches(result.best_index))
    return result.best_index;
  for (int index = 1; index <= tables.kvs(kGamePly); ++index)
    if (matches(index)) return index;
  return 0;
}

// The engine's own draw offer after its move.
void consider_engine_draw_offer(GameSession& session, int score) {
  ControllerFlags& flags = session.flags;
  if (!engine_offers_draw(flags.draw_offer_countdown, session.EndgameCovers(kGamePly), session.engine().giveaway(), score))
    return;
  if (flags.batch_job_running || flags.short_analysis_running || flags.computer_computer()) {
    // Nobody to ask: the offer counts as accepted.
    ShowDrawWindow(session, kDrawAgreed);
  } else {
    ShowDrawWindow(session, kDrawEngineOffers);
  }
  session.window.RefreshBoard();
}

// Plays the engine's decided move in the game. Returns false when the game
// could not take it.
bool play_engine_move(GameSession& session, const Decision& decision, int side) {
  const DecisionResult& result = decision.result;
  GameRecord& record = session.record();
  const int index = game_index_of(session, result, side);
  if (index == 0) {
    session.Log(" ERROR ENGINE_MOVE not in list from=" + std::to_string(result.from) + " to=" + std::to_string(result.to));
    return false;
  }
  report_decided_move(session, decision);
  const int completed_move = record.npxoda;
  if (!session.RecordHalfMove(index)) return false;
  if (session.pending_evaluation && append_evaluation(record, *session.pending_evaluation, session.protocol))
    session.display.chart_shown = true;  // a new game hid the chart until the engine's first move
  session.pending_evaluation.reset();
  session.last_line = result.pv;
  GivePeriodBonus(session, side, completed_move);
  RecordedHalfMove move = DescribeHalfMove(session, completed_move, side);
  move.decision = result;
  if (AfterHalfMove(session, move)) return true;
  consider_engine_draw_offer(session, result.value);
  return true;
}

// Step 5 of the turn: what the engine does next.
void after_engine_move(GameSession& session) {
  ControllerFlags& flags = session.flags;
  session.menus.analysis_items_enabled = session.play.model == GameModel::Analytic;
  if (flags.game_over) return;
  const bool against_human = flags.mode == PlayingMode::PlayerComputer || flags.mode == PlayingMode::ComputerPlayer;
  flags.ponder_on = flags.clock_running && against_human && !session.EndgameCovers(kGamePly);
  if (flags.computer_computer()) flags.engine_to_move = true;
  if (!session.engine_plays(session.side_to_move())) session.display.board_locked = false;
  session.menus.undo_enabled = true;
}

// The decision ended: play its move, or see why there is none.
void finish_decision(GameSession& session, const Decision& decision, int side) {
  const DecisionResult& result = decision.result;
  if (result.internal_error) {
    // An inconsistent search cannot be trusted further: shut down in order.
    session.Log(" ERROR the search stopped on an internal error; shutting down");
    session.flags.close_requested = true;
    return;
  }
  if (!result.has_move) {
    EndGameByNoMove(session, side);
    return;
  }
  if (play_engine_move(session, decision, side)) after_engine_move(session);
}

}  // namespace

void RunEngineTurn(GameSession& session) {
  ControllerFlags& flags = session.flags;
  Engine& engine = session.engine();
  const int side = session.side_to_move();
  const std::uint64_t generation = session.generation;

  // 1. The engine takes the board.
  if (!flags.shutdown_done) {
    session.menus.analysis_items_enabled = false;
    engine.ClearStop();
    flags.ponder_miss = false;
    session.display.forecast_label.clear();
    flags.clock_running = true;
    flags.ponder_on = false;
    flags.ponder_result_ready = false;
    session.display.board_locked = true;
  }
  const std::int64_t budget = EngineThinkingTime(session, side);
  const EngineMemory memory = remember(session);

  // 2. The decision.
  const Decision decision = decide(session, session.board(), side, budget, false);
  flags.engine_thinking = false;
  if (session.generation != generation) {
    // A new game, an undo or a mode switch came while it thought.
    restore(session, memory);
    return;
  }
  // 3. to 5.
  finish_decision(session, decision, side);
}

namespace {

// Step 2 of pondering: the human's likely reply, as a number in his move list.
int predicted_reply(GameSession& session, int human) {
  WorkerTables& tables = session.tables();
  const int count = session.GenerateGameMoves();
  const auto find = [&](int from, int to) {
    for (int i = 1; i <= count; ++i)
      if (tables.record(kGamePly, i).from() == from && tables.record(kGamePly, i).to() == to) return i;
    return 0;
  };
  int index = 0;
  if (session.last_line.size() >= 2) index = find(session.last_line[1].from, session.last_line[1].to);
  if (index == 0 && session.engine().settings().databases.adv_search_in_db) {
    Engine& engine = session.engine();
    engine.tables().position(1) = session.board();
    engine.tables().SetSideToMove(1, human);
    GenerateSuccessors(engine.tables(), 1, human);
    const BookAnswer answer = engine.book().Lookup(engine, 1, human, 0);
    if (answer.found) index = find(answer.from, answer.to);
  }
  if (index == 0 && count > 1) index = std::uniform_int_distribution<int>(1, count - 1)(session.random);
  if (index < 1 || index > count) index = 1;
  return index;
}

}  // namespace

void RunPondering(GameSession& session) {
  ControllerFlags& flags = session.flags;
  Engine& engine = session.engine();
  // 1.
  if (flags.database_busy || flags.computer_computer() || flags.analysis_running) return;
  // 2. and 3. The predicted reply, on the ply above the game's.
  const int human = session.side_to_move();
  if (session.GenerateGameMoves() == 0) return;
  const int reply = predicted_reply(session, human);
  MakeMoveRecord(session.tables(), kGamePly, reply);
  Position predicted = session.tables().position(kGamePly + 1);
  predicted[0] = kBorder;
  session.tables().position(kGamePly + 1) = predicted;
  if (session.EndgameCovers(kGamePly + 1)) {
    flags.ponder_on = false;
    return;
  }
  // 4. The search on the human's time.
  session.ponder_position = predicted.Squares();
  session.ponder_hit = false;
  flags.ponder_miss = false;
  flags.pondering_now = true;
  const std::uint64_t generation = session.generation;
  const EngineMemory memory = remember(session);
  engine.ClearStop();
  const Decision decision = decide(session, predicted, -human, -1, true);
  const DecisionResult& result = decision.result;
  flags.pondering_now = false;
  flags.engine_thinking = false;  // set when a hit made it the engine's real search
  const bool hit = session.ponder_hit;
  session.ponder_hit = false;
  session.ponder_position = {};
  if (session.generation != generation) {
    restore(session, memory);
    return;
  }
  if (hit) {
    finish_decision(session, decision, -human);
    return;
  }
  // No move of the human yet (the search ended by itself), or another move
  // than the predicted one: nothing is played.
  restore(session, memory);
  if (!flags.ponder_miss && !result.stopped) {
    flags.ponder_result_ready = true;
  } else {
    flags.ponder_on = false;
  }
}

void StopCommand(GameSession& session) {
  const std::int64_t limit = session.tournament() ? kTournamentLongThinkingMs : kLongThinkingMs;
  if (session.time.time_for_move_ms <= limit) return;
  session.Log(" break from user!");
  session.engine().RequestStop();
}

}  // namespace velmora
