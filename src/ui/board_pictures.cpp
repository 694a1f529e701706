// Drawing the piece sets and the light-square pictures: wood grain, marble
// and cloth are computed pixel by pixel from a seeded noise, so that every
// run (and every screenshot) shows the same board.
#include "ui/board_pictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace velmora::ui {

namespace {

constexpr double kPi = 3.14159265358979323846;

// --- Noise ---------------------------------------------------------------------

double Hash(int x, int y, int seed) {
  // The sums are done unsigned because they are meant to wrap; signed overflow would be undefined.
  // Negative coordinates convert modulo 2^32 and work too.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Only 16 bits are kept, so the result runs from 0 to 1 with both ends reachable: 0xFFFF / 65535
  // is exactly 1.
  return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Smooth value noise in 0..1.
double Noise(double x, double y, int seed) {
  // floor rather than a plain cast keeps the fraction in 0..1 for negative coordinates as well.
  // For x = 2.25 the cell is 2 and fx is 0.25.
  const int ix = static_cast<int>(std::floor(x));
  const int iy = static_cast<int>(std::floor(y));
  const double fx = x - ix;
  const double fy = y - iy;
  // This curve is flat at 0 and 1, so neighbouring cells join without visible creases. An fx of
  // 0.25 becomes 0.0625 * 2.5 = 0.15625.
  const double sx = fx * fx * (3 - 2 * fx);
  const double sy = fy * fy * (3 - 2 * fy);
  const double top = Hash(ix, iy, seed) + sx * (Hash(ix + 1, iy, seed) - Hash(ix, iy, seed));
  const double bottom = Hash(ix, iy + 1, seed) + sx * (Hash(ix + 1, iy + 1, seed) - Hash(ix, iy + 1, seed));
  return top + sy * (bottom - top);
}

double Turbulence(double x, double y, int seed) {
  // The weights add up to 1, so the sum stays in 0..1 like Noise itself. Each finer layer has its
  // own seed, otherwise it would repeat the coarse pattern at a smaller scale.
  return 0.5 * Noise(x, y, seed) + 0.3 * Noise(2 * x, 2 * y, seed + 1) + 0.2 * Noise(4 * x, 4 * y, seed + 2);
}

QColor Shade(const QColor& base, double amount) {
  // amount -1..1: darker .. lighter
  const auto channel = [amount](int c) {
    // Darkening scales towards 0 and lightening moves towards 255. A channel of 200 becomes 180
    // with -0.1, and 216 with 0.3 (216.5 cut to an integer).
    const double v = amount < 0 ? c * (1 + amount) : c + (255 - c) * amount;
    return std::clamp(static_cast<int>(v), 0, 255);
  };
  return QColor(channel(base.red()), channel(base.green()), channel(base.blue()));
}

// A picture whose every pixel is `colour_at(x, y)` with x and y in 0..1.
QImage Texture(int size, const std::function<QColor(double, double)>& colour_at) {
  // Pixels are sampled at their centres: in a picture of 24, the first x is 0.5 / 24. Coordinates
  // are therefore relative, and a pattern scales with the picture unless it brings in the size
  // itself.
  QImage image(size, size, QImage::Format_RGB32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) image.setPixelColor(x, y, colour_at((x + 0.5) / size, (y + 0.5) / size));
  return image;
}

// --- Surfaces --------------------------------------------------------------------

enum class Surface { Plain, Grain, FineGrain, Marble, Speckle, Cloth, Blotches };

// The factors on x and y say how many noise cells fit across the picture. Capturing by reference
// is fine because Texture calls the lambda before it returns. The same arguments give the same
// image, which is what makes caching by index and size possible.
QImage SurfaceImage(int size, Surface kind, const QColor& base, int seed) {
  switch (kind) {
    case Surface::Plain:
      return Texture(size, [&](double x, double y) { return Shade(base, (Noise(x * 6, y * 6, seed) - 0.5) * 0.06); });
    case Surface::Grain:
    case Surface::FineGrain: {
      const double rings = kind == Surface::Grain ? 5 : 9;
      return Texture(size, [&, rings](double x, double y) {
        // The phase grows with y, so the bands lie across the picture, and the noise bends them by
        // up to 2.2 ring widths.
        const double t = y * rings + Noise(x * 1.5, y * 4, seed) * 2.2;
        // Cubing narrows the dark bands: halfway between light and dark the value is 0.125 instead
        // of 0.5.
        const double ring = std::pow(0.5 + 0.5 * std::sin(t * 2 * kPi), 3);
        // Many cells along x and few along y stretch the noise into thin upright streaks.
        const double fibre = Noise(x * 40, y * 3, seed + 7) - 0.5;
        return Shade(base, -0.16 * ring + 0.07 * fibre);
      });
    }
    case Surface::Marble:
      return Texture(size, [&](double x, double y) {
        const double t = x * 2.5 + y * 1.5 + Turbulence(x * 3, y * 3, seed) * 3.5;
        // The high power leaves a vein only where the sine is close to zero: at 0 it is 1, at 0.1
        // already about 0.08.
        const double vein = std::pow(1 - std::abs(std::sin(t * kPi)), 24);
        const double cloud = Turbulence(x * 2, y * 2, seed + 5) - 0.5;
        return Shade(base, -0.13 * vein + 0.07 * cloud);
      });
    case Surface::Speckle:
      return Texture(size, [&](double x, double y) {
        // Hash is used without smoothing, so specks have hard edges. About 7 points in 100 pass
        // the limit and are darkened.
        const double speck = Hash(static_cast<int>(x * 997), static_cast<int>(y * 991), seed) > 0.93 ? -0.12 : 0;
        return Shade(base, speck + 0.08 * (Noise(x * 5, y * 5, seed) - 0.5));
      });
    case Surface::Cloth:
      return Texture(size, [&](double x, double y) {
        // Multiplying by size turns x and y back into pixels, so a thread stays about 3.7 pixels
        // wide per wave in pictures of any size.
        const double weave = std::sin(x * size * 1.7) * std::sin(y * size * 1.7);
        return Shade(base, 0.05 * weave + 0.05 * (Noise(x * 7, y * 7, seed) - 0.5));
      });
    case Surface::Blotches:
      // The amount runs from 0 down to -0.12, so this surface only darkens its base colour.
      return Texture(size, [&](double x, double y) { return Shade(base, -0.12 * Turbulence(x * 2.5, y * 2.5, seed)); });
  }
  // Reached only with a value outside the enum; each named surface returns above.
  return {};
}

struct LightSquare {
  Surface surface;
  QColor colour;
};

// The light squares: "Change fons" steps through them.
const LightSquare kLightSquares[] = {
    {Surface::Grain, QColor(0xE8, 0xC9, 0x9B)},     // maple
    {Surface::FineGrain, QColor(0xF0, 0xDC, 0xB8)},  // birch
    {Surface::Plain, QColor(0xF0, 0xE0, 0xC0)},      // cream
    {Surface::Marble, QColor(0xEE, 0xE8, 0xDA)},     // ivory marble
    {Surface::Speckle, QColor(0xE6, 0xD3, 0xA3)},    // sand
    {Surface::Plain, QColor(0xDC, 0xE6, 0xC6)},      // pale green
    {Surface::Cloth, QColor(0xE9, 0xE1, 0xCF)},      // linen
    {Surface::Grain, QColor(0xDB, 0xB9, 0x80)},      // oak
    {Surface::Blotches, QColor(0xF2, 0xE4, 0xC0)},   // parchment
    {Surface::Plain, QColor(0xD6, 0xDE, 0xE6)},      // blue grey
    {Surface::FineGrain, QColor(0xE6, 0xBE, 0x8E)},  // beech
    {Surface::Marble, QColor(0xF4, 0xF4, 0xF0)},     // white marble
};

// --- Piece sets ----------------------------------------------------------------------

enum class PieceShape { Turned, Flat, Glossy, Stone };
// Crown and Star are painted on top of a finished disc, while Stacked changes how many discs
// DrawPicture draws.
enum class KingMark { Crown, Stacked, Star };

// A set also brings the dark square its pieces stand on, because each piece picture includes that
// square. Light squares are chosen separately, by background number.
struct PieceSet {
  PieceShape shape;
  KingMark king;
  QColor white;
  QColor black;
  Surface dark_surface;
  QColor dark_square;
  QColor frame;
};

// A row's position is its set number, and each row accounts for five consecutive picture indexes.
// Inserting a row in the middle therefore shifts the indexes of the sets after it.
const PieceSet kPieceSets[] = {
    // Turned wood on walnut.
    {PieceShape::Turned, KingMark::Crown, QColor(0xF4, 0xEC, 0xD8), QColor(0x2C, 0x26, 0x22), Surface::Grain,
     QColor(0x78, 0x4A, 0x2A), QColor(0x3B, 0x26, 0x16)},
    // Club pieces, ivory and crimson, on green; kings are two pieces stacked.
    {PieceShape::Flat, KingMark::Stacked, QColor(0xF2, 0xE6, 0xC8), QColor(0xB0, 0x24, 0x22), Surface::Cloth,
     QColor(0x2F, 0x5D, 0x3A), QColor(0x1E, 0x33, 0x22)},
    // Glass, pearl and deep blue, on slate.
    {PieceShape::Glossy, KingMark::Star, QColor(0xF6, 0xF6, 0xF8), QColor(0x1E, 0x30, 0x66), Surface::Plain,
     QColor(0x5A, 0x6A, 0x80), QColor(0x2A, 0x33, 0x44)},
    // Stone, limestone and basalt, on dark oak.
    {PieceShape::Stone, KingMark::Crown, QColor(0xE2, 0xE0, 0xDA), QColor(0x3A, 0x3C, 0x40), Surface::FineGrain,
     QColor(0x5C, 0x4E, 0x3A), QColor(0x2E, 0x27, 0x1D)},
};

constexpr int kSetCount = static_cast<int>(std::size(kPieceSets));

// The fraction is taken off each side, so 0.1 turns a width of 100 into 80 around the same centre.
// It must stay below 0.5, or nothing is left.
QRectF Inset(const QRectF& r, double fraction) {
  return r.adjusted(r.width() * fraction, r.height() * fraction, -r.width() * fraction, -r.height() * fraction);
}

// Has to be painted before its disc, which then covers all but the offset edge at the lower right.
void DrawShadow(QPainter& painter, const QRectF& disc) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 70));
  painter.drawEllipse(disc.translated(disc.width() * 0.04, disc.height() * 0.06));
}

// Pen widths and offsets are fractions of the disc's width, so a piece keeps its look at any size.
// Only the Stone shape uses the seed. The painter is left with a changed pen and brush, so whoever
// draws next sets both.
void DrawDisc(QPainter& painter, const QRectF& disc, const PieceSet& set, bool white, int seed) {
  const QColor base = white ? set.white : set.black;
  const double w = disc.width();
  switch (set.shape) {
    case PieceShape::Turned: {
      // The light spot sits up and to the left. The far edge is about 0.78 of the width away from
      // it, so the darkest stop at 0.75 is reached just inside the lower right rim.
      QRadialGradient shading(disc.center() - QPointF(w * 0.2, w * 0.2), w * 0.75);
      shading.setColorAt(0.0, Shade(base, white ? 0.3 : 0.28));
      shading.setColorAt(1.0, Shade(base, white ? -0.22 : -0.1));
      painter.setPen(QPen(Shade(base, white ? -0.45 : -0.6), w * 0.035));
      painter.setBrush(shading);
      painter.drawEllipse(disc);
      // Without this, each ring would be filled and would paint over the shading.
      painter.setBrush(Qt::NoBrush);
      for (const double ring : {0.16, 0.3}) {
        // Rings are darker on white pieces and lighter on black ones, so they stand out from both.
        painter.setPen(QPen(Shade(base, white ? -0.18 : 0.18), w * 0.025));
        painter.drawEllipse(Inset(disc, ring));
      }
      break;
    }
    case PieceShape::Flat: {
      painter.setPen(QPen(Shade(base, -0.45), w * 0.03));
      painter.setBrush(Shade(base, -0.12));
      painter.drawEllipse(disc);
      painter.setBrush(base);
      painter.setPen(Qt::NoPen);
      // The smaller face leaves the darker disc underneath visible as a rim.
      painter.drawEllipse(Inset(disc, 0.07));
      painter.setBrush(Qt::NoBrush);
      for (const double ring : {0.14, 0.22, 0.3}) {
        painter.setPen(QPen(Shade(base, -0.2), w * 0.018));
        painter.drawEllipse(Inset(disc, ring));
      }
      break;
    }
    case PieceShape::Glossy: {
      // The body is brightest towards the lower right, opposite the gloss drawn later, as if light
      // passed through the piece.
      QRadialGradient body(disc.center() + QPointF(w * 0.1, w * 0.12), w * 0.62);
      body.setColorAt(0.0, Shade(base, white ? 0.0 : 0.25));
      body.setColorAt(0.8, Shade(base, white ? -0.12 : -0.1));
      body.setColorAt(1.0, Shade(base, white ? -0.35 : -0.5));
      painter.setPen(QPen(Shade(base, -0.5), w * 0.02));
      painter.setBrush(body);
      painter.drawEllipse(disc);
      QRadialGradient gloss(disc.center() - QPointF(w * 0.18, w * 0.2), w * 0.3);
      gloss.setColorAt(0.0, QColor(255, 255, 255, 220));
      // The highlight fades to fully transparent at its radius, so the small ellipse it is painted
      // in shows little edge.
      gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
      painter.setPen(Qt::NoPen);
      painter.setBrush(gloss);
      painter.drawEllipse(QRectF(disc.left() + w * 0.1, disc.top() + w * 0.08, w * 0.5, w * 0.38));
      break;
    }
    case PieceShape::Stone: {
      // At tiny sizes the width truncates to 0: a picture of 1 pixel has a disc of 0.8. The
      // minimum of 1 keeps the texture from being empty.
      const int size = std::max(1, static_cast<int>(w));
      const QImage grain = SurfaceImage(size, Surface::Speckle, base, seed);
      QPainterPath circle;
      circle.addEllipse(disc);
      // The clip cuts the square texture and the bevel to the circle. It must be lifted again
      // before the outline, whose outer half lies beyond the circle and would be cut off.
      painter.save();
      painter.setClipPath(circle);
      painter.drawImage(disc, grain);
      QRadialGradient bevel(disc.center() - QPointF(w * 0.15, w * 0.15), w * 0.7);
      bevel.setColorAt(0.0, QColor(255, 255, 255, 60));
      bevel.setColorAt(0.7, QColor(0, 0, 0, 0));
      bevel.setColorAt(1.0, QColor(0, 0, 0, 110));
      painter.fillRect(disc, bevel);
      painter.restore();
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(Shade(base, -0.55), w * 0.03));
      painter.drawEllipse(disc);
      break;
    }
  }
}

void DrawCrown(QPainter& painter, const QRectF& disc) {
  // On a disc 100 wide, the crown takes 28 to 72 across and 32 to 66 down, so it sits slightly
  // above the middle.
  const QRectF crown = disc.adjusted(disc.width() * 0.28, disc.height() * 0.32, -disc.width() * 0.28,
                                     -disc.height() * 0.34);
  QPainterPath path;
  // The outline runs from the lower left over three points with two dips between them to the lower
  // right; closing the path draws the base. The middle point is the highest.
  path.moveTo(crown.bottomLeft());
  path.lineTo(crown.left(), crown.top() + crown.height() * 0.25);
  path.lineTo(crown.left() + crown.width() * 0.25, crown.top() + crown.height() * 0.6);
  path.lineTo(crown.center().x(), crown.top());
  path.lineTo(crown.right() - crown.width() * 0.25, crown.top() + crown.height() * 0.6);
  path.lineTo(crown.right(), crown.top() + crown.height() * 0.25);
  path.lineTo(crown.bottomRight());
  path.closeSubpath();
  const QColor gold(0xD8, 0xA4, 0x1A);
  painter.setPen(QPen(gold.darker(150), disc.width() * 0.025));
  painter.setBrush(gold);
  painter.drawPath(path);
}

void DrawStar(QPainter& painter, const QRectF& disc) {
  QPainterPath star;
  const QPointF centre = disc.center();
  const double outer = disc.width() * 0.26;
  const double inner = outer * 0.45;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart alternate between the outer and inner radius, which gives five
    // points. The first angle is -90 degrees, which is straight up because y grows downwards.
    const double angle = -kPi / 2 + i * kPi / 5;
    const double radius = i % 2 == 0 ? outer : inner;
    const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    if (i == 0) star.moveTo(point); else star.lineTo(point);
  }
  star.closeSubpath();
  const QColor gold(0xE8, 0xB8, 0x2A);
  painter.setPen(QPen(gold.darker(160), disc.width() * 0.02));
  painter.setBrush(gold);
  painter.drawPath(star);
}

QPixmap DrawPicture(int index, int size) {
  // Each set has five pictures, for codes -2 to 2: negative is black, positive is white, 2 either
  // way is a king and 0 an empty square. Index 5 is set 1 with code -2, a black king; index 19 is
  // set 3 with code 2, a white king.
  const PieceSet& set = kPieceSets[index / 5];
  const int code = index % 5 - 2;
  // The seed depends on the set and not on the piece, so the five pictures of a set share an
  // identical square and it does not change when a piece comes or goes.
  QImage image = SurfaceImage(size, set.dark_surface, set.dark_square, 11 + index / 5);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  if (code != 0) {
    const bool white = code > 0;
    const bool king = code == 2 || code == -2;
    QRectF disc = Inset(QRectF(0, 0, size, size), 0.1);
    if (king && set.king == KingMark::Stacked) {
      // The lower piece shows under the upper one.
      disc = Inset(QRectF(0, 0, size, size), 0.12);
      // In a picture of 100 the inset disc spans 12 to 88 from top to bottom. The lower piece
      // moves to 20..96 and the upper one to 6..82, so 14 pixels of the lower one stay visible.
      const QRectF lower = disc.translated(0, size * 0.08);
      DrawShadow(painter, lower);
      DrawDisc(painter, lower, set, white, index);
      painter.setPen(QPen(QColor(0, 0, 0, 90), size * 0.03));
      painter.setBrush(Qt::NoBrush);
      // This dark edge separates the two pieces of equal colour; the upper disc then covers most
      // of it.
      painter.drawEllipse(lower);
      disc.translate(0, -size * 0.06);
      DrawDisc(painter, disc, set, white, index);
    } else {
      DrawShadow(painter, disc);
      DrawDisc(painter, disc, set, white, index);
    }
    if (king && set.king == KingMark::Crown) DrawCrown(painter, disc);
    if (king && set.king == KingMark::Star) DrawStar(painter, disc);
  }
  // Painting has to be finished before the image is converted to a pixmap.
  painter.end();
  return QPixmap::fromImage(image);
}

// The index sits above the lowest 16 bits and the size within them: index 2 at size 48 gives
// 131120. Sizes must stay below 65536, or they would run into the index and two pictures could
// share a key.
qint64 Key(int index, int size) { return static_cast<qint64>(index) << 16 | size; }

}  // namespace

int BoardPictures::picture_count() const { return kSetCount * 5; }

int BoardPictures::background_count() const { return static_cast<int>(std::size(kLightSquares)); }

// Limits are applied before the key is formed, so out-of-range requests share the entry of the
// nearest valid one: index 99 ends at 19. A picture is drawn on the first request for its size and
// then kept. The reference points into the cache, so it must not outlive this object.
const QPixmap& BoardPictures::Picture(int index, int size) {
  index = std::clamp(index, 0, picture_count() - 1);
  size = std::max(size, 1);
  auto it = pictures_.find(Key(index, size));
  if (it == pictures_.end()) it = pictures_.insert(Key(index, size), DrawPicture(index, size));
  return *it;
}

const QPixmap& BoardPictures::Background(int background, int size) {
  background = std::clamp(background, 0, background_count() - 1);
  size = std::max(size, 1);
  auto it = backgrounds_.find(Key(background, size));
  if (it == backgrounds_.end()) {
    const LightSquare& light = kLightSquares[background];
    // The background number goes into the seed, so two entries with the same surface differ in
    // pattern as well as in colour.
    it = backgrounds_.insert(Key(background, size), QPixmap::fromImage(SurfaceImage(size, light.surface, light.colour, 3 + background)));
  }
  return *it;
}

// A set number outside the table gives the first or last set's frame instead of reading past the
// array.
QColor BoardPictures::FrameColour(int set) const { return kPieceSets[std::clamp(set, 0, kSetCount - 1)].frame; }

}  // namespace velmora::ui
