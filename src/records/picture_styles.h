// The board picture styles and the forms a position is saved in: the
// built-in styles 0..4, the user's styles of "bmp.ini" and "png.ini" in
// the program folder, the save dialog's list of forms built from them, and
// the resolution written into BMP files. Drawing lives with the picture
// writer; this is what it draws from.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/position.h"
#include "shell/ini_file.h"

namespace velmora {

// Style numbers: 0..4 built in, 5 + k entry k of "bmp.ini", -1 - k entry k
// of "png.ini".
inline constexpr int kColourStyle = 0;          // 220 x 218, 15-bit colour
inline constexpr int kColourStyle8Bit = 1;      // the same in 8-bit colour
inline constexpr int kBlackWhiteStyle78 = 2;    // 650 x 650, squares of 78
inline constexpr int kBlackWhiteStyle54 = 3;    // squares of 54
inline constexpr int kGreySquaresStyle54 = 4;   // squares of 54, grey dark squares
inline constexpr int kFirstBmpIniStyle = 5;
inline constexpr int bmp_ini_style(int entry) { return kFirstBmpIniStyle + entry; }
inline constexpr int png_ini_style(int entry) { return -1 - entry; }

inline constexpr std::string_view kBmpIniFileName = "bmp.ini";
inline constexpr std::string_view kPngIniFileName = "png.ini";
// Sections "bmp", "bmp1" .. "bmp100" (and the same for "png").
inline constexpr int kLastStyleSection = 100;

// The built-in black-and-white styles are written at 300 dpi.
inline constexpr int kBuiltInBmpPixelsPerMetre = 11810;
// An ini entry's dots per inch as pixels per metre, truncated.
int bmp_pixels_per_metre(int dots_per_inch);

struct RgbColour {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const RgbColour&) const = default;
};

// "(r,g,b)" with three decimal components 0..255; anything else is black.
RgbColour parse_rgb(std::string_view text);

enum class PictureFileType { Bmp, Png };

// The square pictures of an entry, in the order of the ini keys.
enum SquareImage { kBlackKingImage, kBlackManImage, kEmptyDarkImage, kWhiteManImage, kWhiteKingImage, kLightImage };
inline constexpr std::array<std::string_view, 6> kSquareImageKeys = {"blackking", "black",     "square",
                                                                     "white",     "whiteking", "whitesquare"};

// One user style. A "png.ini" entry has two frames (frame2 outside,
// frame1 inside) and a light-square picture; a "bmp.ini" entry has three
// frames and a resolution, and white light squares.
struct PictureStyleEntry {
  PictureFileType type = PictureFileType::Bmp;
  std::string section;
  std::string name;
  int frame3_width = 0;
  int frame2_width = 3;
  int frame1_width = 6;
  RgbColour frame3_colour{0, 0, 0};
  RgbColour frame2_colour{255, 255, 255};
  RgbColour frame1_colour{0, 0, 0};
  int resolution = 72;  // dots per inch written into a BMP file
  // File names relative to the program folder; empty when not given.
  std::array<std::string, 6> image_files{};
  // Pixels a square, known once the pictures are loaded (0: none loaded).
  int square_size = 0;

  int frames_width() const { return frame3_width + frame2_width + frame1_width; }
  // The side of the picture: the frames on both sides and eight squares.
  int picture_side() const { return 2 * frames_width() + 8 * square_size; }
};

struct PictureStyles {
  std::vector<PictureStyleEntry> bmp;
  std::vector<PictureStyleEntry> png;

  // The entry of a user style number; nullptr for built-in and unknown ones.
  const PictureStyleEntry* Entry(int style) const;
};

// The entries of one ini file, read section by section until the first
// section without a name.
std::vector<PictureStyleEntry> read_picture_style_entries(const IniDocument& ini, PictureFileType type);
// Both files of the program folder; a missing file gives no entries.
PictureStyles read_picture_style_files(const std::filesystem::path& folder);

// Writes the picture of `position` in `style` to `file`: BMP when the name
// ends in ".bmp", PNG otherwise; false with a reason. The core draws
// nothing itself: the front ends hand it the writer of src/pictures.
using BoardPictureWriter =
    std::function<bool(const Position& position, int style, const std::filesystem::path& file, std::string& error)>;

// How a position is saved.
enum class PositionForm { PositionFile, PieceList, Png, Bmp };
struct PositionSaveForm {
  PositionForm form = PositionForm::PositionFile;
  int style = kColourStyle;    // for pictures
  int pixels_per_metre = 0;    // for BMP pictures
  std::string_view extension;  // ".vpo", ".txt", ".png", ".bmp"
};

// The save dialog's list of forms: the seven fixed forms, then one for
// each "bmp.ini" entry and one for each "png.ini" entry.
std::string position_save_filter(const PictureStyles& styles);
// The form of dialog filter `index` (1..); nullopt past the list.
std::optional<PositionSaveForm> position_save_form(int filter_index, const PictureStyles& styles);
// The form named on the command line: vpo, txt, png, bmp78, bmp54,
// bmp54gray, or ini:N for the N-th user style (from 1; "bmp.ini" entries
// first). nullopt for any other name.
std::optional<PositionSaveForm> position_save_form_named(std::string_view name, const PictureStyles& styles);

}  // namespace velmora
