// Reading the user's picture styles and listing the forms of a saved position.
#include "records/picture_styles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

// A frame wider than this is a typing error; it would only make a
// picture too large to allocate.
constexpr int kWidestFrame = 1000;
// The upper limit for a resolution read from "bmp.ini"; at 100000 dpi bmp_pixels_per_metre gives
// 3936720, well inside an int.
constexpr int kHighestResolution = 100000;

// Labels and patterns alternate, with no "|" at the end because position_save_filter puts one in
// front of each form it appends. The order of the pairs is the numbering used by the switch in
// position_save_form, so the two must change together.
constexpr std::string_view kFixedFilter =
    "Velmora|*.vpo|TXT|*.txt|Portable Network Graphics|*.png|Portable Network Graphics B/W|*.png|"
    "BMP 78x78 High Resolution Grawics B/W|*.bmp|BMP 54x54 High Resolution Grawics B/W|*.bmp|"
    "BMP 54x54 High Resolution Grawics B/W gray square|*.bmp";
// Must equal the number of label and pattern pairs above; filter index 8 is the first user style.
constexpr int kFixedForms = 7;
// The Cyrillic letter "х" between the two sides of the square size.
constexpr std::string_view kSizeSign = "\xD1\x85";

// The whole text has to be one decimal number: "", " 12", "+12", "12px" and a value too large for
// an int give nullopt. A minus sign is accepted, so callers check the range themselves.
std::optional<int> parse_int(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A missing key or an unreadable number gives the fallback, but a readable number out of range is
// pulled to the nearer limit: a frame width of 5000 becomes 1000, while "wide" gives the fallback.
int read_int(const IniDocument& ini, std::string_view section, std::string_view key, int fallback, int low,
             int high) {
  const std::optional<std::string> text = ini.Get(section, key);
  if (!text) return fallback;
  const std::optional<int> value = parse_int(*text);
  return value ? std::clamp(*value, low, high) : fallback;
}

// The fallback stands in for a missing key alone. A colour that is present but malformed comes
// back from parse_rgb as black, even where the fallback is white.
RgbColour read_colour(const IniDocument& ini, std::string_view section, std::string_view key, RgbColour fallback) {
  const std::optional<std::string> text = ini.Get(section, key);
  return text ? parse_rgb(*text) : fallback;
}

std::string section_name(PictureFileType type, int number) {
  std::string name = type == PictureFileType::Bmp ? "bmp" : "png";
  if (number > 0) name += std::to_string(number);
  return name;
}

PictureStyleEntry read_entry(const IniDocument& ini, PictureFileType type, const std::string& section,
                             std::string name) {
  PictureStyleEntry entry;
  entry.type = type;
  entry.section = section;
  entry.name = std::move(name);
  if (type == PictureFileType::Bmp) {
    entry.frame3_width = read_int(ini, section, "frame3_width", 0, 0, kWidestFrame);
    entry.frame2_width = read_int(ini, section, "frame2_width", 3, 0, kWidestFrame);
    entry.frame1_width = read_int(ini, section, "frame1_width", 6, 0, kWidestFrame);
    entry.frame3_colour = read_colour(ini, section, "frame3_color_rgb", {0, 0, 0});
    entry.frame2_colour = read_colour(ini, section, "frame2_color_rgb", {255, 255, 255});
    entry.frame1_colour = read_colour(ini, section, "frame1_color_rgb", {0, 0, 0});
    entry.resolution = read_int(ini, section, "resolution", 72, 1, kHighestResolution);
  } else {
    // The struct's own widths (3 and 6) suit a "bmp.ini" entry, so they are replaced here;
    // otherwise a "png.ini" section without these keys would get frames.
    entry.frame3_width = 0;
    entry.frame2_width = read_int(ini, section, "frame2_width", 0, 0, kWidestFrame);
    entry.frame1_width = read_int(ini, section, "frame1_width", 0, 0, kWidestFrame);
    entry.frame2_colour = read_colour(ini, section, "frame2_color_rgb", {0, 0, 0});
    entry.frame1_colour = read_colour(ini, section, "frame1_color_rgb", {0, 0, 0});
  }
  // A "bmp.ini" entry has no light-square picture: its light squares are white.
  const std::size_t images = type == PictureFileType::Bmp ? std::size_t{kLightImage} : kSquareImageKeys.size();
  // kLightImage has the value 5, so a "bmp.ini" entry reads keys 0 to 4 and its sixth file name
  // stays empty.
  for (std::size_t i = 0; i < images; ++i) entry.image_files[i] = ini.Get(section, kSquareImageKeys[i]).value_or("");
  return entry;
}

PositionSaveForm picture_form(int style, const PictureStyleEntry& entry) {
  if (entry.type == PictureFileType::Png) return {PositionForm::Png, style, 0, ".png"};
  return {PositionForm::Bmp, style, bmp_pixels_per_metre(entry.resolution), ".bmp"};
}

}  // namespace

int bmp_pixels_per_metre(int dots_per_inch) {
  // Truncated, not rounded: 72 dpi gives 2834.4384 and so 2834; 300 dpi gives 11810, the value of
  // the built-in styles. The clamp comes before the cast because converting a double outside the
  // range of int is undefined.
  const double pixels = std::trunc(dots_per_inch * 39.3672);
  return static_cast<int>(std::clamp(pixels, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

RgbColour parse_rgb(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  if (first == std::string_view::npos) return {};
  text = text.substr(first, last - first + 1);
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return {};
  text = text.substr(1, text.size() - 2);
  int components[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::size_t comma = text.find(',');
    // The first two components need a comma after them and the third must have none: "(1,2)" fails
    // in the second round, "(1,2,3,4)" in the third.
    if ((i < 2) != (comma != std::string_view::npos)) return {};
    std::string_view part = text.substr(0, comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    const std::optional<int> value = parse_int(part);
    if (!value || *value < 0 || *value > 255) return {};
    components[i] = *value;
    if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
  }
  return {components[0], components[1], components[2]};
}

// Style 5 is bmp[0], 6 is bmp[1], -1 is png[0] and -2 is png[1]. The pointer leads into the
// vector, so it is good until that vector is changed or destroyed.
const PictureStyleEntry* PictureStyles::Entry(int style) const {
  if (style >= kFirstBmpIniStyle) {
    const auto k = static_cast<std::size_t>(style - kFirstBmpIniStyle);
    return k < bmp.size() ? &bmp[k] : nullptr;
  }
  if (style < 0) {
    const auto k = static_cast<std::size_t>(-1 - style);
    return k < png.size() ? &png[k] : nullptr;
  }
  return nullptr;
}

std::vector<PictureStyleEntry> read_picture_style_entries(const IniDocument& ini, PictureFileType type) {
  std::vector<PictureStyleEntry> entries;
  for (int number = 0; number <= kLastStyleSection; ++number) {
    const std::string section = section_name(type, number);
    const std::string name = ini.Get(section, "name").value_or("");
    // Stopping at the first gap keeps entry k tied to section number k: with "bmp" and "bmp2" but
    // no "bmp1", one entry is read.
    if (name.empty()) break;
    entries.push_back(read_entry(ini, type, section, name));
  }
  return entries;
}

PictureStyles read_picture_style_files(const std::filesystem::path& folder) {
  PictureStyles styles;
  if (const std::optional<IniDocument> ini = load_ini(folder / kBmpIniFileName))
    styles.bmp = read_picture_style_entries(*ini, PictureFileType::Bmp);
  if (const std::optional<IniDocument> ini = load_ini(folder / kPngIniFileName))
    styles.png = read_picture_style_entries(*ini, PictureFileType::Png);
  return styles;
}

std::string position_save_filter(const PictureStyles& styles) {
  std::string filter(kFixedFilter);
  // BMP entries come before PNG entries because position_save_form counts them in that order. A
  // list built before the pictures are loaded shows a square size of 0.
  for (const PictureStyleEntry& entry : styles.bmp) {
    const std::string size = std::to_string(entry.square_size);
    filter += "|BMP " + size + std::string(kSizeSign) + size + " " + entry.name + " " +
              std::to_string(entry.resolution) + "dpi |*.bmp";
  }
  for (const PictureStyleEntry& entry : styles.png) {
    const std::string size = std::to_string(entry.square_size);
    filter += "|PNG " + size + std::string(kSizeSign) + size + " " + entry.name + "|*.png";
  }
  return filter;
}

std::optional<PositionSaveForm> position_save_form(int filter_index, const PictureStyles& styles) {
  switch (filter_index) {
    case 1: return PositionSaveForm{PositionForm::PositionFile, 0, 0, ".vpo"};
    case 2: return PositionSaveForm{PositionForm::PieceList, 0, 0, ".txt"};
    case 3:
    case 4: return PositionSaveForm{PositionForm::Png, kColourStyle, 0, ".png"};
    case 5: return PositionSaveForm{PositionForm::Bmp, kBlackWhiteStyle78, kBuiltInBmpPixelsPerMetre, ".bmp"};
    case 6: return PositionSaveForm{PositionForm::Bmp, kBlackWhiteStyle54, kBuiltInBmpPixelsPerMetre, ".bmp"};
    case 7: return PositionSaveForm{PositionForm::Bmp, kGreySquaresStyle54, kBuiltInBmpPixelsPerMetre, ".bmp"};
    default: break;
  }
  // Zero and negative indexes end here, before the conversion to an unsigned position.
  if (filter_index <= kFixedForms) return std::nullopt;
  // With two BMP entries and one PNG entry, index 8 gives k = 0 and style 5; index 10 gives k = 2,
  // p = 0 and style -1.
  const auto k = static_cast<std::size_t>(filter_index - kFixedForms - 1);
  if (k < styles.bmp.size()) return picture_form(bmp_ini_style(static_cast<int>(k)), styles.bmp[k]);
  const std::size_t p = k - styles.bmp.size();
  if (p < styles.png.size()) return picture_form(png_ini_style(static_cast<int>(p)), styles.png[p]);
  return std::nullopt;
}

std::optional<PositionSaveForm> position_save_form_named(std::string_view name, const PictureStyles& styles) {
  struct Named {
    std::string_view name;
    int filter_index;
  };
  // Names lead to dialog filter indexes, so both ways of choosing a form share position_save_form.
  constexpr Named kNamed[] = {{"vpo", 1}, {"txt", 2}, {"png", 3}, {"bmp78", 5}, {"bmp54", 6}, {"bmp54gray", 7}};
  for (const Named& named : kNamed)
    if (name == named.name) return position_save_form(named.filter_index, styles);
  constexpr std::string_view kIniPrefix = "ini:";
  if (!name.starts_with(kIniPrefix)) return std::nullopt;
  const std::optional<int> number = parse_int(name.substr(kIniPrefix.size()));
  // Number 0 would otherwise reach filter index 7, which is a fixed form.
  if (!number || *number < 1) return std::nullopt;
  return position_save_form(kFixedForms + *number, styles);
}

}  // namespace velmora
