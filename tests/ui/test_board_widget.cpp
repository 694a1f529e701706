#include "ui/board_widget.h"

#include <QImage>
#include <gtest/gtest.h>

#include "ui/main_window.h"

namespace velmora::ui {
namespace {

QImage Render(BoardWidget& board) {
  board.resize(400, 400);
  QImage image(board.size(), QImage::Format_ARGB32);
  board.render(&image);
  return image;
}

// Centre of square s in a 400 pixel widget (board 360 pixels, margin 20).
QPoint CentreOf(int s) {
  const int row = (s - 1) / 4;
  const int column = ((s - 1) % 4) * 2 + (row % 2);
  return {20 + column * 45 + 22, 20 + (7 - row) * 45 + 22};
}

TEST(BoardWidget, DrawsTheStartPositionWithWhiteAtTheBottom) {
  BoardWidget board;
  const QImage image = Render(board);
  const QColor white_piece = image.pixelColor(CentreOf(1));
  const QColor black_piece = image.pixelColor(CentreOf(32));
  const QColor empty_dark = image.pixelColor(CentreOf(15));
  EXPECT_GT(white_piece.lightness(), 150);
  EXPECT_LT(black_piece.lightness(), 90);
  EXPECT_NE(empty_dark, white_piece);
  EXPECT_NE(empty_dark, black_piece);
}

TEST(BoardWidget, ShowsAPositionItIsGiven) {
  BoardWidget board;
  Position position = Position::Empty();
  position[15] = kBlackKing;
  board.SetPosition(position);
  const QImage image = Render(board);
  EXPECT_LT(image.pixelColor(CentreOf(15)).lightness(), 200);
  EXPECT_EQ(image.pixelColor(CentreOf(1)), image.pixelColor(CentreOf(2)));  // both empty dark squares
}

TEST(MainWindow, HoldsTheBoard) {
  MainWindow window;
  ASSERT_NE(window.board(), nullptr);
  EXPECT_EQ(window.board()->position()[1], kWhiteMan);
}

}  // namespace
}  // namespace velmora::ui
