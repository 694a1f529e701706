// The board of the main window: draws what the board view and the game
// session say (the position, square numbers, labels around the board,
// hints, the steps of a move just played) and forwards the mouse to the
// session's move input: drags and drops, clicks, set-up clicks.
//
// Without a session it shows the position given to SetPosition.
#pragma once

#include <QBasicTimer>
#include <QFont>
#include <QWidget>

#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

#include "records/notation.h"
#include "rules/position.h"
#include "shell/board_view.h"
#include "shell/move_display.h"
#include "ui/board_pictures.h"

namespace velmora {
class GameSession;
}

namespace velmora::ui {

class MoveSound;

class BoardWidget : public QWidget {
  Q_OBJECT

 public:
  explicit BoardWidget(QWidget* parent = nullptr);
  ~BoardWidget() override;

  // --- What is shown ------------------------------------------------------------
  // The position shown while no session is attached.
  void SetPosition(const Position& position);
  // The position shown now (the session's board once attached).
  const Position& position() const;
  // From now on the board shows the session's game and forwards the mouse
  // to it; nullptr detaches. The session must outlive the attachment.
  void AttachSession(GameSession* session);
  GameSession* session() const { return session_; }

  // --- Calls of the window port ------------------------------------------------
  // The window's WindowPort forwards these board calls here.
  void RefreshBoard();
  void ShowHints(const std::vector<int>& display_squares);
  void ShowPlayedMove(const PlayedMove& move);
  void PlayMoveSound(int times, int gap_ms);

  // --- Looks -----------------------------------------------------------------------
  // Turns the board round (the session's rotation flag when attached).
  void RotateBoard();
  bool rotated() const;
  // "Change images" and "Change fons".
  void ChangeImages();
  void ChangeBackground();
  void SetLook(const BoardLook& look);
  const BoardLook& look() const { return look_; }
  void SetNumberPlace(NumberPlace place);
  void SetNumberFontSize(int size);
  void SetNumberColour(const QColor& colour);
  void SetEdgeLabelsShown(bool shown);
  // The font of the labels around the board ("Font_around_board").
  void SetEdgeLabelFont(const QFont& font);
  QFont edgeLabelFont() const { return edge_font_; }
  // The notation of numbers and labels while no session is attached.
  void SetNotation(Notation notation);
  Notation notation() const;
  int pictureCount() const { return pictures_.picture_count(); }
  int backgroundCount() const { return pictures_.background_count(); }

  // --- Size --------------------------------------------------------------------------
  int squareSize() const { return square_size_; }
  // A fixed square size (pictures, tests): the board no longer fits its room.
  void SetSquareSize(int square_size);
  // Whether the squares are the largest for which the board and its labels
  // fit the widget (the default: the main window's board).
  void SetFitToRoom(bool fit);
  bool fitsToRoom() const { return fit_to_room_; }
  // The rectangle of the 64 squares, and of the board with the labels
  // around it, in widget coordinates.
  QRect SquaresRect() const { return BoardRect(); }
  QRect LabelledBoardRect() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // --- Sound ---------------------------------------------------------------------------
  // Loads the move sound; false when the file is missing or nothing can play it.
  bool LoadMoveSound(const std::filesystem::path& file);
  // Sound on or off while no session is attached (the session's flag otherwise).
  void SetSoundOn(bool on);
  bool soundOn() const;

  // --- Geometry, for the window and for tests -----------------------------------
  // The rectangle of display square d (1..32) in widget coordinates.
  QRect DisplaySquareRect(int display_square) const;
  // The centre of the cell showing board square s.
  QPoint CentreOfBoardSquare(int board_square) const;
  // The display square under a point; 0 for none.
  int DisplaySquareAt(const QPoint& point) const;
  // Every text drawn on the board: the labels around it, then the square
  // numbers of display squares 1..32 (empty when hidden).
  QStringList LabelTexts() const;
  bool animating() const { return !frames_.empty() || showing_frame_; }
  // The display square of the piece a click picked up (0: none).
  int picked_up() const { return selected_; }
  // The pieces as drawn now: a step of the move being shown, a position of
  // the notation view, or the game's position.
  BoardSquares ShownSquares() const;

  // --- A position of the notation view ---------------------------------------
  // While set, the board shows these squares in place of the game's and
  // takes no moves; nullopt returns to the game.
  void ShowViewedPosition(const std::optional<BoardSquares>& squares);
  bool showing_viewed_position() const { return viewed_.has_value(); }
  const std::optional<BoardSquares>& viewed_position() const { return viewed_; }
  // Shows the rest of a running move display at once.
  void FinishMoveDisplay();

 signals:
  void squareSizeChanged(int square_size);
  void rotationChanged(bool rotated);
  void lookChanged();
  // Playing the move sound failed: Sound has been switched off.
  void soundFailed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static constexpr int kSmallestSquare = 8;
  void ApplySquareSize(int square_size);
  int SquareSizeFittingRoom(QSize room) const;
  void FitRoom();
  int Margin() const;
  int Margin(int square_size) const;
  QFont LabelFont(int square_size) const;
  QRect BoardRect() const;
  QRect CellRect(GridCell cell) const;
  QFont NumberFont() const;
  QFont LabelFont() const;
  void DrawCells(QPainter& painter, const BoardSquares& squares) const;
  void DrawSquareNumbers(QPainter& painter) const;
  void DrawHints(QPainter& painter) const;
  void DrawSelection(QPainter& painter) const;
  void DrawEdgeLabels(QPainter& painter) const;
  void DrawDraggedPiece(QPainter& painter) const;
  void DrawWhoIsWho(QPainter& painter) const;
  QPixmap PiecePicture(int code) const;
  // The move display.
  void ShowNextFrame();
  void PlaySound();
  // Mouse input.
  bool InputEnabled() const;
  void EndDrag();

  GameSession* session_ = nullptr;
  Position position_ = Position::Initial();
  bool own_rotated_ = true;
  Notation own_notation_ = kDefaultNotation;
  bool own_sound_ = false;
  BoardLook look_;
  QFont edge_font_;
  bool edge_font_set_ = false;
  int square_size_ = kStartSquareSize;
  bool fit_to_room_ = true;
  mutable BoardPictures pictures_;
  MoveSound* sound_ = nullptr;

  std::vector<int> hints_;  // display squares
  std::vector<int> reachable_;  // display squares the dragged piece may reach
  // The move display: the frames still to show and the one shown.
  std::deque<MoveDisplayFrame> frames_;
  MoveDisplayFrame frame_;
  bool showing_frame_ = false;
  QBasicTimer frame_timer_;
  // The position the notation view shows (none: the game's).
  std::optional<BoardSquares> viewed_;

  // A drag from display square drag_start_ (0: none).
  int drag_start_ = 0;
  int drag_over_ = 0;
  bool drag_accepted_ = false;
  bool dragging_ = false;
  QPoint press_point_;
  QPoint cursor_;
  // The piece a click picked up for a click-click move (a display square;
  // 0: none), marked until the move is played or another click is made,
  // and the game as it stood then: a change of the game puts it back.
  int selected_ = 0;
  BoardSquares selected_on_{};
  int selected_side_ = 0;
};

}  // namespace velmora::ui
