// selfplay: the engine plays itself through the game controller (the ticks
// driven in a loop, the clocks real) until each game ends by the rules.
#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/commands.h"
#include "cli/common_options.h"
#include "cli/folder_endgames.h"
#include "cli/search_output.h"
#include "control/clock_control.h"
#include "control/controller_tick.h"
#include "control/game_start.h"
#include "control/mode_switch.h"
#include "records/game_text_writer.h"
#include "shell/write_fully.h"

namespace velmora::cli {
namespace {

constexpr long long kDefaultMoveTimeMs = 1000;
constexpr long long kMostGames = 1'000'000;

struct SelfplayOptions {
  long long games = 1;
  long long movetime_ms = kDefaultMoveTimeMs;
  std::optional<StartPosition> start;
  std::filesystem::path folder;
  std::optional<std::string> out;
  Variant variant = Variant::Normal;
  Notation notation = Notation::Numeric;
};

SelfplayOptions TakeOptions(Arguments& arguments) {
  SelfplayOptions options;
  options.games = arguments.TakeInteger("--games", 1);
  if (options.games < 1 || options.games > kMostGames) throw UsageError{"--games must be 1.." + std::to_string(kMostGames)};
  options.movetime_ms = arguments.TakeInteger("--movetime", kDefaultMoveTimeMs);
  if (options.movetime_ms < 1) throw UsageError{"--movetime must be a positive number of milliseconds"};
  if (const std::optional<std::string> fen = arguments.TakeOption("--fen")) {
    const FenResult parsed = fen_to_position(*fen);
    if (!parsed.ok) throw UsageError{"invalid --fen \"" + *fen + "\": " + parsed.error};
    options.start = StartPosition{parsed.position, parsed.side};
  }
  options.folder = TakeProgramFolder(arguments);
  options.out = arguments.TakeOption("--out");
  options.variant = TakeVariant(arguments);
  options.notation = TakeNotation(arguments, Notation::Numeric);
  if (!arguments.Positionals().empty()) throw UsageError{"unexpected argument " + arguments.Positionals().front()};
  return options;
}

// A game needs both sides on the board; the reader of --fen has already
// refused positions no game can reach.
void CheckPlayable(const Position& position) {
  if (position.CountPieces(kWhite) < 1 || position.CountPieces(kBlack) < 1)
    throw UsageError{"--fen: each side needs at least one piece to play a game"};
}

// Drives the session's timers until the game is over. False when the
// session stopped without finishing it (an internal error of the engine).
bool PlayOut(GameSession& session) {
  while (!session.flags.game_over) {
    if (session.flags.stop_exit || session.flags.close_requested) return false;
    ControllerTick(session);
    UndoRepeatTick(session);
    ClockTick(session);
    // Between the engine's moves nothing else waits: without a move to
    // make the game could never end.
    if (!session.flags.game_over && !session.flags.engine_to_move) return false;
  }
  return true;
}

void StartGame(GameSession& session, const SelfplayOptions& options) {
  if (!options.start) {
    RunNewGame(session);
    return;
  }
  session.board() = options.start->position;
  session.display.whites_begin = options.start->side == kWhite;
  Go(session);
}

}  // namespace

int RunSelfplay(Arguments& arguments) {
  const SelfplayOptions options = TakeOptions(arguments);
  if (options.start) CheckPlayable(options.start->position);

  NullProtocol protocol;
  SilentWindow window;
  SteadyMillisecondClock clock;
  SessionOptions session_options;
  session_options.folder = options.folder;
  GameSession session(protocol, window, clock, session_options);
  if (!session.engine().table_allocation().ok) {
    std::cerr << "velmora-cli selfplay: " << session.engine().table_allocation().message << '\n';
    return 1;
  }
  // The variant comes first: the patterns and the endgame databases are its own.
  session.engine().SetVariant(options.variant);
  session.engine().LoadPatterns(options.folder);
  const FolderEndgames endgames(options.folder, session.engine(), protocol);
  session.play.notation = options.notation;
  // A fixed time per move: the clocks count up and nobody runs out.
  session.time.game_clock_mode = false;
  session.time.time_for_move_ms = session.time.per_move_setting_ms = options.movetime_ms;
  session.time.active_first_period_ms = session.time.active_next_period_ms = 0;
  session.flags.mode = PlayingMode::ComputerComputer;
  RunModeSwitch(session, PlayingMode::ComputerComputer);

  std::ostringstream games;
  for (long long game = 1; game <= options.games; ++game) {
    ResetClocks(session);
    StartGame(session, options);
    if (!PlayOut(session)) {
      std::cerr << "velmora-cli selfplay: game " << game << " stopped before its end\n";
      return 1;
    }
    GameTextOptions pdn;
    pdn.format = GameTextFormat::Pdn;
    pdn.notation = options.notation;
    games << write_game_text(session.record(), session.engine().tables(), pdn, protocol);
  }

  if (options.out) {
    std::string error;
    if (!write_whole_file(*options.out, games.str(), error, SymbolicLinks::Follow)) {
      std::cerr << "velmora-cli selfplay: " << error << '\n';
      return 1;
    }
  } else {
    std::cout << games.str();
  }
  std::cout << "played " << options.games << " games" << std::endl;
  return 0;
}

}  // namespace velmora::cli
