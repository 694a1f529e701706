// "Load position": the file's position on the board in the set-up mode.
#include "control/position_loading.h"

#include <gtest/gtest.h>

#include "support/game_session_setup.h"

namespace velmora {
namespace {

using testing::Pieces;
using testing::SessionHarness;

// Saves a position to a file, loads it into a session that has moved on, and checks that board,
// side to move, clocks and game record all follow the file. The order matters: the record is taken
// from the session before a new game overwrites it. The other tests cover a load that must leave
// the session as it was and the shortening of names for display.
TEST(PositionLoading, SavedPositionComesBackInTheSetUpModeWithBlackToMove) {
  SessionHarness harness(PlayingMode::PlayerComputer);
  GameSession& session = *harness;
  harness.SetUp(Pieces({{"c3", kWhiteMan}, {"e1", kWhiteKing}, {"b6", kBlackMan}}), kBlack);
  // Two different values, so clocks swapped on the way through the file would show.
  session.clocks.white_remaining = 4000;
  session.clocks.black_remaining = 7000;
  std::string error;
  const std::filesystem::path file = harness.folder / "study.vpo";
  ASSERT_TRUE(write_position_file(file, position_record_of(session), error)) << error;
  EXPECT_FALSE(position_record_of(session).whites_begin);

  // Something else is played meanwhile.
  RunNewGame(session);
  // Neither saved value is 1, so the 4000 and 7000 expected below can come only from the file.
  session.clocks.SetBoth(1);
  ASSERT_TRUE(LoadPositionFile(session, file));

  EXPECT_TRUE(session.board().SameSquares(Pieces({{"c3", kWhiteMan}, {"e1", kWhiteKing}, {"b6", kBlackMan}})));
  EXPECT_EQ(session.side_to_move(), kBlack);
  EXPECT_FALSE(session.display.whites_begin);
  EXPECT_TRUE(session.flags.setup_mode);
  EXPECT_TRUE(session.display.setup_panel_shown);
  EXPECT_FALSE(session.menus.undo_enabled);
  EXPECT_FALSE(session.menus.repeat_enabled);
  EXPECT_EQ(session.clocks.white_remaining, 4000);
  EXPECT_EQ(session.clocks.black_remaining, 7000);
  // The loaded position becomes the start of a new record, with Black to move in its header and no
  // moves yet.
  EXPECT_EQ(session.record().header.fen, position_to_fen(session.board(), kBlack));
  EXPECT_EQ(session.record().recorded_moves, 0);
  EXPECT_TRUE(harness.protocol.Contains("Position has been loading from file " + file.string()));
  EXPECT_TRUE(harness.protocol.Contains("White king : e1 (1)"));
  EXPECT_EQ(session.display.last_message, "Position has been loading from file\n" + file.string());
}

TEST(PositionLoading, ABrokenFileIsRefusedAndTheGameStays) {
  SessionHarness harness(PlayingMode::PlayerPlayer);
  GameSession& session = *harness;
  const Position before = session.board();
  // The count constructor is needed here, since a literal of zero bytes would end at the first
  // one.
  testing::WriteFile(harness.folder / "short.vpo", std::string(45, '\0'));
  EXPECT_FALSE(LoadPositionFile(session, harness.folder / "short.vpo"));
  // Stops the test on an empty list, where back() would be undefined.
  ASSERT_FALSE(harness.window.messages.empty());
  EXPECT_NE(harness.window.messages.back().find("Incorrect file structure!"), std::string::npos);
  EXPECT_TRUE(session.board().SameSquares(before));
  EXPECT_FALSE(session.flags.setup_mode);
}

TEST(PositionLoading, LongFileNamesAreShortenedFromTheFront) {
  const std::string long_name(120, 'a');
  // 120 characters become two dots and 97 letters, 99 in all, while a name of exactly 100 stays
  // whole.
  EXPECT_EQ(shortened_file_name(long_name), ".." + std::string(97, 'a'));
  EXPECT_EQ(shortened_file_name(std::string(100, 'b')), std::string(100, 'b'));
}

}  // namespace
}  // namespace velmora
