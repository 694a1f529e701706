// The board widget: what it draws, its labels under rotation, the square
// size that follows the window, and moves made with the mouse on a game
// session reaching the game record.
#include "ui/board_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "control/controller_tick.h"
#include "control/game_start.h"
#include "control/setup_editing.h"
#include "support/game_session_setup.h"
#include "ui/main_window.h"

namespace velmora::ui {
namespace {

using testing::Sq;

// Gives the widget its full size first, as it may never have been shown or laid out; the picture
// then covers the board with its labels.
QImage Render(BoardWidget& board) {
  board.resize(board.sizeHint());
  QImage image(board.size(), QImage::Format_ARGB32);
  board.render(&image);
  return image;
}

// The window port of the program forwards the board's calls like this.
class BoardPort : public WindowPort {
 public:
  // Not owned, and used without a null check, so it must be set before the session makes its first
  // call to the window.
  BoardWidget* board = nullptr;
  void RefreshBoard() override { board->RefreshBoard(); }
  void ShowHints(const std::vector<int>& display_squares) override { board->ShowHints(display_squares); }
  void ShowPlayedMove(const PlayedMove& move) override { board->ShowPlayedMove(move); }
  void PlayMoveSound(int times, int gap_ms) override { board->PlayMoveSound(times, gap_ms); }
};

// A board attached to a game between two humans, shown the usual way
// round (White at the bottom).
struct AttachedBoard {
  // The order of the members matters. Destruction runs backwards: the board goes while the session
  // it is attached to still exists, and the session goes before the protocol, window, clock and
  // folder it was built with.
  RecordingProtocol protocol;
  BoardPort window;
  ManualMillisecondClock clock;
  testing::TemporaryFolder folder;
  std::unique_ptr<GameSession> session;
  BoardWidget board;

  AttachedBoard() {
    SessionOptions options;
    options.folder = folder.path();
    options.engine = testing::SmallEngine();
    options.random_seed = 1;
    options.fixed_depth = 2;
    session = std::make_unique<GameSession>(protocol, window, clock, options);
    session->flags.mode = PlayingMode::PlayerPlayer;
    // The port gets its board, and the board its session, before the new game starts, because
    // starting a game may already redraw through the port.
    window.board = &board;
    board.AttachSession(session.get());
    board.SetSquareSize(47);
    board.resize(board.sizeHint());
    RunNewGame(*session);
  }

  // Sends the event straight to the board, so its effects are there on return. `buttons` is what
  // is held after the event: the left button for a press or a move, none for a release.
  void Mouse(QEvent::Type type, const QPoint& point, Qt::MouseButtons buttons) {
    QMouseEvent event(type, point, board.mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&board, &event);
  }
  void Click(const char* square) {
    const QPoint point = board.CentreOfBoardSquare(Sq(square));
    Mouse(QEvent::MouseButtonPress, point, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, point, Qt::NoButton);
  }
  void Drag(const char* from, const char* to) {
    const QPoint start = board.CentreOfBoardSquare(Sq(from));
    const QPoint end = board.CentreOfBoardSquare(Sq(to));
    Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Two moves with the button held, half way and at the target, make this a drag and not a click
    // on the first square.
    Mouse(QEvent::MouseMove, (start + end) / 2, Qt::LeftButton);
    Mouse(QEvent::MouseMove, end, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, end, Qt::NoButton);
  }
  std::string MoveText(int full_move, int side) const {
    return std::string(move_text_of(session->record(), full_move, side));
  }
};

// Pumps events because the display of a move advances through the event loop. Gives up after ten
// seconds and then returns false.
bool WaitUntilStill(BoardWidget& board) {
  QElapsedTimer timer;
  timer.start();
  while (board.animating() && timer.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return !board.animating();
}

TEST(BoardWidget, DrawsThePositionWithWhiteAtTheBottomAndTurnsItRound) {
  BoardWidget board;
  board.SetSquareSize(47);
  QImage image = Render(board);
  EXPECT_GT(image.pixelColor(board.CentreOfBoardSquare(Sq("a1"))).lightness(), 150);  // a white man
  EXPECT_LT(image.pixelColor(board.CentreOfBoardSquare(Sq("h8"))).lightness(), 90);   // a black man
  // Widget y grows downwards, so the larger y is nearer the bottom.
  EXPECT_GT(board.CentreOfBoardSquare(Sq("a1")).y(), board.CentreOfBoardSquare(Sq("h8")).y());
  EXPECT_LT(board.CentreOfBoardSquare(Sq("a1")).x(), board.CentreOfBoardSquare(Sq("h8")).x());
  // d4 is empty at the start. Its colour is kept as the look of a bare dark square for the check
  // of the cleared a1 at the end.
  const QColor empty_dark = image.pixelColor(board.CentreOfBoardSquare(Sq("d4")));
  EXPECT_NE(empty_dark, image.pixelColor(board.CentreOfBoardSquare(Sq("a1"))));

  board.RotateBoard();
  EXPECT_GT(board.CentreOfBoardSquare(Sq("h8")).y(), board.CentreOfBoardSquare(Sq("a1")).y());

  Position position = Position::Empty();
  position[Sq("d4")] = kBlackKing;
  board.SetPosition(position);
  image = Render(board);
  // 47 / 4 = 11 pixels under the centre, because the centre of a king may fall on the crown, whose
  // colour says little about the piece.
  const QPoint below_the_crown = board.CentreOfBoardSquare(Sq("d4")) + QPoint(0, board.squareSize() / 4);
  EXPECT_LT(image.pixelColor(below_the_crown).lightness(), 100);
  EXPECT_EQ(image.pixelColor(board.CentreOfBoardSquare(Sq("a1"))), empty_dark);
}

TEST(BoardWidget, RotatingTwiceRestoresEveryLabel) {
  BoardWidget board;
  board.SetNumberPlace(NumberPlace::TopLeft);
  for (const Notation notation : {Notation::Chess, Notation::Numeric}) {
    board.SetNotation(notation);
    const QStringList before = board.LabelTexts();
    ASSERT_EQ(before.size(), 64);
    EXPECT_EQ(before[32], notation == Notation::Chess ? "h8" : "4");  // display square 1, top right
    board.RotateBoard();
    // One turn has to change the labels; otherwise a rotation that did nothing would pass the
    // check after two.
    EXPECT_NE(board.LabelTexts(), before);
    board.RotateBoard();
    EXPECT_EQ(board.LabelTexts(), before);
  }
  // Squares too small for numbers, and the option "none", hide them.
  board.SetSquareSize(23);
  // Labels are hidden at 23 pixels and back at 40, so the limit lies between; the text itself
  // becomes empty.
  EXPECT_TRUE(board.LabelTexts()[32].isEmpty());
  board.SetSquareSize(40);
  EXPECT_FALSE(board.LabelTexts()[32].isEmpty());
  board.SetNumberPlace(NumberPlace::None);
  EXPECT_TRUE(board.LabelTexts()[32].isEmpty());
}

TEST(BoardWidget, TheBoardAndItsLabelsFillTheRoomWithoutBeingCut) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* board = new BoardWidget(&window);
  layout->addWidget(board);
  window.show();
  struct Case {
    QSize window;
    bool labels;
  };
  const Case cases[] = {{{300, 300}, true}, {{800, 600}, true}, {{1200, 1000}, true}, {{1000, 330}, true},
                        {{330, 900}, true}, {{800, 600}, false}};
  int previous_square = 0;
  for (const Case& c : cases) {
    board->SetEdgeLabelsShown(c.labels);
    window.resize(c.window);
    QApplication::processEvents();
    const QRect labelled = board->LabelledBoardRect();
    EXPECT_TRUE(board->rect().contains(labelled)) << c.window.width() << "x" << c.window.height();
    EXPECT_EQ(labelled.width(), labelled.height());
    // The room's shorter side is used up to less than a square's width.
    const int room = std::min(board->width(), board->height());
    EXPECT_GT(labelled.width() + 8, room) << c.window.width() << "x" << c.window.height();
    if (c.window == QSize(1200, 1000)) {
      EXPECT_GT(board->squareSize(), previous_square);
    }
    previous_square = board->squareSize();
  }
  // Labels take a band that the squares give up.
  board->SetEdgeLabelsShown(true);
  QApplication::processEvents();
  EXPECT_LT(board->squareSize(), previous_square);

  // A fixed square size (the pictures of the best lines) stays put.
  board->SetSquareSize(40);
  window.resize(900, 900);
  QApplication::processEvents();
  EXPECT_EQ(board->squareSize(), 40);
}

TEST(BoardWidget, ClickClickAndDragAndDropMovesReachTheGameRecord) {
  AttachedBoard h;
  // Click-click: the move is requested and played by the next tick.
  const QRect c3 = h.board.DisplaySquareRect(display_square_showing(Sq("c3"), h.board.rotated()));
  // With squares of 47 pixels this is 23 - 3 = 20 under the centre, close to the bottom edge,
  // where the mark shows beside the man. The lightness before the click is the base for
  // comparison.
  const QPoint ring = c3.center() + QPoint(0, c3.height() / 2 - 3);
  const int unmarked = Render(h.board).pixelColor(ring).lightness();
  h.Click("c3");
  EXPECT_GT(Render(h.board).pixelColor(ring).lightness(), unmarked + 40) << "the picked-up piece is marked";
  h.Click("d4");
  // The second click only leaves a request; the tick below carries it out, so the record holds no
  // move until then.
  ASSERT_TRUE(h.session->flags.req_drop);
  ControllerTick(*h.session);
  EXPECT_EQ(h.MoveText(1, kWhite), "c3-d4 ");
  EXPECT_TRUE(h.board.animating());
  EXPECT_TRUE(WaitUntilStill(h.board));

  // Drag and drop plays at once.
  h.Drag("f6", "g5");
  // No tick was run: the release itself played the move.
  EXPECT_EQ(h.MoveText(1, kBlack), "f6-g5 ");
  EXPECT_EQ(h.board.position()[Sq("g5")], kBlackMan);

  // Dragging a piece that cannot move frames the pieces that can.
  h.board.FinishMoveDisplay();
  h.Drag("a1", "b2");
  // a1 is shut in by its own man on b2, so the drag is refused and the count still stands where
  // one move of each side left it.
  EXPECT_EQ(h.session->record().npxoda, 2);
  const QImage image = Render(h.board);
  const QRect hinted = h.board.DisplaySquareRect(display_square_showing(Sq("e3"), h.board.rotated()));
  // e3 can go to f4, so its corner shows the frame colour; the blocked a1 must not.
  EXPECT_EQ(image.pixelColor(hinted.topLeft()), QColor(0xFF, 0xE0, 0x20));
  const QRect plain = h.board.DisplaySquareRect(display_square_showing(Sq("a1"), h.board.rotated()));
  EXPECT_NE(image.pixelColor(plain.topLeft()), QColor(0xFF, 0xE0, 0x20));
}

TEST(BoardWidget, ACaptureIsShownStepByStepAndAFailingSoundSwitchesSoundOff) {
  AttachedBoard h;
  h.session->play.sound = true;  // no sound file, no audio device
  QSignalSpy failures(&h.board, &BoardWidget::soundFailed);
  PlayedMove move;
  // The man jumps d4 to e5 and then f6 to g7. The display starts from `before`, while the
  // session's board already holds the result.
  move.before = testing::Pieces({{"c3", kWhiteMan}, {"d4", kBlackMan}, {"f6", kBlackMan}}).Squares();
  move.from = Sq("c3");
  move.to = Sq("g7");
  move.captured = {Sq("d4"), Sq("f6")};
  h.session->board() = testing::Pieces({{"g7", kWhiteMan}});
  h.board.ShowPlayedMove(move);
  // The session's board matches the end of the move, so this redraw must not cut the display
  // short. The redraw at the end of the test finds another position and does.
  h.board.RefreshBoard();  // the game's own redraw right after the move
  EXPECT_TRUE(h.board.animating());
  QElapsedTimer timer;
  timer.start();
  EXPECT_TRUE(WaitUntilStill(h.board));
  EXPECT_GE(timer.elapsed(), 4 * kMoveDisplayPauseMs);
  EXPECT_FALSE(h.session->play.sound);
  // The first failure clears the sound flag, so the signal comes once for the whole capture.
  EXPECT_EQ(failures.count(), 1);

  // Undo or a new game in the middle of the display ends it at once.
  h.board.ShowPlayedMove(move);
  h.session->board() = Position::Initial();
  h.board.RefreshBoard();
  EXPECT_FALSE(h.board.animating());
}

TEST(BoardWidget, AMovePlayedWhileTheOneBeforeIsShownIsShownAtOnce) {
  // Engines playing each other move faster than a move is shown; queued
  // behind the earlier displays, the board would fall moves behind.
  AttachedBoard h;
  Position board = Position::Initial();
  const auto play = [&](const char* from, const char* to) {
    PlayedMove move;
    move.before = board.Squares();
    move.from = Sq(from);
    move.to = Sq(to);
    board[move.to] = board[move.from];
    board[move.from] = kEmpty;
    h.session->board() = board;
    h.board.ShowPlayedMove(move);
    h.board.RefreshBoard();
    return move;
  };
  play("c3", "d4");
  play("f6", "g5");
  play("g3", "h4");
  const PlayedMove last = play("b6", "a5");
  ASSERT_TRUE(h.board.animating());
  BoardSquares lifted = last.before;
  lifted[static_cast<std::size_t>(last.from - 1)] = kEmpty;
  EXPECT_EQ(h.board.ShownSquares(), lifted) << "the newest move's first step, not an older move's";
  EXPECT_TRUE(WaitUntilStill(h.board));
  EXPECT_EQ(h.board.ShownSquares(), board.Squares());
}

TEST(BoardWidget, SetUpClicksPutTheSelectedPiece) {
  AttachedBoard h;
  SetupCommand(*h.session);
  // The panel appears only with the tick after the command, and a piece is selected after that.
  ControllerTick(*h.session);
  ASSERT_TRUE(h.session->display.setup_panel_shown);
  SelectSetupButton(*h.session, kBlackKing);
  h.Click("e5");
  EXPECT_EQ(h.board.position()[Sq("e5")], kBlackKing);
}

TEST(BoardWidget, ImagesAndBackgroundsCycleThroughTheSets) {
  BoardWidget board;
  QSignalSpy changes(&board, &BoardWidget::lookChanged);
  // A set consists of five pictures.
  const int sets = board.pictureCount() / 5;
  ASSERT_GE(sets, 2);
  // Steps from set 0 to the last one, so that the next change has to wrap round to 0.
  for (int i = 1; i < sets; ++i) board.ChangeImages();
  EXPECT_EQ(board.look().piece_set, sets - 1);
  board.ChangeImages();
  EXPECT_EQ(board.look().piece_set, 0);
  ASSERT_GT(board.backgroundCount(), 10);  // a stored picture past the end shows picture 10
  board.ChangeBackground();
  EXPECT_EQ(board.look().background, 1);
  // One signal for each of the `sets` image changes, the wrap included, and one for the
  // background: with two sets, 2 + 1 = 3.
  EXPECT_EQ(changes.count(), sets + 1);
}

TEST(MainWindow, HoldsTheBoard) {
  MainWindow window;
  ASSERT_NE(window.board(), nullptr);
  // The window is not started up here, so the board and its opening position come from
  // construction alone.
  EXPECT_EQ(window.board()->position()[1], kWhiteMan);
}

}  // namespace
}  // namespace velmora::ui
