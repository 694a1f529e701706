// The key table of the main window and the game's key commands.
#include <gtest/gtest.h>

#include "control/controller_tick.h"
#include "control/key_commands.h"
#include "support/game_session_setup.h"

namespace velmora {
namespace {

using testing::SessionHarness;
using testing::Sq;

// Checks the two halves of keyboard handling. key_command turns a press and its context into an
// optional command without touching a game, and ExecuteKeyCommand carries a command out on a
// session and returns whether it handled it. The effects are read back from the session, the
// window's messages and the protocol. Each test builds its own SessionHarness, so settings carry
// over only between the steps of one test.
TEST(KeyCommands, TheKeyTable) {
  struct Case {
    KeyPress press;
    bool left_right;
    std::optional<KeyCommand> command;
  };
  // Several keys come twice with different flags, so a match on the key alone would fail: F2
  // starts a new game, but F2 with the last flag set asks for a random position. Left and Delete
  // trade places with left_right: when it is true Left undoes and Delete gives nothing, when it is
  // false the reverse holds.
  const Case cases[] = {
      {{Key::Escape}, true, KeyCommand::Stop},
      {{Key::F2, false, true}, true, KeyCommand::RandomPosition},
      {{Key::F2}, true, KeyCommand::NewGame},
      {{Key::F3, false, true}, true, KeyCommand::TogglePatterns},
      {{Key::E, false, true}, true, KeyCommand::ShowStaticEvaluation},
      {{Key::Space, true}, true, KeyCommand::Reverse},
      {{Key::Space}, true, KeyCommand::RotateBoard},
      {{Key::W, true}, true, KeyCommand::ToggleFullProtocol},
      {{Key::W, true, true}, true, KeyCommand::AddWhiteTime},
      {{Key::B, true, true}, true, KeyCommand::AddBlackTime},
      {{Key::Z, true}, false, KeyCommand::Undo},
      {{Key::Left}, true, KeyCommand::Undo},
      {{Key::Right}, true, KeyCommand::Repeat},
      {{Key::Left}, false, std::nullopt},
      {{Key::Delete}, false, KeyCommand::Undo},
      {{Key::Insert}, false, KeyCommand::Repeat},
      {{Key::Delete}, true, std::nullopt},
      {{Key::Left, true}, true, KeyCommand::WindowShorter},
      {{Key::F5}, true, KeyCommand::ModePlayerComputer},
      {{Key::F8}, true, KeyCommand::ModeComputerComputer},
      {{Key::X, true}, true, KeyCommand::Resign},
      {{Key::F12}, true, KeyCommand::ShowDatabaseMoves},
  };
  for (const Case& c : cases) {
    // A fresh context for each row keeps everything but the navigation setting at its default.
    KeyContext context;
    context.left_right_navigation = c.left_right;
    EXPECT_EQ(key_command(c.press, context), c.command) << static_cast<int>(c.press.key);
  }
  // Undo keys wait while a middle or long analysis runs; Space does not
  // turn the board while a typed move may want it.
  KeyContext busy;
  busy.long_analysis_running = true;
  busy.move_edit_shown = true;
  EXPECT_EQ(key_command({Key::Z, true}, busy), std::nullopt);
  EXPECT_EQ(key_command({Key::Left}, busy), std::nullopt);
  EXPECT_EQ(key_command({Key::Space}, busy), std::nullopt);
}

TEST(KeyCommands, ReversedSwapsColoursAndTheSideToMove) {
  SessionHarness h(PlayingMode::PlayerPlayer);
  ExecuteKeyCommand(*h, KeyCommand::Reverse);
  // The start position is its own reversal, but the other side moves.
  EXPECT_TRUE(h->board().SameSquares(Position::Initial()));
  EXPECT_EQ(h->side_to_move(), kBlack);
  EXPECT_EQ(h.window.messages.back(), "Velmora: Reversed");
  // Written straight to the board after the first reversal, so the second one has a piece whose
  // colour and square can both be followed.
  h->board()[Sq("c3")] = kWhiteKing;
  ExecuteKeyCommand(*h, KeyCommand::Reverse);
  // Squares run from 1 to 32, so 33 - n is the same square seen from the other side: 1 becomes 32
  // and 32 becomes 1.
  EXPECT_EQ(h->board()[33 - Sq("c3")], kBlackKing);
  EXPECT_EQ(h->side_to_move(), kWhite);
}

TEST(KeyCommands, GameCommandsRunAndWindowCommandsAreLeftToTheWindow) {
  SessionHarness h(PlayingMode::PlayerComputer);
  const std::int64_t white = h->clocks.white_remaining;
  EXPECT_TRUE(ExecuteKeyCommand(*h, KeyCommand::AddWhiteTime));
  EXPECT_EQ(h->clocks.white_remaining, white + 120000);
  EXPECT_TRUE(ExecuteKeyCommand(*h, KeyCommand::ShowStaticEvaluation));
  // rfind with start 0 can match only at the beginning, so this tests the prefix and leaves the
  // rest of the label free.
  EXPECT_EQ(h->display.forecast_label.rfind("Prognosis ", 0), 0u);
  EXPECT_TRUE(ExecuteKeyCommand(*h, KeyCommand::ModeComputerComputer));
  EXPECT_TRUE(h->flags.req_mode_cc);
  EXPECT_FALSE(ExecuteKeyCommand(*h, KeyCommand::RotateBoard));
}

TEST(StopCommand, StopsOnlyALongThought) {
  struct Case {
    GameModel model;
    std::int64_t time_for_move;
    bool stops;
  };
  // The usual limit is strict: 5000 does not stop, 5001 does. The same 5001 would not stop a
  // tournament game, where even 60000 is still too short.
  for (const Case c : {Case{GameModel::Usual, 5000, false}, Case{GameModel::Usual, 5001, true},
                       Case{GameModel::Tournament, 60000, false}, Case{GameModel::Tournament, 3'600'001, true}}) {
    SessionHarness h(PlayingMode::PlayerComputer);
    h->play.model = c.model;
    h->time.time_for_move_ms = c.time_for_move;
    // A stop request left from the set-up would spoil the rows that expect none.
    h->engine().ClearStop();
    ExecuteKeyCommand(*h, KeyCommand::Stop);
    EXPECT_EQ(h->engine().StopRequested(), c.stops) << c.time_for_move;
    EXPECT_EQ(h.protocol.Contains(" break from user!"), c.stops);
  }
}

}  // namespace
}  // namespace velmora
