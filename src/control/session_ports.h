// What the game session asks of parts that live outside the game flow:
// the views that follow every change of the session, whoever reports each
// recorded half-move (the protocol line), the game
// file reader of the random-position command, and the automatic saving of
// games in the tournament model. Each has a default that does nothing, so
// the session plays on its own until the real one is installed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "search/move_decision.h"
#include "search/move_report.h"
#include "shell/playing_mode.h"

namespace velmora {

struct GameRecord;

// One half-move just recorded in the game record.
struct RecordedHalfMove {
  int full_move = 1;
  int side = 1;           // the side that moved
  std::string move_text;  // as stored in the record
  std::string route;      // the route of an ambiguous capture the user chose, else empty
  PlayingMode mode = PlayingMode::PlayerComputer;
  int side_to_move = -1;  // after the move
  // The engine's decision, for a move the engine made.
  std::optional<DecisionResult> decision;
  // The report of the engine's last decided move: of this move when the
  // engine made it, else of the move before (its forecast still holds for
  // the human's reply). Empty while the engine has not moved in this game.
  std::optional<MoveReport> engine_report;
};

// What just changed in the session. A view redraws from the session's
// state whatever the change; the kind only lets it skip work a change
// cannot touch (a clock tick moves nothing on the board).
enum class SessionChange {
  HalfMovePlayed,     // by the human, or stepped forward again (Repeat)
  HalfMoveTakenBack,  // Undo
  EngineMoved,
  GameStarted,  // New game, or Go from a set-up position (a pasted FEN too)
  Setup,        // the set-up mode began
  GameRead,     // a game or position loaded, pasted or imported
  GameEnded,
  AnalysisStep,
  ClockTick,
};

// Told after every change of the session. Views keep no copy of the
// position: they read the session again when told.
class SessionObserver {
 public:
  virtual ~SessionObserver() = default;
  virtual void OnSessionChanged(SessionChange change) = 0;
};

class HalfMoveObserver {
 public:
  virtual ~HalfMoveObserver() = default;
  virtual void OnHalfMoveRecorded(const RecordedHalfMove& move) { (void)move; }
};

// Reads a game or a position file into the game record.
class GameFileLoader {
 public:
  virtual ~GameFileLoader() = default;
  // True when the file was read and its game (position) stands on the board.
  virtual bool LoadGame(const std::filesystem::path& file) {
    (void)file;
    return false;
  }
  virtual bool LoadPosition(const std::filesystem::path& file) {
    (void)file;
    return false;
  }
};

// Saves the finished game without a dialog (the tournament model keeps
// every game).
class GameArchive {
 public:
  virtual ~GameArchive() = default;
  virtual void SaveFinishedGame(const GameRecord& record) { (void)record; }
};

}  // namespace velmora
