// Game sessions for tests: a recording window, a fake clock, a small
// engine that searches a fixed shallow depth, the board shown unturned
// (display squares are board squares), and helpers to name squares and
// read the record.
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>
#include <string>

#include "control/game_session.h"
#include "control/game_start.h"
#include "records/notation.h"
#include "support/recording_window.h"
#include "support/search_setup.h"
#include "support/temporary_folder.h"

namespace velmora::testing {

// The board square of an algebraic name ("c3").
inline int Sq(const char* name) { return square_from_text(name); }

// A position from its pieces: {"c3", kWhiteMan}, ...
inline Position Pieces(std::initializer_list<std::pair<const char*, int>> pieces) {
  Position position = Position::Empty();
  for (const auto& [square, code] : pieces) position[Sq(square)] = static_cast<std::int8_t>(code);
  return position;
}

struct SessionHarness {
  RecordingProtocol protocol;
  RecordingWindow window;
  ManualMillisecondClock clock;
  TemporaryFolder folder;
  std::unique_ptr<GameSession> session;

  explicit SessionHarness(PlayingMode mode, int fixed_depth = 2) {
    SessionOptions options;
    options.folder = folder.path();
    options.engine = SmallEngine();
    options.random_seed = 1;
    options.fixed_depth = fixed_depth;
    session = std::make_unique<GameSession>(protocol, window, clock, options);
    session->play.rotated = false;
    session->flags.mode = mode;
    RunNewGame(*session);
  }

  GameSession& operator*() { return *session; }
  GameSession* operator->() { return session.get(); }

  // Puts `position` on the board through the set-up panel and starts
  // play with `side` to move.
  void SetUp(const Position& position, int side) {
    SetupCommand(*session);
    session->flags.req_setup = false;
    RunSetup(*session);
    session->board() = position;
    session->display.whites_begin = side == kWhite;
    Go(*session);
  }

  std::string MoveText(int full_move, int side) const {
    return std::string(move_text_of(session->record(), full_move, side));
  }
};

}  // namespace velmora::testing
