// Drawing the board pictures: the built-in colour and black-and-white
// diagrams, and the user's styles assembled from their square pictures.
#include "pictures/board_renderer.h"

#include <QPainter>
#include <QPainterPath>

#include <optional>

#include "records/notation.h"

namespace velmora::pictures {

namespace {

// Where square `index` sits: column 0..7 from a to h, row 0..7 from the top
// (row 8) down.
struct Cell {
  int column = 0;
  int row = 0;
};

// Works from the square's name: "c3" gives column 2 and row 7 - 2 = 5. The index must be a real
// square, as the name is read unchecked.
Cell cell_of(int index) {
  const std::string name = algebraic_text(index);
  return {name[0] - 'a', 7 - (name[1] - '1')};
}

QRect square_rect(int index, int size, QPoint origin) {
  const Cell cell = cell_of(index);
  return QRect(origin.x() + cell.column * size, origin.y() + cell.row * size, size, size);
}

QColor to_qcolor(const RgbColour& colour) { return QColor(colour.red, colour.green, colour.blue); }

// --- Pieces --------------------------------------------------------------

struct PieceColours {
  QColor body;
  QColor edge;
  QColor mark;  // the king's crown
};

// A man is a disc with a rim; a king carries a crown of three points.
void draw_piece(QPainter& painter, const QRect& square, int code, const PieceColours& colours, double edge_width) {
  // The disc takes 76% of the square: on 54 pixels the margin is 6.48 and the disc about 41 wide.
  const double margin = square.width() * 0.12;
  const QRectF disc = QRectF(square).adjusted(margin, margin, -margin, -margin);
  painter.setPen(QPen(colours.edge, edge_width));
  painter.setBrush(colours.body);
  painter.drawEllipse(disc);
  // The rim in the crown's colour shows on black pieces too.
  const double rim = disc.width() * 0.18;
  painter.setPen(QPen(colours.mark, std::max(1.0, edge_width / 2)));
  // Without a brush only the ring is drawn; otherwise it would paint over the body.
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(disc.adjusted(rim, rim, -rim, -rim));
  if (!IsKing(code)) return;
  const QPointF c = disc.center();
  // For a disc 100 wide the crown's base spans 44 and lies 16 below the centre; the outer points
  // rise 16 above it, the middle one 22.4, and the dips between them lie level with the centre.
  const double w = disc.width() * 0.22;
  const double h = disc.height() * 0.16;
  QPainterPath crown;
  crown.moveTo(c.x() - w, c.y() + h);
  crown.lineTo(c.x() - w, c.y() - h);
  crown.lineTo(c.x() - w / 2, c.y());
  crown.lineTo(c.x(), c.y() - h * 1.4);
  crown.lineTo(c.x() + w / 2, c.y());
  crown.lineTo(c.x() + w, c.y() - h);
  crown.lineTo(c.x() + w, c.y() + h);
  crown.closeSubpath();
  painter.setPen(QPen(colours.mark, 1));
  painter.setBrush(colours.mark);
  painter.drawPath(crown);
}

// --- Styles 0 and 1: the small colour picture ---------------------------

constexpr int kColourSquare = 26;
// Eight squares of 26 make a board of 208, which from here ends at x 214 and y 213; the picture's
// size has to leave room for that.
constexpr QPoint kColourOrigin(6, 5);

QImage colour_picture(const Position& position) {
  QImage image(kColourPictureWidth, kColourPictureHeight, QImage::Format_RGB32);
  image.fill(QColor(0x4A, 0x2E, 0x1A));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The whole board is filled with the light colour once; the loop then paints just the playing
  // squares over it.
  painter.fillRect(QRect(kColourOrigin, QSize(8 * kColourSquare, 8 * kColourSquare)), QColor(0xEE, 0xD8, 0xB0));
  const PieceColours white{QColor(0xF6, 0xF0, 0xE0), QColor(0x60, 0x50, 0x40), QColor(0xC0, 0x90, 0x20)};
  const PieceColours black{QColor(0x2A, 0x24, 0x20), QColor(0x0A, 0x08, 0x06), QColor(0xE0, 0xB0, 0x30)};
  for (int s = 1; s <= kSquareCount; ++s) {
    const QRect square = square_rect(s, kColourSquare, kColourOrigin);
    painter.fillRect(square, QColor(0x8B, 0x5A, 0x2B));
    if (BelongsTo(position[s], kWhite)) draw_piece(painter, square, position[s], white, 1.2);
    if (BelongsTo(position[s], kBlack)) draw_piece(painter, square, position[s], black, 1.2);
  }
  return image;
}

// --- Styles 2..4: the black-and-white diagrams -------------------------

struct DiagramLayout {
  int square;
  int inset;   // the white field inside the black background
  int offset;  // the first square from the picture's edge
};

// The side comes to 2 * 13 + 8 * 78 = 650: 8 pixels of black, 5 of white, then the squares. The
// smaller layout gives 2 * 9 + 8 * 54 = 450.
constexpr DiagramLayout kDiagram78{78, 8, 13};
constexpr DiagramLayout kDiagram54{54, 6, 9};
const QColor kDiagramGrey(0xB0, 0xB0, 0xB0);

// Empty dark squares of the pure black-and-white diagrams are hatched.
void hatch(QPainter& painter, const QRect& square) {
  // The clip set below must not outlive this square, or the piece and the later squares would be
  // cut off by it.
  painter.save();
  painter.setClipRect(square);
  painter.setPen(QPen(Qt::black, 1));
  // The lines lie 6 pixels apart on squares of 78 and 4 on squares of 54, and never closer than 3.
  const int step = std::max(3, square.width() / 13);
  // The lines rise to the right, so the first starts a full height left of the square to cover its
  // upper left corner; the clip cuts off what sticks out.
  for (int d = -square.height(); d < square.width(); d += step)
    painter.drawLine(square.left() + d, square.bottom(), square.left() + d + square.height(), square.top());
  painter.restore();
}

QImage diagram_picture(const Position& position, const DiagramLayout& layout, bool grey_squares) {
  const int side = 2 * layout.offset + 8 * layout.square;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::black);
  // Antialiasing stays off here, unlike in the colour picture, so edges keep to the pure colours
  // that the reduced formats below can hold.
  QPainter painter(&image);
  painter.fillRect(QRect(layout.inset, layout.inset, side - 2 * layout.inset, side - 2 * layout.inset), Qt::white);
  const PieceColours white{Qt::white, Qt::black, Qt::black};
  const PieceColours black{Qt::black, Qt::black, Qt::white};
  // This gives 3 pixels on squares of 78 and about 2.1 on squares of 54.
  const double edge = std::max(2.0, layout.square / 26.0);
  const QPoint origin(layout.offset, layout.offset);
  for (int s = 1; s <= kSquareCount; ++s) {
    const QRect square = square_rect(s, layout.square, origin);
    if (grey_squares)
      painter.fillRect(square, kDiagramGrey);
    else
      hatch(painter, square);
    if (position[s] == kEmpty) continue;
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    // Half the margin of the piece itself, so a white ring is left around it and a black man
    // stands clear of the hatching.
    const double clear = layout.square * 0.06;
    if (!grey_squares) painter.drawEllipse(QRectF(square).adjusted(clear, clear, -clear, -clear));
    draw_piece(painter, square, position[s], BelongsTo(position[s], kWhite) ? white : black, edge);
  }
  // The painter is still in scope and has to let go of the image before it is converted.
  painter.end();
  // Three palette entries cover everything drawn, and threshold dithering maps each pixel to one
  // of them without making dot patterns.
  if (grey_squares)
    return image.convertToFormat(QImage::Format_Indexed8, {qRgb(0, 0, 0), kDiagramGrey.rgb(), qRgb(255, 255, 255)},
                                 Qt::ThresholdDither);
  return image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
}

// --- The user's styles ---------------------------------------------------

// The picture of a dark square's content.
const QImage& content_image(const SquareImages& images, int code) {
  switch (code) {
    case kBlackKing: return images[kBlackKingImage];
    case kBlackMan: return images[kBlackManImage];
    case kWhiteMan: return images[kWhiteManImage];
    case kWhiteKing: return images[kWhiteKingImage];
    // Empty squares, and any code that is not one of the four pieces, show the empty dark square.
    default: return images[kEmptyDarkImage];
  }
}

void draw_squares(QPainter& painter, const Position& position, const SquareImages& images, int size, QPoint origin,
                  bool light_squares) {
  // With light_squares false the loop ends before its first pass. An even sum is a light square:
  // the top left corner, 0 + 0, is a8.
  for (int column = 0; column < 8 && light_squares; ++column)
    for (int row = 0; row < 8; ++row)
      if ((column + row) % 2 == 0 && !images[kLightImage].isNull())
        painter.drawImage(QPoint(origin.x() + column * size, origin.y() + row * size), images[kLightImage]);
  for (int s = 1; s <= kSquareCount; ++s) {
    const QImage& image = content_image(images, position[s]);
    // Pictures are drawn at their own size; `size` only sets the spacing. A missing picture leaves
    // the background visible.
    if (!image.isNull()) painter.drawImage(square_rect(s, size, origin).topLeft(), image);
  }
}

// A "bmp.ini" entry: three frames around a white field.
QImage bmp_ini_picture(const Position& position, const PictureStyleEntry& entry, const SquareImages& images) {
  const int side = entry.picture_side();
  QImage image(side, side, QImage::Format_RGB32);
  // A side of zero, or one too large to allocate, gives a null image that cannot be painted on, so
  // it goes back to the caller as it is.
  if (image.isNull()) return image;
  image.fill(to_qcolor(entry.frame3_colour));
  QPainter painter(&image);
  const QRect whole = image.rect();
  const int f3 = entry.frame3_width;
  const int f32 = f3 + entry.frame2_width;
  const int all = entry.frames_width();
  // The frames are nested fills from the outside in, each covering the middle of the last, so
  // their order matters. With frame 3 at 4 pixels and frame 2 at 2, the colour of frame 1 begins 6
  // pixels in.
  painter.fillRect(whole.adjusted(f3, f3, -f3, -f3), to_qcolor(entry.frame2_colour));
  painter.fillRect(whole.adjusted(f32, f32, -f32, -f32), to_qcolor(entry.frame1_colour));
  painter.fillRect(whole.adjusted(all, all, -all, -all), Qt::white);
  // Light squares are not drawn in this style; the white field just filled stands for them.
  draw_squares(painter, position, images, entry.square_size, QPoint(all, all), false);
  return image;
}

// A "png.ini" entry: two frames, pictures on every square.
QImage png_ini_picture(const Position& position, const PictureStyleEntry& entry, const SquareImages& images) {
  const int side = entry.picture_side();
  QImage image(side, side, QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.fill(to_qcolor(entry.frame2_colour));
  QPainter painter(&image);
  const int f2 = entry.frame2_width;
  // This fill reaches under the board as well, so the inner frame's colour shows through
  // transparent or missing square pictures.
  painter.fillRect(image.rect().adjusted(f2, f2, -f2, -f2), to_qcolor(entry.frame1_colour));
  const int all = entry.frames_width();
  draw_squares(painter, position, images, entry.square_size, QPoint(all, all), true);
  return image;
}

}  // namespace

QImage render_board(const Position& position, int style, const LoadedPictureStyles& styles) {
  // The built-in styles return from here without looking at `styles`, so they work with no user
  // styles loaded.
  switch (style) {
    case kColourStyle: return colour_picture(position).convertToFormat(QImage::Format_RGB555);
    case kColourStyle8Bit: return colour_picture(position).convertToFormat(QImage::Format_Indexed8);
    case kBlackWhiteStyle78: return diagram_picture(position, kDiagram78, false);
    case kBlackWhiteStyle54: return diagram_picture(position, kDiagram54, false);
    case kGreySquaresStyle54: return diagram_picture(position, kDiagram54, true);
    default: break;
  }
  const PictureStyleEntry* entry = styles.styles.Entry(style);
  const SquareImages* images = styles.Images(style);
  // A style number without an entry or without pictures gives a null image, which the caller has
  // to check for.
  if (entry == nullptr || images == nullptr) return {};
  return entry->type == PictureFileType::Bmp ? bmp_ini_picture(position, *entry, *images)
                                             : png_ini_picture(position, *entry, *images);
}

}  // namespace velmora::pictures
