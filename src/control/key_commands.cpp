// The key table and the game's key commands.
#include "control/key_commands.h"

#include "control/engine_turn.h"
#include "control/game_end.h"
#include "control/game_start.h"
#include "control/mode_switch.h"
#include "control/random_position.h"
#include "control/undo_repeat.h"
#include "rules/move_generation.h"

namespace velmora {

namespace {

// 120000 ms is two minutes for each key press.
constexpr std::int64_t kAddedClockTimeMs = 120000;
constexpr int kPrognosisEntry = 550;

// Ctrl+Alt is settled first and never falls through to the Ctrl table. So Ctrl+Alt+W adds time to
// White's clock, while Ctrl+W alone toggles the full protocol, and Ctrl+Alt with a key other than
// W or B gives no command.
std::optional<KeyCommand> ctrl_command(const KeyPress& press, const KeyContext& context) {
  using enum KeyCommand;
  if (press.alt) {
    if (press.key == Key::W) return AddWhiteTime;
    if (press.key == Key::B) return AddBlackTime;
    return std::nullopt;
  }
  switch (press.key) {
    case Key::Space: return Reverse;
    case Key::W: return ToggleFullProtocol;
    case Key::Digit1: return OpenGamesBrowser;
    case Key::Digit0: return ShowProtocol;
    // Unlike the arrow and Insert/Delete keys, Ctrl+Z works under either navigation setting; only
    // a long analysis blocks it.
    case Key::Z: return context.long_analysis_running ? std::nullopt : std::optional(Undo);
    case Key::Left: return WindowShorter;
    case Key::Right: return WindowTaller;
    case Key::F7: return RebuildNotation;
    case Key::F1: return StudyWinChains;
    case Key::F2: return StudyDrawChains;
    case Key::F3: return StudyBranches;
    case Key::F4: return ToggleOpeningPlay;
    case Key::Digit8: return ShowMoveComment;
    case Key::Digit3: return SaveGameQuietly;
    case Key::Digit4: return ShowBestLines;
    case Key::X: return Resign;
    case Key::B: return BestNext;
    case Key::T: return SetTime;
    case Key::R: return RotateBoard;
    default: return std::nullopt;
  }
}

std::optional<KeyCommand> alt_command(const KeyPress& press) {
  using enum KeyCommand;
  if (press.key == Key::F2) return RandomPosition;
  if (press.key == Key::F3) return TogglePatterns;
  if (press.key == Key::E) return ShowStaticEvaluation;
  return std::nullopt;
}

// Undo and Repeat sit on one pair of keys at a time: Left and Right, or Delete and Insert, as
// left_right_navigation says. The idle pair gives nullopt. A long analysis blocks Undo but not
// Repeat.
std::optional<KeyCommand> plain_command(const KeyPress& press, const KeyContext& context) {
  using enum KeyCommand;
  const bool undo_allowed = !context.long_analysis_running;
  switch (press.key) {
    case Key::Escape: return Stop;
    case Key::F12: return ShowDatabaseMoves;
    case Key::F2: return NewGame;
    case Key::F3: return SetupPosition;
    case Key::F4: return OfferDraw;
    case Key::F5: return ModePlayerComputer;
    case Key::F6: return ModeComputerPlayer;
    case Key::F7: return ModePlayerPlayer;
    case Key::F8: return ModeComputerComputer;
    case Key::Space: {
      const bool typing = context.move_edit_shown || context.typed_move_processing || context.opening_edit_shown ||
                          context.game_analysis_starting;
      return typing ? std::nullopt : std::optional(RotateBoard);
    }
    case Key::Left:
      return context.left_right_navigation && undo_allowed ? std::optional(Undo) : std::nullopt;
    case Key::Right: return context.left_right_navigation ? std::optional(Repeat) : std::nullopt;
    case Key::Delete:
      return !context.left_right_navigation && undo_allowed ? std::optional(Undo) : std::nullopt;
    case Key::Insert: return !context.left_right_navigation ? std::optional(Repeat) : std::nullopt;
    default: return std::nullopt;
  }
}

// The evaluator reads a position from the worker tables, so the board and the side to move are
// first copied to ply 1, replacing what stood there. Both must be set before Evaluate runs.
void show_static_evaluation(GameSession& session) {
  Engine& engine = session.engine();
  WorkerTables& tables = engine.tables();
  tables.position(1) = session.board();
  tables.SetSideToMove(1, session.side_to_move());
  const int value = engine.evaluator().Evaluate(tables, 1, true);
  session.display.forecast_label = session.Text(kPrognosisEntry) + " " + std::to_string(value);
}

}  // namespace

// Ctrl takes precedence over Alt, and the Alt table over the plain one, so Alt+F2 loads a random
// position instead of starting a new game. Of the plain keys only Escape and F12 get through with
// Alt held; Alt+F4 gives nullopt.
std::optional<KeyCommand> key_command(const KeyPress& press, const KeyContext& context) {
  if (press.ctrl) return ctrl_command(press, context);
  if (press.alt) {
    if (const std::optional<KeyCommand> command = alt_command(press)) return command;
    // The Escape and F-keys of the menus work with Alt held; the rest not.
    return press.key == Key::Escape || press.key == Key::F12 ? plain_command(press, context) : std::nullopt;
  }
  return plain_command(press, context);
}

// A snapshot of the session's state: it must be taken anew for each key press, since a running
// analysis or typed input changes what the keys mean.
KeyContext key_context(const GameSession& session) {
  KeyContext context;
  context.left_right_navigation = session.play.navigation_left_right;
  context.long_analysis_running = session.flags.analysis_running;
  context.move_edit_shown = session.play.hand_input;
  context.typed_move_processing = session.input.typed_move_processing;
  return context;
}

void ReverseBoard(GameSession& session) {
  // The copy is needed because squares are read and written crosswise. Square 1 takes the negated
  // piece of 32, and when the loop reaches 32 it needs the old piece of 1, which has been
  // overwritten by then. Empty squares stay 0.
  const Position old = session.board();
  Position& board = session.board();
  for (int s = 1; s <= kSquareCount; ++s) board[s] = static_cast<std::int8_t>(-old[kSquareCount + 1 - s]);
  session.SetSideToMove(-session.side_to_move());
  // The move list still belongs to the old position, so it is generated again, after both the
  // board and the side have been changed.
  session.GenerateGameMoves();
  session.display.last_message = "Reversed";
  session.window.RefreshBoard();
  session.window.Inform("Velmora", "Reversed");
}

// True means the command belongs to the game, even if it was refused or had no effect; the caller
// must not then try it as one of its own. Several commands only hand over to other functions, and
// the new game, set-up and mode commands merely leave a request for the next tick.
bool ExecuteKeyCommand(GameSession& session, KeyCommand command) {
  using enum KeyCommand;
  switch (command) {
    case Stop: StopCommand(session); return true;
    case RandomPosition: LoadRandomPosition(session); return true;
    case TogglePatterns: {
      Evaluator& evaluator = session.engine().evaluator();
      evaluator.SetPatternsOn(!evaluator.patterns_on());
      return true;
    }
    case ShowStaticEvaluation: show_static_evaluation(session); return true;
    case Reverse: ReverseBoard(session); return true;
    case ToggleFullProtocol: session.play.full_protocol = !session.play.full_protocol; return true;
    // The time goes straight onto the remaining time, whichever side is to move.
    case AddWhiteTime: session.clocks.white_remaining += kAddedClockTimeMs; return true;
    case AddBlackTime: session.clocks.black_remaining += kAddedClockTimeMs; return true;
    case Undo: UndoCommand(session); return true;
    case Repeat: RepeatCommand(session); return true;
    case NewGame: NewGameCommand(session); return true;
    case SetupPosition: SetupCommand(session); return true;
    case OfferDraw: OfferDrawCommand(session); return true;
    case ModePlayerComputer: ModeCommand(session, PlayingMode::PlayerComputer); return true;
    case ModeComputerPlayer: ModeCommand(session, PlayingMode::ComputerPlayer); return true;
    case ModePlayerPlayer: ModeCommand(session, PlayingMode::PlayerPlayer); return true;
    case ModeComputerComputer: ModeCommand(session, PlayingMode::ComputerComputer); return true;
    case Resign: ResignCommand(session); return true;
    case BestNext: {
      // Refused in the tournament model and when the side to move has no
      // move; otherwise the game is no longer counted.
      if (session.tournament() || session.GenerateGameMoves() == 0) return true;
      session.flags.count_in_stats = false;
      if (session.play.sound) session.window.Beep();
      return true;
    }
    // The window's own commands end up here, and so would a new game command that has no case
    // above.
    default: return false;
  }
}

}  // namespace velmora
