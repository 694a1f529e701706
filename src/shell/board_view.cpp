// The board view's geometry, labels, square size and picture choices.
#include "shell/board_view.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int kGridSize = 8;

// The rank (0 = the first row, White's) and file (0 = a) of board square s.
int rank_of(int s) { return (s - 1) / 4; }
// Ranks counted 0, 2, 4 and 6 start on file a, the others on file b, hence the added rank % 2.
// Square 1 gives rank 0, file 0; square 5 gives rank 1, file 1.
int file_of(int s) { return ((s - 1) % 4) * 2 + rank_of(s) % 2; }

bool on_board(int square) { return square >= 1 && square <= kSquareCount; }

}  // namespace

// The mapping is its own inverse, so it also turns a board square back into its display square.
// Numbers off the board pass through unchanged, even when the board is rotated.
int board_square_shown(int display_square, bool rotated) {
  if (!on_board(display_square)) return display_square;
  return rotated ? kSquareCount + 1 - display_square : display_square;
}

// Display square d lies where board square 33 - d lies with White at the
// bottom: the turned board (the usual one) then shows every square in its
// place.
GridCell cell_of_display_square(int display_square) {
  // Display square 1 becomes square 32, rank 7 and file 7, so it lands in column 7, row 0, the top
  // right cell. The argument is not range checked here.
  const int square = kSquareCount + 1 - display_square;
  return {file_of(square), kGridSize - 1 - rank_of(square)};
}

// Inverse of cell_of_display_square, with 0 for cells off the grid and for light cells.
int display_square_at(GridCell cell) {
  if (cell.column < 0 || cell.column >= kGridSize || cell.row < 0 || cell.row >= kGridSize) return 0;
  const int rank = kGridSize - 1 - cell.row;
  const int file = cell.column;
  if ((rank + file) % 2 != 0) return 0;  // a light cell
  // Halving the file drops the odd-rank offset again: column 7, row 0 gives rank 7, file 7, square
  // 7 * 4 + 3 + 1 = 32 and so display square 1.
  const int square = rank * 4 + file / 2 + 1;
  return kSquareCount + 1 - square;
}

NumberPlace number_place_from(int stored) {
  if (stored < 1 || stored > 6) return NumberPlace::None;
  return static_cast<NumberPlace>(stored);
}

// The corners leave 15 pixels beside the font's size for the text itself.
std::optional<TextOffset> square_number_offset(NumberPlace place, int square_size, int font_size) {
  if (square_size < kSmallestNumberedSquare) return std::nullopt;
  // Measured from the square's top left corner: with size 63 and font 10, far is 38 and centre is
  // 21.
  const int far = square_size - font_size - 15;
  const int centre = square_size / 2 - font_size;
  switch (place) {
    case NumberPlace::TopLeft: return TextOffset{2, 0};
    case NumberPlace::TopRight: return TextOffset{far, 0};
    case NumberPlace::BottomLeft: return TextOffset{2, far};
    case NumberPlace::BottomRight: return TextOffset{far, far};
    case NumberPlace::Centre: return TextOffset{centre, centre};
    case NumberPlace::None: break;
  }
  return std::nullopt;
}

std::string square_number_text(int display_square, bool rotated, Notation notation) {
  return square_text(board_square_shown(display_square, rotated), notation);
}

EdgeLabels edge_labels(bool rotated, Notation notation) {
  EdgeLabels labels;
  const bool upright = white_at_bottom(rotated);
  // Light cells give an empty label, so about every other label along an edge stays blank. A dark
  // corner such as column 7, row 0 is named on both of its edges.
  const auto edge_square_text = [&](int column, int row) {
    const int display = display_square_at({column, row});
    return display == 0 ? std::string() : square_text(board_square_shown(display, rotated), Notation::Numeric);
  };
  for (int i = 0; i < kGridSize; ++i) {
    if (notation == Notation::Chess) {
      // Upright, row 0 is rank 8 and column 0 is file A; turned round, they are rank 1 and file H.
      const int file = upright ? i : kGridSize - 1 - i;
      const int rank = upright ? kGridSize - 1 - i : i;  // of row i, counted from the top
      const std::string file_name(1, static_cast<char>('A' + file));
      const std::string rank_name = std::to_string(rank + 1);
      labels.top[i] = labels.bottom[i] = file_name;
      labels.left[i] = labels.right[i] = rank_name;
    } else {
      labels.top[i] = edge_square_text(i, 0);
      labels.bottom[i] = edge_square_text(i, kGridSize - 1);
      labels.left[i] = edge_square_text(0, i);
      labels.right[i] = edge_square_text(kGridSize - 1, i);
    }
  }
  return labels;
}

int square_size_for_window_height(int window_height, int current) {
  const int h = window_height;
  if (h <= 40) return current;
  // 1. A rule of thumb per height band.
  int size = h / 15 + 16;
  // The bands overwrite one another, so the tests must stay in descending order. Height 400 gives
  // 42, then 36, then 33, and fails the remaining tests; the later subtraction leaves 31.
  if (h < 570) size = h / 15 + 10;
  if (h < 440) size = h / 15 + 7;
  if (h < 380) size = h / 17 + 4;
  if (h < 300) size = h / 19 + 2;
  if (h < 250) size = h / 24 + 2;
  // 2. Very tall windows keep the usual size rather than huge squares.
  size -= 2;
  // Tested after the subtraction: height 945 gives exactly 77 and passes, height 960 gives 78 and
  // falls back.
  if (size > 77) size = kStartSquareSize;
  // 3. Down to the nearest picture size, so that pictures are drawn 1:1.
  for (auto it = kPictureSizes.rbegin(); it != kPictureSizes.rend(); ++it)
    if (size >= *it) return *it;
  // Reached only when the size is below every picture size; it is then kept as calculated.
  return size;
}

// The limits lie between the picture sizes, so a picture may be larger or smaller than its square:
// 60 takes the 57 picture, 61 the 63 one.
int picture_size_for_square(int square_size) {
  if (square_size > 60) return 63;
  if (square_size >= 50) return 57;
  if (square_size >= 43) return 47;
  return 40;
}

int highlight_frame_count(int square_size) { return square_size < kStartSquareSize ? 3 : 4; }

BoardPlacement board_placement(int window_height, int square_size, bool toolbar_checked, int toolbar_height) {
  BoardPlacement placement;
  placement.toolbar_shown = window_height >= kSmallestHeightWithToolbar && toolbar_checked;
  // With square size 63 the board starts at 33 without the toolbar, and at 61 below one 30 high.
  placement.board_top = placement.toolbar_shown ? square_size / 3 + toolbar_height + 10 : square_size / 3 + 12;
  return placement;
}

// Piece codes run from -2 to 2, so a set uses its pictures 0 to 4, with the empty square at 2.
int picture_index(int piece_code, int piece_set) { return piece_code + 2 + kPicturesPerSet * piece_set; }

int next_piece_set(int piece_set, int picture_count) {
  const int next = piece_set + 1;
  // The next set counts only if its picture 4, the highest that picture_index asks for, exists;
  // otherwise the choice wraps to set 0.
  if (picture_count - 1 < kPicturesPerSet * next + 4) return 0;
  return next;
}

int piece_set_shown(int stored, int picture_count) {
  const int sets = picture_count / kPicturesPerSet;
  if (sets <= 0) return 0;
  // A negative number selects the last complete set, while one too large falls back to the first.
  if (stored < 0) return sets - 1;
  return stored < sets ? stored : 0;
}

int next_background(int background, int background_count) {
  return background + 1 >= background_count || background < 0 ? 0 : background + 1;
}

int background_shown(int stored, int background_count) {
  constexpr int kShownForUnknown = 10;
  if (background_count <= 0 || stored < 0) return 0;
  if (stored < background_count) return stored;
  // A stored 20 shows background 10 when there are 15, but background 5 when there are only 6.
  return std::min(kShownForUnknown, background_count - 1);
}

// Red sits in the lowest byte, so 0x0000FF is pure red. Bits above the third byte are ignored.
Rgb rgb_of_colour_number(int colour) { return {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF}; }

int colour_number_of(Rgb rgb) {
  // Clamping keeps a channel from spilling into its neighbours: 300 would otherwise set a bit of
  // the next colour.
  const auto byte = [](int value) { return std::clamp(value, 0, 255); };
  return byte(rgb.red) | byte(rgb.green) << 8 | byte(rgb.blue) << 16;
}

BoardLook board_look_from(const Settings& settings, int picture_count, int background_count) {
  // A font size from a hand-edited file could be anything; the board
  // only has room for readable small sizes.
  constexpr int kSmallestFont = 5;
  constexpr int kLargestFont = 30;
  BoardLook look;
  look.number_place = number_place_from(settings.position_number_in_square);
  look.number_font_size = std::clamp(settings.font_notation_size, kSmallestFont, kLargestFont);
  // Keeps the three colour bytes that rgb_of_colour_number reads.
  look.number_colour = settings.font_notation_color & 0xFFFFFF;
  look.piece_set = piece_set_shown(settings.view_of_checker, picture_count);
  look.background = background_shown(settings.view_of_square, background_count);
  return look;
}

void store_board_look(const BoardLook& look, Settings& settings) {
  settings.position_number_in_square = static_cast<int>(look.number_place);
  // Both settings receive the place of the number, not a Notation value; board_look_from reads
  // back only position_number_in_square.
  settings.last_notation = static_cast<int>(look.number_place);
  settings.font_notation_size = look.number_font_size;
  settings.font_notation_color = look.number_colour;
  settings.view_of_checker = look.piece_set;
  settings.view_of_square = look.background;
}

NumberPlace number_place_for_notation(Notation notation) {
  return notation == Notation::Chess ? NumberPlace::None : NumberPlace::TopLeft;
}

}  // namespace velmora
