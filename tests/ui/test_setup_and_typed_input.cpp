// The set-up panel and the move edit, driven through a game session.
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "control/setup_editing.h"
#include "support/game_session_setup.h"
#include "ui/move_input_field.h"
#include "ui/setup_panel.h"

namespace velmora::ui {
namespace {

using velmora::testing::SessionHarness;
using velmora::testing::Sq;

// Opens set-up on a two-player session and shows the panel for it. The session is declared before
// the panel because members are constructed in that order and the panel is built from the session.
struct SetupHarness {
  SessionHarness game{PlayingMode::PlayerPlayer};
  SetupPanel panel{*game};

  SetupHarness() {
    SetupCommand(*game);
    // The request is cleared by hand and RunSetup called directly, so set-up is already open when
    // Refresh brings the panel in line with the session.
    game->flags.req_setup = false;
    RunSetup(*game);
    panel.Refresh();
  }
};

TEST(SetupPanel, SetsUpAPositionAndStartsPlayWithBlack) {
  SetupHarness h;
  EXPECT_FALSE(h.panel.isHidden());

  QTest::mouseClick(h.panel.clean_button(), Qt::LeftButton);
  // Squares are numbered from 1, so the loop includes kSquareCount; the ASSERT stops the test at
  // the first square that is not empty.
  for (int s = 1; s <= kSquareCount; ++s) ASSERT_EQ(h.game->board()[s], kEmpty) << s;

  // Pieces chosen on the panel, put on squares clicked on the board.
  QTest::mouseClick(h.panel.piece_button(kWhiteKing), Qt::LeftButton);
  EXPECT_EQ(h.game->input.selected_piece, kWhiteKing);
  EXPECT_TRUE(h.panel.piece_button(kWhiteKing)->isChecked());
  // The board click is passed straight to the control function, which places whichever piece the
  // panel last selected.
  SetupSquareClickOnBoard(*h.game, Sq("c3"));
  QTest::mouseClick(h.panel.piece_button(kBlackMan), Qt::LeftButton);
  SetupSquareClickOnBoard(*h.game, Sq("f6"));
  EXPECT_EQ(h.game->board()[Sq("c3")], kWhiteKing);
  EXPECT_EQ(h.game->board()[Sq("f6")], kBlackMan);

  // One click clears the box, which is why Black is to move once Go is pressed.
  QTest::mouseClick(h.panel.whites_begin_box(), Qt::LeftButton);
  EXPECT_FALSE(h.game->display.whites_begin);

  QSignalSpy go(&h.panel, &SetupPanel::goPressed);
  QTest::mouseClick(h.panel.go_button(), Qt::LeftButton);
  EXPECT_EQ(go.count(), 1);
  EXPECT_FALSE(h.game->display.setup_panel_shown);
  EXPECT_TRUE(h.panel.isHidden());
  EXPECT_EQ(h.game->side_to_move(), kBlack);
  EXPECT_EQ(h.game->board()[Sq("c3")], kWhiteKing);
}

TEST(SetupPanel, TheUpArrowStepsTheSelectedPiece) {
  SetupHarness h;
  QTest::mouseClick(h.panel.piece_button(kWhiteKing), Qt::LeftButton);
  // The key goes to the button that is checked at that moment: the first press moves from the
  // white king to the white man, the second from the man to the empty square.
  QTest::keyClick(h.panel.piece_button(kWhiteKing), Qt::Key_Up);
  EXPECT_EQ(h.game->input.selected_piece, kWhiteMan);
  EXPECT_TRUE(h.panel.piece_button(kWhiteMan)->isChecked());
  QTest::keyClick(h.panel.piece_button(kWhiteMan), Qt::Key_Up);
  EXPECT_TRUE(h.panel.piece_button(kEmpty)->isChecked());
}

TEST(MoveInputField, PlaysATypedMoveOnceItIsComplete) {
  SessionHarness h(PlayingMode::PlayerPlayer);
  h->play.autocapture = false;
  MoveInputField field(*h);
  QSignalSpy examined(&field, &MoveInputField::examined);

  QTest::keyClicks(&field, "c3-d");
  EXPECT_EQ(field.text(), "c3-d");  // waits for the square
  // A single space is the move text of a half-move not yet played, so the incomplete entry has
  // left the game unchanged.
  EXPECT_EQ(h.MoveText(1, kWhite), " ");
  QTest::keyClicks(&field, "4");
  EXPECT_EQ(field.text(), "");
  EXPECT_EQ(h.MoveText(1, kWhite), "c3-d4 ");
  EXPECT_EQ(examined.count(), 1);

  // A move that is not legal is cleared with the move sound as a signal.
  QTest::keyClicks(&field, "c3-b4");
  EXPECT_EQ(field.text(), "");
  EXPECT_EQ(h.MoveText(1, kBlack), " ");
  EXPECT_FALSE(h.window.move_sounds.empty());
}

TEST(MoveInputField, TypesSetUpCommandsWhileThePanelIsShown) {
  SetupHarness h;
  h.game->play.hand_input = true;
  MoveInputField field(*h.game);
  // With the panel shown, the field reads piece signs and a square instead of a move: two minus
  // signs put a black king on b8, and the finished command empties the field for the next one.
  QTest::keyClicks(&field, "--b8");
  EXPECT_EQ(field.text(), "");
  EXPECT_EQ(h.game->board()[Sq("b8")], kBlackKing);
  QTest::keyClicks(&field, "+d8");  // a white man on the crowning row is a king at once
  EXPECT_EQ(h.game->board()[Sq("d8")], kWhiteKing);
}

}  // namespace
}  // namespace velmora::ui
