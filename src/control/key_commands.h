// The keys of the main window as named commands: which key does what, and
// carrying out the commands that belong to the game. The window turns its
// own key events into KeyPress values and does the commands that only
// change its looks (rotating the board, the window height, other windows).
#pragma once

#include <optional>

#include "control/game_session.h"

namespace velmora {

enum class Key {
  Escape, Space, Left, Right, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F12,
  Digit0, Digit1, Digit3, Digit4, Digit8,
  B, E, R, T, W, X, Z,
  Other,
};

struct KeyPress {
  Key key = Key::Other;
  bool ctrl = false;
  bool alt = false;
};

enum class KeyCommand {
  // The game's commands, carried out by ExecuteKeyCommand.
  Stop, RandomPosition, TogglePatterns, ShowStaticEvaluation, Reverse, ToggleFullProtocol,
  AddWhiteTime, AddBlackTime, Undo, Repeat,
  NewGame, SetupPosition, OfferDraw, ModePlayerComputer, ModeComputerPlayer, ModePlayerPlayer,
  ModeComputerComputer, Resign, BestNext,
  // The window's own commands.
  RotateBoard, ShowDatabaseMoves, OpenGamesBrowser, ShowProtocol, WindowShorter, WindowTaller,
  RebuildNotation, StudyWinChains, StudyDrawChains, StudyBranches, ToggleOpeningPlay, ShowMoveComment,
  SaveGameQuietly, ShowBestLines, SetTime,
};

// What the key table needs to know of the window's state.
struct KeyContext {
  bool left_right_navigation = true;  // "l_r"; else "Ins/del"
  bool long_analysis_running = false;  // a middle or long analysis
  // Space rotates the board only when no typed input can want it.
  bool move_edit_shown = false;
  bool typed_move_processing = false;
  bool opening_edit_shown = false;
  bool game_analysis_starting = false;
};

std::optional<KeyCommand> key_command(const KeyPress& press, const KeyContext& context);

// The key context of the session's state.
KeyContext key_context(const GameSession& session);

// Carries out a game command. False for the window's own commands, which
// it does itself.
bool ExecuteKeyCommand(GameSession& session, KeyCommand command);

// Ctrl+Space: colours and sides swapped (square s takes the negated piece
// of square 33 - s, the other side moves).
void ReverseBoard(GameSession& session);

}  // namespace velmora
