// The user's picture styles with their square pictures loaded from the
// program folder: read once at start-up and whenever a tool needs them.
#pragma once

#include <QImage>

#include <array>
#include <filesystem>
#include <vector>

#include "records/picture_styles.h"
#include "shell/protocol_sink.h"

namespace velmora::pictures {

using SquareImages = std::array<QImage, 6>;  // indexed by SquareImage

struct LoadedPictureStyles {
  PictureStyles styles;  // square sizes filled in from the pictures
  std::vector<SquareImages> bmp_images;
  std::vector<SquareImages> png_images;

  // The pictures of a user style; nullptr for built-in and unknown styles.
  const SquareImages* Images(int style) const;
};

// read_picture_styles: both ini files of `folder` and their pictures. A
// picture that cannot be loaded stays empty (drawn as nothing) and is
// logged with the entry's name.
LoadedPictureStyles load_picture_styles(const std::filesystem::path& folder, ProtocolSink& protocol);

}  // namespace velmora::pictures
