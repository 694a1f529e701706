// Mode switches, Autocapture and the give-away toggle.
#include "control/mode_switch.h"

#include "control/playing_model.h"
#include "shell/protocol_lines.h"
#include "shell/system_info.h"

namespace velmora {

namespace {

const char* log_line_of(PlayingMode mode) {
  switch (mode) {
    case PlayingMode::PlayerComputer: return " F5 from user!";
    case PlayingMode::ComputerPlayer: return " F6 from user!";
    case PlayingMode::PlayerPlayer: return " F7 from user!";
    case PlayingMode::ComputerComputer: return " F8 from user!";
  }
  return "";
}

// Returns a reference so that the caller can raise the flag itself. ComputerComputer leaves the
// switch and takes the final return, which gives every path a valid flag to refer to.
bool& request_of(ControllerFlags& flags, PlayingMode mode) {
  switch (mode) {
    case PlayingMode::PlayerComputer: return flags.req_mode_pc;
    case PlayingMode::ComputerPlayer: return flags.req_mode_cp;
    case PlayingMode::PlayerPlayer: return flags.req_mode_pp;
    case PlayingMode::ComputerComputer: break;
  }
  return flags.req_mode_cc;
}

char level_letter(Level level) {
  return level == Level::Easy ? 'E' : level == Level::Medium ? 'M' : 'H';
}

ProtocolHeaderState header_state(GameSession& session) {
  Engine& engine = session.engine();
  const DatabaseSwitches& switches = engine.settings().databases;
  ProtocolHeaderState state;
  state.giveaway = engine.giveaway();
  state.position_db_search = switches.search_in_db;
  state.advanced_search = switches.adv_search_in_db;
  state.selfteaching = switches.selfteaching;
  state.endgame_databases = switches.endgames_db;
  state.opening_book_item = switches.opening_books;
  // The menu item alone is not enough: with opening_books on and search_in_db off, the item shows
  // as set but the book as not in use.
  state.opening_book_in_use = switches.opening_books && switches.search_in_db;
  state.easy_level = engine.level() == Level::Easy;
  state.level_letter = level_letter(engine.level());
  state.date_time = protocol_date_time();
  state.os_text = operating_system_text();
  return state;
}

void write_protocol_header(GameSession& session, PlayingMode mode) {
  const auto text_of = [&session](int base) { return std::string(session.texts.Text(base)); };
  for (const std::string& line :
       protocol_mode_header(header_state(session), mode, time_control_of(session.time), text_of))
    session.Log(line);
}

}  // namespace

// Stops the running decision and raises the request flag; the switch itself is made by
// RunModeSwitch. Nothing here touches the board or the side to move.
void ModeCommand(GameSession& session, PlayingMode mode) {
  ControllerFlags& flags = session.flags;
  // Player - Player is left out here, so flags.mode keeps the old pairing until RunModeSwitch sets
  // it.
  if (mode != PlayingMode::PlayerPlayer) flags.mode = mode;
  session.clocks.NoteReference(session.clock.NowMs());
  // On move 1 with White to move there is nothing to take back. With Black to move, or from move 2
  // on, Undo is offered.
  session.menus.undo_enabled = session.record().npxoda > 1 || session.side_to_move() == kBlack;
  session.AbandonRunningDecision();
  flags.ponder_on = false;
  request_of(flags, mode) = true;
}

void RunModeSwitch(GameSession& session, PlayingMode mode) {
  ControllerFlags& flags = session.flags;
  // A switch that arrives during an analysis or database work is dropped before anything changes;
  // it is not kept for later here.
  if (flags.analysis_running || flags.database_busy) return;
  flags.mode = mode;
  // 1. A capture route chosen before belongs to the old pairing's file.
  forget_route(session.record());
  // 2.
  session.menus.resign_enabled = !flags.computer_computer();
  // 3. Play goes on from the board, with the side whose clock runs.
  const int side = flags.white_on_move ? kWhite : kBlack;
  // The side must be set before the moves are generated below, since the list is made for the side
  // to move.
  session.SetSideToMove(side);
  // A finished game stays finished: switching the mode then does not set the engine thinking.
  flags.engine_to_move = !flags.game_over && session.engine_plays(side);
  // 4.
  session.GenerateGameMoves();
  if (mode != PlayingMode::PlayerPlayer && !flags.batch_job_running) write_protocol_header(session, mode);
  // Filling the header anew would lose the result of a finished game, so it is saved first and put
  // back when the game is over. A game still in progress keeps whatever the fill sets.
  const GameResult result = session.record().header.result;
  fill_header_for_new_game(session.record().header, local_now());
  if (flags.game_over) session.record().header.result = result;
  // 5.
  session.Log(log_line_of(mode));
  session.window.RefreshBoard();
}

void WriteStartupProtocolHeader(GameSession& session) {
  const auto text_of = [&session](int base) { return std::string(session.texts.Text(base)); };
  session.Log(protocol_startup_header(header_state(session), text_of));
}

// Only flips the setting. EndOfHumanMove reads it after a human move in Player - Player, so forced
// moves start to play themselves from the next such move.
void AutocaptureCommand(GameSession& session) { session.play.autocapture = !session.play.autocapture; }

// The order matters: the variant is switched before the current settings are collected and
// written, and the user is told before the program shuts down. The shutdown_done check keeps the
// shutdown sequence from being started again once it has run.
void GiveawayToggle(GameSession& session) {
  Engine& engine = session.engine();
  engine.SetVariant(engine.giveaway() ? Variant::Normal : Variant::GiveAway);
  write_settings(session.options.folder, session.current_settings());
  session.window.Inform("Velmora", " Changed program mode. The program must be restarted! ");
  if (!session.flags.shutdown_done) session.hooks.shutdown_sequence();
}

}  // namespace velmora
