// What the board of the main window shows and where: the display squares
// and the rotation, the square numbers inside the squares, the labels
// around the board, the square size that follows the window height, the
// picture sets of the pieces and the light squares, and the look options
// kept in the settings. Plain functions of plain values: the window only
// paints what they say.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "records/notation.h"
#include "shell/settings.h"

namespace velmora {

// --- Display squares -----------------------------------------------------------
// The board is drawn as an 8 x 8 grid of cells, column 0 at the left and
// row 0 at the top. The 32 dark cells are the display squares 1..32; the
// board square a display square shows depends on the rotation flag
// ("View"/"Rotated", on by default): d when unturned, 33 - d when turned.
// The turned board is the usual one and has White at the bottom, so
// display square 32 is the cell at the bottom left and 1 the cell at the
// top right.
struct GridCell {
  int column = 0;
  int row = 0;
  bool operator==(const GridCell&) const = default;
};

// The board square display square d shows; d itself when off 1..32.
int board_square_shown(int display_square, bool rotated);
// The display square that shows board square s.
inline int display_square_showing(int board_square, bool rotated) { return board_square_shown(board_square, rotated); }
// Where display square d lies in the grid (d in 1..32).
GridCell cell_of_display_square(int display_square);
// The display square of a grid cell; 0 for a light cell or a cell off the grid.
int display_square_at(GridCell cell);
// Whether White sits at the bottom of the drawn board.
inline bool white_at_bottom(bool rotated) { return rotated; }

// --- Square numbers ------------------------------------------------------------
// Where the number of a square is written inside it (the settings'
// "Position_number_in_square"): the menu's radio group "l t", "r t", "l b",
// "r b", "c", "none".
enum class NumberPlace { TopLeft = 1, TopRight = 2, BottomLeft = 3, BottomRight = 4, Centre = 5, None = 6 };
inline constexpr int kDefaultNumberFontSize = 8;
// Below this square size there is no room for the numbers.
inline constexpr int kSmallestNumberedSquare = 24;

// A stored place number as a place; anything outside 1..6 is None.
NumberPlace number_place_from(int stored);

struct TextOffset {
  int left = 0;
  int top = 0;
};
// The offset of a square's number inside a square of `square_size`
// pixels with a font of `font_size`; nothing when the numbers are hidden
// (place None, or squares too small).
std::optional<TextOffset> square_number_offset(NumberPlace place, int square_size, int font_size);
// The number written in display square d: its board square's name in the
// notation in use.
std::string square_number_text(int display_square, bool rotated, Notation notation);

// --- Labels around the board ------------------------------------------------
// Eight labels along each side: the top and bottom rows left to right, the
// left and right columns top to bottom. Chess notation names the files
// "A".."H" and the ranks "1".."8" as the rotation puts them; numeric
// notation writes the numbers of the squares on the board's edge beside
// their row or column, and nothing beside a light edge cell.
struct EdgeLabels {
  std::array<std::string, 8> top;
  std::array<std::string, 8> bottom;
  std::array<std::string, 8> left;
  std::array<std::string, 8> right;
  bool operator==(const EdgeLabels&) const = default;
};
EdgeLabels edge_labels(bool rotated, Notation notation);

// --- Square size ---------------------------------------------------------------
inline constexpr int kStartSquareSize = 57;
// The picture sizes the piece pictures come in.
inline constexpr std::array<int, 4> kPictureSizes = {40, 47, 57, 63};

// The square size for a main window `window_height` pixels high: a rule
// of thumb per height band, then snapped down to the nearest picture size
// (sizes of 40 or less stay as they are). A window of 40 pixels or less
// keeps `current`.
int square_size_for_window_height(int window_height, int current);
// The picture size drawn for squares of `square_size`.
int picture_size_for_square(int square_size);
// The highlight of a square: this many yellow frames, inset by 0, 1, ...
// pixels (one fewer on small squares).
int highlight_frame_count(int square_size);

// Where the board sits in the main window for a height and square size.
struct BoardPlacement {
  bool toolbar_shown = true;
  int board_top = 0;  // pixels from the top of the window's client area
};
inline constexpr int kSmallestHeightWithToolbar = 440;
BoardPlacement board_placement(int window_height, int square_size, bool toolbar_checked, int toolbar_height);

// --- Picture sets ----------------------------------------------------------------
// Every piece set holds five pictures, in piece code order + 2: black
// king, black man, empty dark square, white man, white king.
inline constexpr int kPicturesPerSet = 5;
int picture_index(int piece_code, int piece_set);
// "Change images": the next set, or the first when the list holds no
// complete next set.
int next_piece_set(int piece_set, int picture_count);
// A stored set the list does not hold (or a negative one, the last set
// by convention of the settings file) as a set that exists.
int piece_set_shown(int stored, int picture_count);

// "Change fons": the next light-square picture, wrapping to the first.
int next_background(int background, int background_count);
// A stored background past the end of the list is shown as picture 10
// (or the last one of a shorter list).
int background_shown(int stored, int background_count);

// --- The look kept in the settings --------------------------------------------
struct BoardLook {
  NumberPlace number_place = NumberPlace::None;
  int number_font_size = kDefaultNumberFontSize;
  // The numbers' colour as the settings keep it: 0x00BBGGRR.
  int number_colour = 65535;
  bool edge_labels_shown = true;
  int piece_set = 0;
  int background = 0;
};

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const Rgb&) const = default;
};
// The settings' colour number (0x00BBGGRR) as red, green and blue.
Rgb rgb_of_colour_number(int colour);
int colour_number_of(Rgb rgb);

BoardLook board_look_from(const Settings& settings, int picture_count, int background_count);
void store_board_look(const BoardLook& look, Settings& settings);

// Choosing a notation also moves the square numbers: none in chess
// notation, top left in numeric notation.
NumberPlace number_place_for_notation(Notation notation);

}  // namespace velmora
