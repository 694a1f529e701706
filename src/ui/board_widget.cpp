#include "ui/board_widget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

#include <algorithm>

#include "control/game_session.h"
#include "control/human_move.h"
#include "control/move_input.h"
#include "control/setup_editing.h"
#include "ui/move_sound.h"

namespace velmora::ui {

namespace {

const QColor kHighlight(0xFF, 0xE0, 0x20);
const QColor kReachableFrame(0x30, 0xD0, 0x50);
const QColor kLabelColour(0xF2, 0xE2, 0xC4);

// Squares are numbered from 1 but stored from index 0, so square 1 is entry 0. Zero means "no
// square" in this class and would wrap to a huge index, so callers rule it out first.
std::size_t At(int square) { return static_cast<std::size_t>(square - 1); }

}  // namespace

// The sound object is a Qt child of the widget and is deleted with it. Without mouse tracking,
// move events come just while a button is held, which is what dragging needs. The widget is not
// declared opaque because paintEvent fills the board and its frame but not the space around them.
BoardWidget::BoardWidget(QWidget* parent) : QWidget(parent), sound_(new MoveSound(this)) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setMouseTracking(false);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

BoardWidget::~BoardWidget() = default;

// --- What is shown -----------------------------------------------------------------

void BoardWidget::SetPosition(const Position& position) {
  // This copy is what position() returns while no session is attached; with a session attached it
  // is kept but not shown.
  position_ = position;
  update();
}

const Position& BoardWidget::position() const { return session_ != nullptr ? session_->board() : position_; }

// Everything that refers to the previous game is dropped: queued frames, hints, the picked-up
// piece and a drag in progress. Ending the drag matters for nullptr too, since the move and
// release handlers dereference session_ whenever drag_start_ is set.
void BoardWidget::AttachSession(GameSession* session) {
  session_ = session;
  frames_.clear();
  showing_frame_ = false;
  frame_timer_.stop();
  hints_.clear();
  selected_ = 0;
  EndDrag();
  update();
}

// The order is the priority: a frame of a running move display wins over a viewed position, which
// wins over the game's own position.
BoardSquares BoardWidget::ShownSquares() const {
  if (showing_frame_) return frame_.squares;
  if (viewed_) return *viewed_;
  return position().Squares();
}

void BoardWidget::ShowViewedPosition(const std::optional<BoardSquares>& squares) {
  viewed_ = squares;
  update();
}

// --- Calls of the window port -----------------------------------------------------

void BoardWidget::RefreshBoard() {
  // A piece picked up by a click is put back when the game changed, not at
  // every redraw: the window redraws four times a second.
  if (selected_ != 0 && (position().Squares() != selected_on_ || session_->side_to_move() != selected_side_))
    selected_ = 0;
  // Anything but the move being shown (undo, a new game, set-up) ends the
  // move display at once.
  if (animating()) {
    const BoardSquares& last = frames_.empty() ? frame_.squares : frames_.back().squares;
    if (last != position().Squares()) {
      frames_.clear();
      frame_timer_.stop();
      showing_frame_ = false;
    }
  }
  update();
}

void BoardWidget::ShowHints(const std::vector<int>& display_squares) {
  hints_ = display_squares;
  update();
}

void BoardWidget::ShowPlayedMove(const PlayedMove& move) {
  hints_.clear();
  selected_ = 0;
  // A move played while the one before it is still being shown (an engine
  // answering at once, or two engines playing quickly) ends that display:
  // queued behind it, the board would fall further behind the game with
  // every fast move.
  frame_timer_.stop();
  const std::vector<MoveDisplayFrame> frames = move_display_frames(move);
  frames_.assign(frames.begin(), frames.end());
  ShowNextFrame();
}

// Takes the next frame from the queue and starts its pause; timerEvent calls back here when that
// ends. An empty queue ends the display, and ShownSquares falls back to the viewed or game
// position.
void BoardWidget::ShowNextFrame() {
  if (frames_.empty()) {
    showing_frame_ = false;
    update();
    return;
  }
  frame_ = frames_.front();
  frames_.pop_front();
  showing_frame_ = true;
  update();
  frame_timer_.start(frame_.pause_ms, this);
}

void BoardWidget::timerEvent(QTimerEvent* event) {
  if (event->timerId() != frame_timer_.timerId()) {
    QWidget::timerEvent(event);
    return;
  }
  // QBasicTimer repeats until stopped, while each frame has its own pause, so the timer is stopped
  // here and started again by ShowNextFrame.
  frame_timer_.stop();
  // The sound belongs to the frame whose pause has just ended, so it must be played before
  // ShowNextFrame overwrites frame_.
  if (frame_.sound) PlaySound();
  ShowNextFrame();
}

// Jumps to the final position; sounds of the frames that are dropped are not played.
void BoardWidget::FinishMoveDisplay() {
  frames_.clear();
  frame_timer_.stop();
  showing_frame_ = false;
  update();
}

// Returns at once when sound is off. A failure switches sound off before the signal goes out, so
// receivers already see the new state.
void BoardWidget::PlayMoveSound(int times, int gap_ms) {
  if (!soundOn()) return;
  if (!sound_->PlayTimes(times, gap_ms)) {
    SetSoundOn(false);
    emit soundFailed();
  }
}

void BoardWidget::PlaySound() {
  if (!soundOn()) return;
  // A sound that cannot be played switches Sound off for good.
  if (!sound_->Play()) {
    SetSoundOn(false);
    emit soundFailed();
  }
}

bool BoardWidget::LoadMoveSound(const std::filesystem::path& file) {
  return sound_->Load(QString::fromStdString(file.string()));
}

// The flag lives in the session while one is attached and in the widget otherwise; rotation
// follows the same scheme. The two values are not synchronised, so attaching or detaching can
// change what soundOn() returns.
void BoardWidget::SetSoundOn(bool on) {
  if (session_ != nullptr)
    session_->play.sound = on;
  else
    own_sound_ = on;
}

bool BoardWidget::soundOn() const { return session_ != nullptr ? session_->play.sound : own_sound_; }

// --- Looks ---------------------------------------------------------------------------

bool BoardWidget::rotated() const { return session_ != nullptr ? session_->play.rotated : own_rotated_; }

Notation BoardWidget::notation() const { return session_ != nullptr ? session_->play.notation : own_notation_; }

void BoardWidget::RotateBoard() {
  const bool turned = !rotated();
  if (session_ != nullptr)
    session_->play.rotated = turned;
  else
    own_rotated_ = turned;
  // Hints name display squares, which now show other board squares.
  hints_.clear();
  // The selection is a display square as well and would mark a different piece after the turn.
  // Move frames can stay, because they hold board squares that are converted at paint time.
  selected_ = 0;
  update();
  emit rotationChanged(turned);
}

// Sets the widget's own notation; an attached session's notation takes precedence in notation().
void BoardWidget::SetNotation(Notation notation) {
  own_notation_ = notation;
  update();
}

void BoardWidget::ChangeImages() {
  look_.piece_set = next_piece_set(look_.piece_set, pictures_.picture_count());
  update();
  emit lookChanged();
}

void BoardWidget::ChangeBackground() {
  look_.background = next_background(look_.background, pictures_.background_count());
  update();
  emit lookChanged();
}

void BoardWidget::SetLook(const BoardLook& look) {
  look_ = look;
  look_.piece_set = piece_set_shown(look.piece_set, pictures_.picture_count());
  look_.background = background_shown(look.background, pictures_.background_count());
  FitRoom();
  update();
}

void BoardWidget::SetNumberPlace(NumberPlace place) {
  look_.number_place = place;
  update();
  emit lookChanged();
}

void BoardWidget::SetNumberFontSize(int size) {
  // Sizes outside 5 to 30 points are pulled to the nearest limit, so 40 is stored as 30.
  look_.number_font_size = std::clamp(size, 5, 30);
  update();
  emit lookChanged();
}

void BoardWidget::SetNumberColour(const QColor& colour) {
  // The colour is kept as a single number made from red, green and blue; the alpha part is
  // dropped. DrawSquareNumbers converts it back.
  look_.number_colour = colour_number_of({colour.red(), colour.green(), colour.blue()});
  update();
  emit lookChanged();
}

void BoardWidget::SetEdgeLabelsShown(bool shown) {
  look_.edge_labels_shown = shown;
  FitRoom();
  updateGeometry();
  update();
  emit lookChanged();
}

void BoardWidget::SetEdgeLabelFont(const QFont& font) {
  edge_font_ = font;
  edge_font_set_ = true;
  FitRoom();
  updateGeometry();
  update();
}

// --- Size ------------------------------------------------------------------------------

void BoardWidget::SetSquareSize(int square_size) {
  fit_to_room_ = false;
  ApplySquareSize(square_size);
}

void BoardWidget::ApplySquareSize(int square_size) {
  square_size = std::max(square_size, kSmallestSquare);
  if (square_size == square_size_) return;
  square_size_ = square_size;
  updateGeometry();
  update();
  emit squareSizeChanged(square_size_);
}

void BoardWidget::SetFitToRoom(bool fit) {
  fit_to_room_ = fit;
  if (fit_to_room_) FitRoom();
}

// The largest squares for which the board and the labels around it lie
// inside the widget: the board is never cut, whatever room the window's
// panels leave it.
int BoardWidget::SquareSizeFittingRoom(QSize room) const {
  const int side = std::min(room.width(), room.height());
  int square = std::max(kSmallestSquare, (side - 2 * Margin(kSmallestSquare)) / 8);
  while (square > kSmallestSquare && 8 * square + 2 * Margin(square) > side) --square;
  return square;
}

void BoardWidget::FitRoom() {
  if (fit_to_room_ && width() > 0 && height() > 0) ApplySquareSize(SquareSizeFittingRoom(size()));
}

// The labels around the board need a band a little wider than their text.
int BoardWidget::Margin() const { return Margin(square_size_); }

int BoardWidget::Margin(int square_size) const {
  if (!look_.edge_labels_shown) return 4;
  const QFontMetrics metrics(LabelFont(square_size));
  return std::max(metrics.height(), metrics.horizontalAdvance("88")) + 8;
}

// The board asks for squares of the usual size and takes whatever room the
// window leaves it down to small squares that still carry their numbers.
QSize BoardWidget::sizeHint() const {
  const int square = fit_to_room_ ? kStartSquareSize : square_size_;
  const int side = 8 * square + 2 * Margin(square);
  return {side, side};
}

QSize BoardWidget::minimumSizeHint() const {
  const int square = std::min(square_size_, kSmallestNumberedSquare);
  const int side = 8 * square + 2 * Margin(square);
  return {side, side};
}

void BoardWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitRoom();
}

// --- Geometry --------------------------------------------------------------------------

QRect BoardWidget::BoardRect() const {
  // The board is centred in the widget. With squares of 50 the side is 400, so a width of 500
  // gives a left edge of 50; a width of 300 gives 0 and the right part is cut off.
  const int side = 8 * square_size_;
  return {std::max(0, (width() - side) / 2), std::max(0, (height() - side) / 2), side, side};
}

QRect BoardWidget::LabelledBoardRect() const {
  const int margin = Margin();
  return BoardRect().adjusted(-margin, -margin, margin, margin);
}

QRect BoardWidget::CellRect(GridCell cell) const {
  const QRect board = BoardRect();
  return {board.left() + cell.column * square_size_, board.top() + cell.row * square_size_, square_size_,
          square_size_};
}

QRect BoardWidget::DisplaySquareRect(int display_square) const {
  // A number outside the board yields a null rectangle, which DrawHints uses to skip such squares.
  if (display_square < 1 || display_square > kSquareCount) return {};
  return CellRect(cell_of_display_square(display_square));
}

QPoint BoardWidget::CentreOfBoardSquare(int board_square) const {
  return DisplaySquareRect(display_square_showing(board_square, rotated())).center();
}

int BoardWidget::DisplaySquareAt(const QPoint& point) const {
  const QRect board = BoardRect();
  // This test must come before the division: integer division rounds towards zero, so a point 5
  // pixels left of the board would give -5 / 50 = 0 and pass for column 0.
  if (!board.contains(point)) return 0;
  // With the board's left edge at 50 and squares of 50, x = 175 gives (175 - 50) / 50 = column 2.
  // Light squares yield 0, like points off the board.
  return display_square_at({(point.x() - board.left()) / square_size_, (point.y() - board.top()) / square_size_});
}

// Hidden texts are entered as empty strings instead of being left out, so each text keeps its
// place in the list. The conditions match those used for drawing.
QStringList BoardWidget::LabelTexts() const {
  QStringList texts;
  const EdgeLabels labels = edge_labels(rotated(), notation());
  for (const auto* side : {&labels.top, &labels.bottom, &labels.left, &labels.right})
    for (const std::string& text : *side) texts << QString::fromStdString(look_.edge_labels_shown ? text : "");
  const bool numbers = square_number_offset(look_.number_place, square_size_, look_.number_font_size).has_value();
  for (int d = 1; d <= kSquareCount; ++d)
    texts << QString::fromStdString(numbers ? square_number_text(d, rotated(), notation()) : "");
  return texts;
}

// --- Drawing ---------------------------------------------------------------------------

QFont BoardWidget::NumberFont() const {
  QFont font = this->font();
  font.setPointSize(look_.number_font_size);
  return font;
}

QFont BoardWidget::LabelFont() const { return LabelFont(square_size_); }

QFont BoardWidget::LabelFont(int square_size) const {
  if (edge_font_set_) return edge_font_;
  QFont font = this->font();
  font.setBold(true);
  font.setPixelSize(std::clamp(square_size / 4, 9, 16));
  return font;
}

// Pictures exist in certain sizes, so the chosen one is scaled when it does not match the square
// exactly. Returning by value is cheap when no scaling is needed, because QPixmap shares its data.
QPixmap BoardWidget::PiecePicture(int code) const {
  const int index = picture_index(code, look_.piece_set);
  const int picture_size = picture_size_for_square(square_size_);
  const QPixmap& picture = pictures_.Picture(index, picture_size);
  if (picture_size == square_size_) return picture;
  return picture.scaled(square_size_, square_size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void BoardWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect board = BoardRect();
  const int margin = Margin();
  const QRect frame = board.adjusted(-margin, -margin, margin, margin);
  const QColor frame_colour = pictures_.FrameColour(look_.piece_set);
  painter.fillRect(frame, frame_colour);
  painter.setPen(QPen(frame_colour.lighter(140), 1));
  // A one-pixel outline drawn by drawRect reaches one pixel beyond the rectangle's width and
  // height, hence the -1 to stay inside the filled frame.
  painter.drawRect(frame.adjusted(0, 0, -1, -1));
  painter.setPen(QPen(frame_colour.darker(160), 2));
  painter.drawRect(board.adjusted(-1, -1, 0, 0));

  BoardSquares squares = ShownSquares();
  // Empties the start square in the local copy alone. DrawDraggedPiece reads ShownSquares again
  // and so still finds the piece.
  if (dragging_ && drag_start_ != 0) squares[At(board_square_shown(drag_start_, rotated()))] = kEmpty;
  DrawCells(painter, squares);
  DrawSquareNumbers(painter);
  DrawHints(painter);
  DrawSelection(painter);
  if (look_.edge_labels_shown) DrawEdgeLabels(painter);
  DrawWhoIsWho(painter);
  // Comes last so that the piece under the cursor covers cells, numbers, hints and labels.
  DrawDraggedPiece(painter);
}

void BoardWidget::DrawCells(QPainter& painter, const BoardSquares& squares) const {
  const QPixmap& light = pictures_.Background(look_.background, square_size_);
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column) {
      const QRect cell = CellRect({column, row});
      const int display = display_square_at({column, row});
      // Zero marks a light square, which has no number and holds no piece. It must be handled
      // before the lookup below, where At needs a real square.
      if (display == 0) {
        painter.drawPixmap(cell.topLeft(), light);
        continue;
      }
      const int code = squares[At(board_square_shown(display, rotated()))];
      painter.drawPixmap(cell.topLeft(), PiecePicture(code));
    }
}

void BoardWidget::DrawSquareNumbers(QPainter& painter) const {
  const std::optional<TextOffset> offset =
      square_number_offset(look_.number_place, square_size_, look_.number_font_size);
  if (!offset) return;
  const Rgb rgb = rgb_of_colour_number(look_.number_colour);
  painter.setFont(NumberFont());
  const QColor colour(rgb.red, rgb.green, rgb.blue);
  // A halo of the opposite lightness keeps the numbers readable on every
  // background picture (yellow on light wood, dark on dark wood).
  const QColor halo = colour.lightness() > 127 ? QColor(0, 0, 0, 200) : QColor(255, 255, 255, 200);
  const QFontMetrics metrics(painter.font());
  for (int d = 1; d <= kSquareCount; ++d) {
    const QRect square = DisplaySquareRect(d);
    const QString text = QString::fromStdString(square_number_text(d, rotated(), notation()));
    const QPoint top_left = square.topLeft() + QPoint(std::max(0, offset->left), std::max(0, offset->top));
    const QRect box(top_left, QSize(metrics.horizontalAdvance(text) + 2, metrics.height()));
    painter.setPen(halo);
    for (const QPoint shift : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
      painter.drawText(box.translated(shift), Qt::AlignLeft | Qt::AlignTop, text);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
  }
}

// Yellow frames inset by 0, 1, 2 (and 3 on larger squares) pixels.
void BoardWidget::DrawHints(QPainter& painter) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  const auto frame = [&](int d) {
    const QRect square = DisplaySquareRect(d);
    if (square.isNull()) return;
    for (int inset = 0; inset < highlight_frame_count(square_size_); ++inset)
      painter.drawRect(square.adjusted(inset, inset, -inset - 1, -inset - 1));
  };
  painter.setPen(QPen(kHighlight, 1));
  for (const int d : hints_) frame(d);
  // The squares the dragged piece may reach, in a colour of their own.
  painter.setPen(QPen(kReachableFrame, 1));
  for (const int d : reachable_) frame(d);
  painter.restore();
}

void BoardWidget::DrawEdgeLabels(QPainter& painter) const {
  const EdgeLabels labels = edge_labels(rotated(), notation());
  const QRect board = BoardRect();
  const int margin = Margin();
  painter.setFont(LabelFont());
  painter.setPen(kLabelColour);
  for (int i = 0; i < 8; ++i) {
    const int along = i * square_size_;
    const auto draw = [&](const QRect& box, const std::string& text) {
      painter.drawText(box, Qt::AlignCenter, QString::fromStdString(text));
    };
    draw(QRect(board.left() + along, board.top() - margin, square_size_, margin), labels.top[static_cast<std::size_t>(i)]);
    // QRect::bottom() and right() name the last pixel inside the rectangle, so the band outside
    // begins one further.
    draw(QRect(board.left() + along, board.bottom() + 1, square_size_, margin), labels.bottom[static_cast<std::size_t>(i)]);
    draw(QRect(board.left() - margin, board.top() + along, margin, square_size_), labels.left[static_cast<std::size_t>(i)]);
    draw(QRect(board.right() + 1, board.top() + along, margin, square_size_), labels.right[static_cast<std::size_t>(i)]);
  }
}

// A green ring, unlike the yellow hint frames: "this piece is picked up".
void BoardWidget::DrawSelection(QPainter& painter) const {
  if (selected_ == 0 || session_ == nullptr) return;
  const int code = ShownSquares()[At(board_square_shown(selected_, rotated()))];
  // The ring is drawn just while the square still shows a piece of the side to move, so it
  // disappears when the turn passes even if selected_ is still set.
  if (!BelongsTo(code, session_->side_to_move())) return;
  const QRectF square = DisplaySquareRect(selected_);
  painter.save();
  painter.setBrush(Qt::NoBrush);
  // The ring's width grows with the square but is at least 2: a square of 70 gives 5.
  painter.setPen(QPen(QColor(0x7C, 0xF0, 0x6A, 230), std::max(2.0, square_size_ / 14.0)));
  painter.drawEllipse(square.adjusted(square_size_ * 0.06, square_size_ * 0.06, -square_size_ * 0.06,
                                      -square_size_ * 0.06));
  painter.restore();
}

// Who plays which colour: in the left corners of the frame, beside each
// side's first row, a person for the human or a screen for the engine, in
// the colour of that side's pieces.
void BoardWidget::DrawWhoIsWho(QPainter& painter) const {
  const int margin = Margin();
  if (session_ == nullptr || margin < 16) return;
  const QRect board = BoardRect();
  const int bottom_side = white_at_bottom(rotated()) ? kWhite : kBlack;
  for (const int side : {kWhite, kBlack}) {
    // The side at the bottom gets the band below the board and the other the band above, so the
    // symbols change places when the board is turned.
    const int top = side == bottom_side ? board.bottom() + 1 : board.top() - margin;
    // Four pixels are trimmed on each side, so a margin of 24 leaves a box 16 wide. The shapes
    // below are fractions of that width.
    const QRectF box = QRectF(board.left() - margin, top, margin, margin).adjusted(4, 4, -4, -4);
    const bool white = side == kWhite;
    painter.setPen(QPen(white ? QColor(0x30, 0x30, 0x30) : QColor(0xD0, 0xD0, 0xD0), 1.2));
    painter.setBrush(white ? QColor(0xF4, 0xF0, 0xE6) : QColor(0x20, 0x20, 0x20));
    const double w = box.width();
    if (human_plays(session_->flags.mode, side)) {
      painter.drawEllipse(QRectF(box.left() + w * 0.32, box.top(), w * 0.36, w * 0.36));
      painter.drawRoundedRect(QRectF(box.left() + w * 0.12, box.top() + w * 0.42, w * 0.76, w * 0.58), w * 0.25,
                              w * 0.25);
    } else {
      painter.drawRoundedRect(QRectF(box.left(), box.top() + w * 0.05, w, w * 0.68), w * 0.1, w * 0.1);
      painter.drawRect(QRectF(box.left() + w * 0.3, box.top() + w * 0.8, w * 0.4, w * 0.15));
    }
  }
}

void BoardWidget::DrawDraggedPiece(QPainter& painter) const {
  if (!dragging_ || drag_start_ == 0) return;
  const int code = ShownSquares()[At(board_square_shown(drag_start_, rotated()))];
  if (code == kEmpty) return;
  // The piece alone, without its square: cut out of its picture.
  const QPixmap picture = PiecePicture(code);
  QPixmap piece(picture.size());
  piece.fill(Qt::transparent);
  QPainter cut(&piece);
  cut.setRenderHint(QPainter::Antialiasing);
  QPainterPath disc;
  disc.addEllipse(QRectF(picture.rect()).adjusted(1, 1, -1, -1));
  cut.setClipPath(disc);
  cut.drawPixmap(0, 0, picture);
  // The painter must finish with the pixmap before that pixmap is drawn.
  cut.end();
  // Centres the piece on the cursor, wherever in the square it was picked up.
  painter.drawPixmap(cursor_ - QPoint(piece.width() / 2, piece.height() / 2), piece);
}

// --- Mouse input ---------------------------------------------------------------------------

bool BoardWidget::InputEnabled() const { return session_ != nullptr && !viewed_; }

void BoardWidget::EndDrag() {
  reachable_.clear();
  drag_start_ = drag_over_ = 0;
  drag_accepted_ = dragging_ = false;
  unsetCursor();
}

void BoardWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !InputEnabled()) return QWidget::mousePressEvent(event);
  const int square = DisplaySquareAt(event->position().toPoint());
  if (square == 0) return;
  if (session_->display.setup_panel_shown) {
    // In set-up the press is the whole action. drag_start_ stays 0, so the move and release
    // handlers pass their events on.
    SetupSquareClick(*session_, square);
    update();
    return;
  }
  // A press is the first drag event over its own square.
  drag_start_ = drag_over_ = square;
  press_point_ = cursor_ = event->position().toPoint();
  drag_accepted_ = DragOver(*session_, square, square);
}

void BoardWidget::mouseMoveEvent(QMouseEvent* event) {
  if (drag_start_ == 0) return QWidget::mouseMoveEvent(event);
  cursor_ = event->position().toPoint();
  if (!dragging_ && (cursor_ - press_point_).manhattanLength() >= QApplication::startDragDistance()) {
    dragging_ = true;
    reachable_ = reachable_squares(*session_, drag_start_);
  }
  if (!dragging_) return;
  const int over = DisplaySquareAt(cursor_);
  selected_ = 0;
  if (over != drag_over_) {
    if (over == 0) {
      DragOver(*session_, drag_start_, drag_over_, /*leave=*/true);
      drag_accepted_ = false;
    } else {
      drag_accepted_ = DragOver(*session_, drag_start_, over);
    }
    drag_over_ = over;
    setCursor(drag_accepted_ ? Qt::ClosedHandCursor : Qt::ForbiddenCursor);
  }
  update();
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || drag_start_ == 0) return QWidget::mouseReleaseEvent(event);
  const int start = drag_start_;
  const int over = drag_over_;
  const bool dropped = dragging_ && over != 0 && drag_accepted_;
  const bool clicked = !dragging_;
  EndDrag();
  update();
  if (dropped) {
    Drop(*session_, start, over);
  } else if (clicked) {
    // The second drag event of a click: it may complete a click-click move,
    // which the next controller tick plays.
    DragOver(*session_, start, start);
    const int code = session_->board()[board_square_shown(start, rotated())];
    selected_ = !session_->flags.req_drop && BelongsTo(code, session_->side_to_move()) ? start : 0;
    selected_on_ = session_->board().Squares();
    selected_side_ = session_->side_to_move();
  }
}

}  // namespace velmora::ui
