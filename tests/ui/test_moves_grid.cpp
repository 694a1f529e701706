#include "ui/moves_grid.h"

#include <QAbstractItemModelTester>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "control/human_move.h"
#include "control/undo_repeat.h"
#include "support/game_session_setup.h"

namespace velmora::ui {
namespace {

using velmora::testing::SessionHarness;
using velmora::testing::Sq;

struct GridHarness {
  // The order of these members matters: the grid is built on the record of `game` and the tester
  // on the grid's model, and they are destroyed in reverse.
  SessionHarness game{PlayingMode::PlayerPlayer};
  MovesGrid grid{game->record()};
  QAbstractItemModelTester tester{&grid.grid_model(), QAbstractItemModelTester::FailureReportingMode::Warning};

  GridHarness() { game->play.autocapture = false; }

  void Play(const char* from, const char* to) {
    Drop(*game, Sq(from), Sq(to));
    grid.Refresh();
  }
  QString Cell(int row, int column) const { return grid.model()->index(row, column).data().toString(); }
  bool Ahead(int row, int column) const {
    // The model gives a text colour only to moves that were taken back and still lie ahead.
    return grid.model()->index(row, column).data(Qt::ForegroundRole).isValid();
  }
  std::pair<int, int> Selected() const {
    const QModelIndexList selected = grid.selectionModel()->selectedIndexes();
    // No selection and several selected cells both give {-1, -1}.
    if (selected.size() != 1) return {-1, -1};
    return {selected.front().row(), selected.front().column()};
  }
};

TEST(MovesGrid, FollowsTheGameHalfMoveByHalfMove) {
  GridHarness h;
  h.grid.Refresh();
  EXPECT_EQ(h.grid.model()->rowCount(), 1);
  EXPECT_EQ(h.Cell(0, 0), " 1.");
  EXPECT_EQ(h.Cell(0, 1), "");
  EXPECT_EQ(h.Selected(), std::make_pair(-1, -1));

  h.Play("c3", "d4");
  EXPECT_EQ(h.grid.model()->rowCount(), 1);
  EXPECT_EQ(h.Cell(0, 1), "c3-d4");
  EXPECT_EQ(h.Selected(), std::make_pair(0, 1));

  // Black's answer completes the pair and opens the row of move 2.
  h.Play("h6", "g5");
  EXPECT_EQ(h.grid.model()->rowCount(), 2);
  EXPECT_EQ(h.Cell(0, 2), "h6-g5");
  EXPECT_EQ(h.Cell(1, 0), " 2.");
  EXPECT_EQ(h.Selected(), std::make_pair(0, 2));

  h.Play("b2", "c3");
  EXPECT_EQ(h.Cell(1, 1), "b2-c3");
  EXPECT_EQ(h.Selected(), std::make_pair(1, 1));
  EXPECT_FALSE(h.Ahead(1, 1));
}

TEST(MovesGrid, UndoLeavesTheMoveAheadGreyedUntilAnotherMoveReplacesIt) {
  GridHarness h;
  h.Play("c3", "d4");
  h.Play("h6", "g5");
  h.Play("b2", "c3");

  UndoCommand(*h.game);
  // UndoCommand is followed by RunUndo, which takes the move back.
  RunUndo(*h.game);
  h.grid.Refresh();
  EXPECT_EQ(h.Cell(1, 1), "b2-c3");
  EXPECT_TRUE(h.Ahead(1, 1));
  EXPECT_FALSE(h.Ahead(0, 2));
  EXPECT_EQ(h.Selected(), std::make_pair(0, 2));

  h.Play("e3", "f4");
  EXPECT_EQ(h.Cell(1, 1), "e3-f4");
  EXPECT_FALSE(h.Ahead(1, 1));
  // The new move overwrote b2-c3 in its cell, so no row was added.
  EXPECT_EQ(h.grid.model()->rowCount(), 2);
}

TEST(MovesGrid, AGameBlackBeganLeavesWhitesFirstCellEmpty) {
  GridHarness h;
  h.game.SetUp(Position::Initial(), kBlack);
  h.grid.Refresh();
  EXPECT_EQ(h.Selected(), std::make_pair(-1, -1));
  h.Play("h6", "g5");
  EXPECT_EQ(h.Cell(0, 1), "");
  EXPECT_EQ(h.Cell(0, 2), "h6-g5");
  EXPECT_EQ(h.Selected(), std::make_pair(0, 2));
  h.Play("c3", "d4");
  EXPECT_EQ(h.Cell(1, 1), "c3-d4");
  EXPECT_EQ(h.Selected(), std::make_pair(1, 1));
}

TEST(MovesGrid, ANewGameShrinksTheGridToOneEmptyRow) {
  GridHarness h;
  for (const auto& [from, to] : {std::pair{"c3", "d4"}, {"h6", "g5"}, {"b2", "c3"}, {"g7", "h6"}}) h.Play(from, to);
  // Four half-moves fill two rows and open the row of move 3.
  EXPECT_EQ(h.grid.model()->rowCount(), 3);
  RunNewGame(*h.game);
  h.grid.Refresh();
  EXPECT_EQ(h.grid.model()->rowCount(), 1);
  EXPECT_EQ(h.Cell(0, 1), "");
  EXPECT_EQ(h.Selected(), std::make_pair(-1, -1));
}

TEST(MovesGrid, AViewScrolledBackStaysWhereTheUserPutItUntilTheGameChanges) {
  GridHarness h;
  h.grid.resize(220, 90);
  h.grid.show();
  // Twenty half-moves: more rows than the view shows.
  for (int i = 0; i < 20; ++i) {
    ASSERT_GT(h.game->GenerateGameMoves(), 0);
    const Move& move = h.game->tables().record(kGamePly, 1);
    Drop(*h.game, h.game->DisplaySquareOf(move.from()), h.game->DisplaySquareOf(move.to()));
    h.grid.Refresh();
  }
  QScrollBar& bar = *h.grid.verticalScrollBar();
  ASSERT_GT(bar.maximum(), 0);
  const auto last_in_sight = [&] {
    const auto [row, column] = h.Selected();
    return h.grid.viewport()->rect().contains(h.grid.visualRect(h.grid.model()->index(row, column)));
  };
  EXPECT_TRUE(last_in_sight());
  h.grid.scrollToTop();
  h.grid.Refresh();  // the window's redraw, the game unchanged
  EXPECT_EQ(bar.value(), 0);
  const std::pair<int, int> selected = h.Selected();

  ASSERT_GT(h.game->GenerateGameMoves(), 0);
  const Move& move = h.game->tables().record(kGamePly, 1);
  Drop(*h.game, h.game->DisplaySquareOf(move.from()), h.game->DisplaySquareOf(move.to()));
  h.grid.Refresh();
  EXPECT_NE(h.Selected(), selected);
  EXPECT_TRUE(last_in_sight());
}

}  // namespace
}  // namespace velmora::ui
