// The board view: display squares under rotation, square numbers and edge
// labels in both notations, the square size rule, picture choices and the
// look kept in the settings.
#include "shell/board_view.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

constexpr bool kTurned = true;  // the usual view, White at the bottom

int SquareShownAt(GridCell cell, bool rotated) { return board_square_shown(display_square_at(cell), rotated); }

TEST(BoardView, DisplaySquaresCoverTheDarkCellsAndFollowTheRotation) {
  int dark_cells = 0;
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      if (const int d = display_square_at({column, row})) {
        ++dark_cells;
        EXPECT_EQ(cell_of_display_square(d), (GridCell{column, row}));
      }
  EXPECT_EQ(dark_cells, 32);
  EXPECT_EQ(display_square_at({-1, 0}), 0);
  EXPECT_EQ(display_square_at({0, 8}), 0);

  // The usual view has a1 at the bottom left and h8 at the top right;
  // turning it round puts h8 at the bottom left.
  EXPECT_EQ(square_text(SquareShownAt({0, 7}, kTurned), Notation::Chess), "a1");
  EXPECT_EQ(square_text(SquareShownAt({7, 0}, kTurned), Notation::Chess), "h8");
  EXPECT_EQ(square_text(SquareShownAt({0, 7}, !kTurned), Notation::Chess), "h8");
  EXPECT_EQ(square_text(SquareShownAt({3, 4}, kTurned), Notation::Chess), "d4");
  EXPECT_EQ(square_text(SquareShownAt({3, 4}, !kTurned), Notation::Chess), "e5");
  for (int d = 1; d <= 32; ++d) EXPECT_EQ(display_square_showing(board_square_shown(d, kTurned), kTurned), d);
}

TEST(BoardView, SquareNumbersSitWhereTheOptionSaysAndHideOnSmallSquares) {
  struct Case {
    NumberPlace place;
    int square_size;
    std::optional<std::pair<int, int>> offset;
  };
  const Case cases[] = {
      {NumberPlace::TopLeft, 57, std::pair{2, 0}},      {NumberPlace::TopRight, 57, std::pair{34, 0}},
      {NumberPlace::BottomLeft, 57, std::pair{2, 34}},  {NumberPlace::BottomRight, 57, std::pair{34, 34}},
      {NumberPlace::Centre, 57, std::pair{20, 20}},     {NumberPlace::None, 57, std::nullopt},
      {NumberPlace::TopLeft, 40, std::pair{2, 0}},      {NumberPlace::TopLeft, 24, std::pair{2, 0}},
      {NumberPlace::TopLeft, 23, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.place) * 100 + c.square_size);
    const std::optional<TextOffset> offset = square_number_offset(c.place, c.square_size, 8);
    ASSERT_EQ(offset.has_value(), c.offset.has_value());
    if (offset) {
      EXPECT_EQ(std::pair(offset->left, offset->top), *c.offset);
    }
  }
  EXPECT_EQ(number_place_from(0), NumberPlace::None);
  EXPECT_EQ(number_place_from(7), NumberPlace::None);
  EXPECT_EQ(number_place_from(3), NumberPlace::BottomLeft);

  // The number names the square shown, in the notation in use.
  const int bottom_left = display_square_at({0, 7});
  EXPECT_EQ(square_number_text(bottom_left, kTurned, Notation::Chess), "a1");
  EXPECT_EQ(square_number_text(bottom_left, kTurned, Notation::Numeric), "29");
  EXPECT_EQ(square_number_text(bottom_left, !kTurned, Notation::Numeric), "4");
}

TEST(BoardView, EdgeLabelsNameFilesAndRanksOrTheEdgeSquares) {
  using Row = std::array<std::string, 8>;
  const EdgeLabels chess = edge_labels(kTurned, Notation::Chess);
  EXPECT_EQ(chess.bottom, (Row{"A", "B", "C", "D", "E", "F", "G", "H"}));
  EXPECT_EQ(chess.top, chess.bottom);
  EXPECT_EQ(chess.left, (Row{"8", "7", "6", "5", "4", "3", "2", "1"}));
  EXPECT_EQ(chess.right, chess.left);
  const EdgeLabels chess_turned = edge_labels(!kTurned, Notation::Chess);
  EXPECT_EQ(chess_turned.bottom, (Row{"H", "G", "F", "E", "D", "C", "B", "A"}));
  EXPECT_EQ(chess_turned.left, (Row{"1", "2", "3", "4", "5", "6", "7", "8"}));

  // Numeric: the numbers of the edge squares, blank beside light cells.
  const EdgeLabels numeric = edge_labels(kTurned, Notation::Numeric);
  EXPECT_EQ(numeric.bottom, (Row{"29", "", "30", "", "31", "", "32", ""}));
  EXPECT_EQ(numeric.top, (Row{"", "1", "", "2", "", "3", "", "4"}));
  EXPECT_EQ(numeric.right, (Row{"4", "", "12", "", "20", "", "28", ""}));
  EXPECT_EQ(numeric.left, (Row{"", "5", "", "13", "", "21", "", "29"}));
  const EdgeLabels numeric_turned = edge_labels(!kTurned, Notation::Numeric);
  EXPECT_EQ(numeric_turned.bottom, (Row{"4", "", "3", "", "2", "", "1", ""}));
  EXPECT_EQ(numeric_turned.left, (Row{"", "28", "", "20", "", "12", "", "4"}));
}

TEST(BoardView, TheSquareSizeFollowsTheWindowHeightInPictureSizes) {
  struct Case {
    int height;
    int square_size;
  };
  const Case cases[] = {
      {600, 47},   // 600 / 15 + 16 - 2 = 54, down to 47
      {1000, 57},  // 80 is above 77: the usual 57
      {900, 63},   // 74
      {700, 57},   // 60
      {634, 47},   // the default window
      {570, 47},   // 52
      {569, 40},   // 565 and below use the next band: 45
      {450, 38},   // 40 or less stays as it is
      {300, 19},   // 300 / 17 + 4 - 2
      {299, 15},   // 299 / 19 + 2 - 2
      {249, 10},   // 249 / 24 + 2 - 2
  };
  for (const Case& c : cases) EXPECT_EQ(square_size_for_window_height(c.height, 57), c.square_size) << c.height;
  // A window that is only a title bar keeps the squares it has.
  EXPECT_EQ(square_size_for_window_height(40, 63), 63);

  // The picture size drawn, and the highlight frames of small squares.
  const std::pair<int, int> pictures[] = {{30, 40}, {42, 40}, {43, 47}, {49, 47}, {50, 57}, {60, 57}, {61, 63}};
  for (const auto& [square, picture] : pictures) EXPECT_EQ(picture_size_for_square(square), picture) << square;
  EXPECT_EQ(highlight_frame_count(56), 3);
  EXPECT_EQ(highlight_frame_count(57), 4);
}

TEST(BoardView, TheToolbarNeedsRoomAndTheBoardSitsBelowIt) {
  EXPECT_FALSE(board_placement(439, 47, true, 30).toolbar_shown);
  EXPECT_EQ(board_placement(439, 47, true, 30).board_top, 47 / 3 + 12);
  EXPECT_TRUE(board_placement(440, 47, true, 30).toolbar_shown);
  EXPECT_EQ(board_placement(440, 47, true, 30).board_top, 47 / 3 + 30 + 10);
  EXPECT_FALSE(board_placement(1000, 57, false, 30).toolbar_shown);
}

TEST(BoardView, PictureSetsAndBackgroundsWrapAround) {
  EXPECT_EQ(picture_index(kBlackKing, 0), 0);
  EXPECT_EQ(picture_index(kWhiteKing, 1), 9);
  // Four complete sets of five; a sixth picture makes no fifth set.
  int set = 0;
  for (const int expected : {1, 2, 3, 0}) EXPECT_EQ(set = next_piece_set(set, 20), expected);
  EXPECT_EQ(next_piece_set(3, 21), 0);
  EXPECT_EQ(piece_set_shown(-1, 20), 3);  // the settings' "last set"
  EXPECT_EQ(piece_set_shown(7, 20), 0);
  EXPECT_EQ(piece_set_shown(2, 20), 2);

  EXPECT_EQ(next_background(0, 12), 1);
  EXPECT_EQ(next_background(11, 12), 0);
  EXPECT_EQ(background_shown(11, 12), 11);
  EXPECT_EQ(background_shown(40, 12), 10);
  EXPECT_EQ(background_shown(40, 4), 3);
  EXPECT_EQ(background_shown(-5, 12), 0);
}

TEST(BoardView, TheLookIsReadFromAndKeptInTheSettings) {
  EXPECT_EQ(rgb_of_colour_number(65535), (Rgb{255, 255, 0}));  // the default: yellow
  EXPECT_EQ(rgb_of_colour_number(0x123456), (Rgb{0x56, 0x34, 0x12}));
  EXPECT_EQ(colour_number_of({0x56, 0x34, 0x12}), 0x123456);

  Settings settings;
  settings.position_number_in_square = 4;
  settings.font_notation_size = 500;  // a hand-edited file
  settings.font_notation_color = 0x0000FF;
  settings.view_of_checker = 9;  // a set this program does not have
  settings.view_of_square = 2;
  BoardLook look = board_look_from(settings, 20, 12);
  EXPECT_EQ(look.number_place, NumberPlace::BottomRight);
  EXPECT_EQ(look.number_font_size, 30);
  EXPECT_EQ(rgb_of_colour_number(look.number_colour), (Rgb{255, 0, 0}));
  EXPECT_EQ(look.piece_set, 0);
  EXPECT_EQ(look.background, 2);

  look.piece_set = 3;
  look.number_place = NumberPlace::Centre;
  Settings written;
  store_board_look(look, written);
  EXPECT_EQ(written.view_of_checker, 3);
  EXPECT_EQ(written.position_number_in_square, 5);
  EXPECT_EQ(written.last_notation, 5);
  EXPECT_EQ(board_look_from(written, 20, 12).piece_set, 3);

  EXPECT_EQ(number_place_for_notation(Notation::Chess), NumberPlace::None);
  EXPECT_EQ(number_place_for_notation(Notation::Numeric), NumberPlace::TopLeft);
}

}  // namespace
}  // namespace velmora
