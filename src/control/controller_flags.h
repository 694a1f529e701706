// The controller's flags: who plays which side, whose turn it is, what the
// engine is doing, the requests that menu commands and board actions leave
// for the controller tick, and the game's end. Plain values, read and
// written on the window's thread only.
#pragma once

#include "shell/playing_mode.h"

namespace velmora {

struct ControllerFlags {
  // --- Playing mode ---------------------------------------------------------
  // The window's design default is Computer - Player; the settings restore
  // the last mode.
  PlayingMode mode = PlayingMode::ComputerPlayer;
  bool human_white() const { return human_plays(mode, 1); }
  bool human_black() const { return human_plays(mode, -1); }
  bool player_player() const { return mode == PlayingMode::PlayerPlayer; }
  bool computer_computer() const { return mode == PlayingMode::ComputerComputer; }

  // --- Turn and search ------------------------------------------------------
  bool white_on_move = true;     // decides which clock runs
  bool engine_to_move = false;   // the engine starts its move at the next tick
  bool engine_thinking = false;  // a move decision runs
  bool tick_busy = false;        // the tick is inside a long step (pondering, a forced move)
  bool ponder_on = false;        // think on the human's time
  bool ponder_result_ready = false;  // the ponder search ended on its own
  bool ponder_miss = false;      // the human did not play the predicted move
  bool pondering_now = false;    // a ponder search is running
  bool clock_running = false;    // the game clocks run

  // --- Requests, carried out by the ticks -------------------------------------
  bool req_mode_pc = false;
  bool req_mode_cp = false;
  bool req_mode_pp = false;
  bool req_mode_cc = false;
  bool req_new_game = false;
  bool req_setup = false;
  bool req_load_game = false;
  bool req_load_position = false;
  bool req_short_analyze = false;
  bool req_draw_offer = false;
  bool req_undo = false;
  bool req_repeat = false;
  bool req_drop = false;
  int drop_from = 0;  // board squares of the requested drop
  int drop_to = 0;
  bool any_mode_request() const { return req_mode_pc || req_mode_cp || req_mode_pp || req_mode_cc; }

  // --- Life cycle -------------------------------------------------------------
  bool startup_running = false;
  bool folder_ok = true;
  bool close_requested = false;
  bool shutdown_done = false;
  bool stop_exit = false;
  bool ip_connected = false;
  bool await_peer_move = false;
  bool setup_mode = false;

  // --- Work of other parts that keeps the tick waiting ------------------------
  bool analysis_running = false;        // middle, long or game analysis
  bool short_analysis_running = false;
  bool batch_job_running = false;       // no windows while it runs
  bool database_busy = false;           // import, lookup or database-window refresh
  bool saving_game = false;
  bool move_execution_running = false;  // a drop is being handled

  // --- Game end ---------------------------------------------------------------
  bool white_won = false;
  bool count_in_stats = false;
  int draw_code = 0;
  bool draw_agreed = false;
  int draw_offer_countdown = 9;
  bool game_over = false;  // a win or a draw ended the game; the board stays as it is
};

}  // namespace velmora
