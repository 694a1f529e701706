// The pictures of the board, drawn by the program itself: piece sets of
// five pictures each (black king, black man, empty dark square, white
// man, white king) in the four picture sizes, and the pictures of the
// light squares. Drawn once per size and kept.
#pragma once

#include <QHash>
#include <QPixmap>

namespace velmora::ui {

class BoardPictures {
 public:
  // Pictures of all piece sets, five a set.
  int picture_count() const;
  int background_count() const;

  // Picture `index` (piece code + 2 + 5 x set) drawn `size` pixels square.
  const QPixmap& Picture(int index, int size);
  // Light-square picture `background`, `size` pixels square.
  const QPixmap& Background(int background, int size);
  // The colour of the frame around the board that suits piece set `set`.
  QColor FrameColour(int set) const;

 private:
  QHash<qint64, QPixmap> pictures_;
  QHash<qint64, QPixmap> backgrounds_;
};

}  // namespace velmora::ui
