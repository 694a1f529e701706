// Typed moves and set-up commands, and set-up clicks.
#include <gtest/gtest.h>

#include "control/game_start.h"
#include "control/setup_editing.h"
#include "control/typed_input.h"
#include "support/game_session_setup.h"

namespace velmora {
namespace {

using testing::SessionHarness;
using testing::Sq;
using Action = TypedMove::Action;

int Num(int n) { return square_from_number(n); }

// The squares in a row are compared only when a Move is expected; the zeros beside Wait, Clear and
// ShowSecondField are fillers.
TEST(TypedInput, ReadsMovesInBothNotations) {
  struct Case {
    const char* text;
    Notation notation;
    Action action;
    int from;
    int to;
    bool free;
  };
  // A text that could still grow into a longer one waits. "13-9" may become a two-digit number, so
  // the full stop has to close it, and "09-01" may become "09-013", which is square 13. The
  // separator decides the kind of move: ">" sets free, while "-", "x" and ":" do not.
  const Case cases[] = {
      {"9-13", Notation::Numeric, Action::Move, Num(9), Num(13), false},
      {"13-9", Notation::Numeric, Action::Wait, 0, 0, false},  // a one-digit end needs "."
      {"13-9.", Notation::Numeric, Action::Move, Num(13), Num(9), false},
      {"09-013", Notation::Numeric, Action::Move, Num(9), Num(13), false},
      {"09-01", Notation::Numeric, Action::Wait, 0, 0, false},
      {"22x15", Notation::Numeric, Action::Move, Num(22), Num(15), false},
      {"22>18", Notation::Numeric, Action::Move, Num(22), Num(18), true},
      {"12", Notation::Numeric, Action::Wait, 0, 0, false},
      {"123", Notation::Numeric, Action::Clear, 0, 0, false},  // no separator
      {"=", Notation::Numeric, Action::ShowSecondField, 0, 0, false},
      {"c3-d", Notation::Chess, Action::Wait, 0, 0, false},
      {"c3-d4", Notation::Chess, Action::Move, Sq("c3"), Sq("d4"), false},
      {"C3:E5", Notation::Chess, Action::Move, Sq("c3"), Sq("e5"), false},
      {"c3>d4", Notation::Chess, Action::Move, Sq("c3"), Sq("d4"), true},
      {"z9-q1", Notation::Chess, Action::Move, 0, 0, false},  // names no square
  };
  for (const Case& c : cases) {
    const TypedMove move = read_typed_move(c.text, c.notation, true);
    EXPECT_EQ(move.action, c.action) << c.text;
    // A Move does not promise real squares: "z9-q1" is one with both ends 0, so whoever plays the
    // move has to cope with 0.
    if (c.action != Action::Move) continue;
    EXPECT_EQ(move.from, c.from) << c.text;
    EXPECT_EQ(move.to, c.to) << c.text;
    EXPECT_EQ(move.free, c.free) << c.text;
  }
}

TEST(TypedInput, ReadsSetUpCommands) {
  using SetupAction = TypedSetup::Action;
  struct Case {
    const char* text;
    Notation notation;
    SetupAction action;
    int square;
    int piece;
  };
  // The prefix picks the piece: one sign for a man, two for a king, "+" for White and "-" for
  // Black, a space for an empty square. A man put on his last row becomes a king, so "+d8" and
  // "++d8" mean the same piece.
  const Case cases[] = {
      {"+c3", Notation::Chess, SetupAction::Place, Sq("c3"), kWhiteMan},
      {"--b8", Notation::Chess, SetupAction::Place, Sq("b8"), kBlackKing},
      {"--b", Notation::Chess, SetupAction::Wait, 0, 0},
      {"+d8", Notation::Chess, SetupAction::Place, Sq("d8"), kWhiteKing},  // crowned at once
      {"-c1", Notation::Chess, SetupAction::Place, Sq("c1"), kBlackKing},
      {"++e5", Notation::Chess, SetupAction::Place, Sq("e5"), kWhiteKing},
      {" e5", Notation::Chess, SetupAction::Place, Sq("e5"), kEmpty},
      {"e5", Notation::Chess, SetupAction::Click, Sq("e5"), 0},
      {"+z9", Notation::Chess, SetupAction::Clear, 0, 0},
      {"+12", Notation::Numeric, SetupAction::Place, Num(12), kWhiteMan},
      {"+5", Notation::Numeric, SetupAction::Wait, 0, 0},
      {"+5.", Notation::Numeric, SetupAction::Clear, 0, 0},  // one-digit squares cannot be given
      {"+c3", Notation::Numeric, SetupAction::Clear, 0, 0},  // only the current notation counts
  };
  for (const Case& c : cases) {
    const TypedSetup setup = read_typed_setup(c.text, c.notation);
    EXPECT_EQ(setup.action, c.action) << c.text;
    // Wait and Clear carry no square worth comparing.
    if (c.action != SetupAction::Place && c.action != SetupAction::Click) continue;
    EXPECT_EQ(setup.square, c.square) << c.text;
    // A click names only its square; its piece comes from the selected button or from the cycle.
    if (c.action == SetupAction::Place) {
      EXPECT_EQ(setup.piece, c.piece) << c.text;
    }
  }
}

// The returned string is what stays in the input field: the same text while more is awaited, empty
// once the text is used up. Played and rejected moves both return an empty string, so the board,
// the move text and the side to move have to tell them apart.
TEST(TypedInput, TypedMovesPlayThroughTheDropOrAsFreeMoves) {
  SessionHarness h(PlayingMode::PlayerPlayer);
  h->play.notation = Notation::Numeric;
  EXPECT_EQ(TypedMoveChanged(*h, "22-1"), "22-1");  // waits
  EXPECT_EQ(TypedMoveChanged(*h, "22-18"), "");
  EXPECT_EQ(h.MoveText(1, kWhite), "22-18 ");
  // Not a legal move, but a free one: Black's man goes from 9 to 15.
  EXPECT_EQ(TypedMoveChanged(*h, "9>15"), "");
  EXPECT_EQ(h.MoveText(1, kBlack), "9>15 ");
  EXPECT_EQ(h->board()[Num(15)], kBlackMan);
  EXPECT_EQ(h->board()[Num(9)], kEmpty);
  EXPECT_EQ(h->side_to_move(), kWhite);
  // Both half-moves count, the free one included.
  EXPECT_EQ(h->record().npxoda, 2);
  // A move that is neither is cleared with a signal.
  h.window.move_sounds.clear();
  // White's own man still stands on 26, so this is no legal move, and without ">" it is not taken
  // as a free one.
  EXPECT_EQ(TypedMoveChanged(*h, "30-26"), "");
  EXPECT_EQ(h.window.move_sounds.size(), 1u);
  EXPECT_EQ(h->side_to_move(), kWhite);
}

TEST(SetupEditing, ClicksCycleThePieceAndCrownMenOnTheLastRow) {
  SessionHarness h(PlayingMode::PlayerPlayer);
  SetupCommand(*h);
  RunSetup(*h);
  ASSERT_TRUE(h->display.setup_panel_shown);
  ClearSetupBoard(*h);
  SelectSetupButton(*h, kWhiteMan);
  SetupSquareClick(*h, Sq("e5"));
  EXPECT_EQ(h->board()[Sq("e5")], kWhiteMan);
  // Each further click on the same square steps the piece on, passing through empty between the
  // two colours. Five clicks from a white man lead back to a white man, and the selected button
  // follows each step.
  const int cycle[] = {kWhiteKing, kEmpty, kBlackMan, kBlackKing, kWhiteMan};
  for (const int piece : cycle) {
    SetupSquareClick(*h, Sq("e5"));
    EXPECT_EQ(h->board()[Sq("e5")], piece);
    EXPECT_EQ(h->input.selected_piece, piece);
  }
  SetupSquareClick(*h, Sq("d8"));  // the white man of the selected button, crowned
  EXPECT_EQ(h->board()[Sq("d8")], kWhiteKing);
  EXPECT_EQ(h->input.selected_piece, kWhiteKing);

  // Typed, with the move sound confirming the piece.
  h->play.hand_input = true;
  EXPECT_EQ(TypedSetupChanged(*h, "--b"), "--b");
  EXPECT_EQ(TypedSetupChanged(*h, "--b8"), "");
  EXPECT_EQ(h->board()[Sq("b8")], kBlackKing);
  ASSERT_FALSE(h.window.move_sounds.empty());
  EXPECT_EQ(h.window.move_sounds.back(), (std::pair<int, int>{2, 200}));

  // The Up arrow steps the button and puts its piece on the last square.
  SetupButtonUp(*h);
  // In the click order a white man comes after a black king, and on b8 he is crowned at once. The
  // typed command above made b8 the last square, so typing and clicking share that state.
  EXPECT_EQ(h->board()[Sq("b8")], kWhiteKing);
  EXPECT_TRUE(h.protocol.Contains("111 last_tag=" + std::to_string(Sq("b8"))));

  // Go plays the position.
  SelectSetupButton(*h, kBlackMan);
  // Black's only piece, the king on b8, has just turned white, so this man gives Black something
  // to play with before Go.
  SetupSquareClick(*h, Sq("a7"));
  SetWhitesBegin(*h, true);
  Go(*h);
  EXPECT_FALSE(h->display.setup_panel_shown);
  EXPECT_EQ(h->board()[Sq("e5")], kWhiteMan);
  // The game does not begin from the usual position, so its record has to hold the starting one.
  EXPECT_FALSE(h->record().header.fen.empty());
}

}  // namespace
}  // namespace velmora
