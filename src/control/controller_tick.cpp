// The controller tick and the undo/repeat tick.
#include "control/controller_tick.h"

#include "control/engine_turn.h"
#include "control/game_end.h"
#include "control/game_start.h"
#include "control/human_move.h"
#include "control/mode_switch.h"
#include "control/undo_repeat.h"

namespace velmora {

namespace {

constexpr const char* kFolderError =
    "ERROR 3314  The program cannot be run twice in the same folder or no write permissions on this folder!!!";

// Steps 1 to 3, shared by both ticks. False: the tick does nothing more.
bool tick_may_run(GameSession& session) {
  ControllerFlags& flags = session.flags;
  // 1.
  if (flags.close_requested && !flags.shutdown_done) session.hooks.shutdown_sequence();
  // 2.
  if (flags.startup_running || flags.stop_exit || flags.database_busy) return false;
  // 3.
  if (!flags.folder_ok) {
    session.controller_interval_ms = kStoppedControllerIntervalMs;
    session.window.Inform("Velmora", kFolderError);
    session.hooks.terminate_process();
    return false;
  }
  if (session.controller_interval_ms != kKeptControllerIntervalMs) session.controller_interval_ms = kControllerIntervalMs;
  return true;
}

bool idle(const GameSession& session) {
  const ControllerFlags& flags = session.flags;
  return !flags.tick_busy && !flags.engine_thinking && !flags.analysis_running;
}

// Step 8: the mode switches, in the order of the menu.
void run_mode_requests(GameSession& session) {
  ControllerFlags& flags = session.flags;
  if (!idle(session) || session.display.setup_panel_shown) return;
  const std::pair<bool*, PlayingMode> requests[] = {{&flags.req_mode_pc, PlayingMode::PlayerComputer},
                                                    {&flags.req_mode_cp, PlayingMode::ComputerPlayer},
                                                    {&flags.req_mode_pp, PlayingMode::PlayerPlayer},
                                                    {&flags.req_mode_cc, PlayingMode::ComputerComputer}};
  for (const auto& [request, mode] : requests) {
    if (!*request) continue;
    session.window.SetApplicationTitle("Velmora");
    *request = false;
    RunModeSwitch(session, mode);
  }
}

// Step 10: the engine's move.
void run_engine_move(GameSession& session) {
  ControllerFlags& flags = session.flags;
  if (!flags.engine_to_move || !idle(session) || flags.req_setup || flags.ponder_on || flags.req_load_game ||
      flags.move_execution_running)
    return;
  if (flags.draw_agreed && flags.game_over) {
    flags.engine_to_move = false;
    return;
  }
  flags.engine_thinking = true;
  flags.engine_to_move = false;
  RunEngineTurn(session);
}

void run_load(GameSession& session) {
  const PendingLoad load = session.pending_load;
  session.pending_load = {};
  const bool read = load.position ? session.game_file_loader().LoadPosition(load.file)
                                  : session.game_file_loader().LoadGame(load.file);
  if (!read) {
    session.Log(" load failed file=" + load.file.string());
    return;
  }
  if (load.position) {
    // The position stands in the set-up mode, off the clock.
    session.flags.clock_running = false;
    session.flags.game_over = false;
    session.SetSideToMove(session.record().colxod);
    session.GenerateGameMoves();
    session.window.RefreshBoard();
    session.Notify(SessionChange::GameRead);
    return;
  }
  // A loaded game is looked at, not played on the clock.
  StartViewingReadGame(session);
}

// Step 11: the requests that start something new.
void run_start_requests(GameSession& session) {
  ControllerFlags& flags = session.flags;
  struct Request {
    bool* flag;
    void (*run)(GameSession&);
  };
  const Request requests[] = {{&flags.req_load_game, run_load},
                              {&flags.req_load_position, run_load},
                              {&flags.req_new_game, RunNewGame},
                              {&flags.req_setup, RunSetup},
                              {&flags.req_short_analyze, nullptr}};
  for (const Request& request : requests) {
    if (!*request.flag || !idle(session)) continue;
    session.window.SetApplicationTitle("Velmora");
    *request.flag = false;
    flags.ponder_on = false;
    // The short analysis of a position belongs to the analysis tools.
    if (request.run != nullptr) request.run(session);
  }
}

// Step 12: the human's only move is played for him, or the engine thinks
// on his time.
void run_ponder_start(GameSession& session) {
  ControllerFlags& flags = session.flags;
  if (!flags.ponder_on || !idle(session) || flags.ponder_result_ready || flags.req_undo ||
      flags.computer_computer() || flags.game_over)
    return;
  // A network peer's move is read by step 13 of a later tick: a search on
  // its time would hold this tick and the peer's move with it.
  if (flags.ip_connected) return;
  flags.tick_busy = true;
  if (session.play.autocapture && session.GenerateGameMoves() == 1) {
    const Move& only = session.tables().record(kGamePly, 1);
    DropOnBoard(session, only.from(), only.to());
    flags.tick_busy = false;
    return;
  }
  if (session.EndgameCovers(kGamePly)) {
    flags.ponder_on = false;
  } else {
    RunPondering(session);
  }
  flags.tick_busy = false;
}

// Step 13: the network peer's move.
void run_network(GameSession& session) {
  const ControllerFlags& flags = session.flags;
  if (!flags.ip_connected || !flags.await_peer_move || !session.hooks.read_peer_moves) return;
  const bool engine_about_to_move = flags.engine_to_move && !flags.tick_busy && !flags.req_setup && !flags.ponder_on &&
                                    !flags.req_load_game && !flags.analysis_running;
  if (engine_about_to_move) return;
  session.Log(" в Timer3 READ_move_ip вызываем и ждем ответа от противникa");
  session.hooks.read_peer_moves();
}

}  // namespace

void ControllerTick(GameSession& session) {
  ControllerFlags& flags = session.flags;
  if (!tick_may_run(session)) return;
  // 4.
  session.window.PumpEvents();
  if (flags.saving_game) return;
  // 6. The drop the click-click input asked for.
  if (flags.req_drop) {
    flags.req_drop = false;
    DropOnBoard(session, flags.drop_from, flags.drop_to);
  }
  // 8.
  run_mode_requests(session);
  // 9.
  if (flags.req_draw_offer && !flags.tick_busy && !flags.engine_thinking) RunDrawOffer(session);
  // 10.
  run_engine_move(session);
  // 11.
  run_start_requests(session);
  // 12.
  run_ponder_start(session);
  // 13.
  run_network(session);
}

void UndoRepeatTick(GameSession& session) {
  ControllerFlags& flags = session.flags;
  if (!tick_may_run(session)) return;
  // Neither may change the board under a running search.
  if (flags.tick_busy || flags.engine_thinking) return;
  if (flags.req_repeat) {
    flags.req_repeat = false;
    RunRepeat(session);
  }
  if (flags.req_undo && !flags.analysis_running && !flags.short_analysis_running) {
    flags.req_undo = false;
    flags.ponder_on = false;
    RunUndo(session);
    flags.ponder_result_ready = false;
    session.ponder_position = {};
  }
}

bool AnalysisButtonsFollowMenu(const GameSession& session) {
  return !session.flags.startup_running && !session.flags.stop_exit && !session.flags.shutdown_done;
}

void LoadRequest(GameSession& session, const std::filesystem::path& file, bool position) {
  session.pending_load = PendingLoad{file, position};
  session.AbandonRunningDecision();
  session.flags.engine_to_move = false;
  (position ? session.flags.req_load_position : session.flags.req_load_game) = true;
}

}  // namespace velmora
