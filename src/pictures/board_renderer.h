// render_board: the picture of a position in one of the picture styles,
// drawn with White's side at the bottom. Draws no text, so it needs no
// window system.
#pragma once

#include <QImage>

#include "pictures/picture_style_images.h"
#include "rules/position.h"

namespace velmora::pictures {

// Picture sizes of the built-in styles.
inline constexpr int kColourPictureWidth = 220;
inline constexpr int kColourPictureHeight = 218;
inline constexpr int kBlackWhitePictureSide78 = 650;

// The picture of `position` in `style` (picture_styles.h). A user style
// that is not among `styles` gives a null image, as does a picture too
// large to allocate.
QImage render_board(const Position& position, int style, const LoadedPictureStyles& styles);

}  // namespace velmora::pictures
