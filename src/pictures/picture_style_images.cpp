/*
 * Reads the style entries from the ini files, then loads the square pictures of each entry, so
 * that bmp_images and png_images run parallel to the entry lists in styles. Loading also logs
 * failed pictures and writes the square size back into the entry. Images later turns a style
 * number into an index of one of the two vectors, so the order of entries must not change after
 * loading.
 */
#include "pictures/picture_style_images.h"

#include <QString>

#include <string>
#include <string_view>

namespace velmora::pictures {

namespace {

// The protocol lines of a picture that did not load, by key, as the
// program has always written them.
constexpr std::array<std::string_view, 6> kPngErrors = {
    " Read PNG.INI error. Tag blackking in section ", " Read PNG.INI error. Tag  black  in section ",
    " Read PNG.INI error. Tag square  in section ",   " Read PNG.INI error. Tag white in section ",
    " Read PNG.INI error. Tag whiteking in section ", " Read PNG.INI error. Tag whitesquare in section "};
// One message fewer than for PNG: load_entry takes its loop count from this table, so the sixth
// picture of a BMP entry stays null and is not logged.
constexpr std::array<std::string_view, 5> kBmpErrors = {
    " Read BMP.INI error. Tag blackking in section ", " Read BMP.INI error. Tag black in section ",
    " Read BMP.INI error. Tag square in section ", " Read BMP.INI error. Tag white in section ",
    " Read BMP.INI error. Tag whiteking in section "};

QImage load_image(const std::filesystem::path& folder, const std::string& name) {
  // With an empty name the path would be the folder itself. The null image is logged by load_entry
  // like a failed load.
  if (name.empty()) return {};
  const std::filesystem::path file = folder / name;
  return QImage(QString::fromStdString(file.string()));
}

// The square size: the height of the black king's picture, else of the
// first picture that loaded.
int square_size_of(const SquareImages& images) {
  if (!images[kBlackKingImage].isNull()) return images[kBlackKingImage].height();
  for (const QImage& image : images)
    if (!image.isNull()) return image.height();
  return 0;
}

SquareImages load_entry(const std::filesystem::path& folder, PictureStyleEntry& entry, ProtocolSink& protocol) {
  SquareImages images;
  const bool png = entry.type == PictureFileType::Png;
  const std::size_t count = png ? kPngErrors.size() : kBmpErrors.size();
  for (std::size_t i = 0; i < count; ++i) {
    images[i] = load_image(folder, entry.image_files[i]);
    if (images[i].isNull()) protocol.WriteLine(std::string(png ? kPngErrors[i] : kBmpErrors[i]) + entry.name);
  }
  entry.square_size = square_size_of(images);
  return images;
}

}  // namespace

const SquareImages* LoadedPictureStyles::Images(int style) const {
  // Has to come first: for style 0 the last line would compute -1, which wraps to a huge index as
  // std::size_t.
  if (styles.Entry(style) == nullptr) return nullptr;
  if (style >= kFirstBmpIniStyle) return &bmp_images[static_cast<std::size_t>(style - kFirstBmpIniStyle)];
  // PNG styles count down from -1: style -1 is index 0, style -3 is index 2.
  return &png_images[static_cast<std::size_t>(-1 - style)];
}

LoadedPictureStyles load_picture_styles(const std::filesystem::path& folder, ProtocolSink& protocol) {
  LoadedPictureStyles loaded;
  loaded.styles = read_picture_style_files(folder);
  for (PictureStyleEntry& entry : loaded.styles.bmp) loaded.bmp_images.push_back(load_entry(folder, entry, protocol));
  for (PictureStyleEntry& entry : loaded.styles.png) loaded.png_images.push_back(load_entry(folder, entry, protocol));
  return loaded;
}

}  // namespace velmora::pictures
