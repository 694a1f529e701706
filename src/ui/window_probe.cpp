// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"

#include "ui/damexchange_window.h"
#include "ui/window_probe.h"

#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

#include "control/game_session.h"
#include "ui/board_widget.h"
#include "ui/main_window.h"
#include "ui/rich_notation_view.h"

namespace velmora::ui {

namespace {

constexpr int kGeometryPeriodMs = 250;

QString Rect(const QRect& r) { return QString("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// A widget's rectangle on the screen, as a line "name X Y W H"; nothing
// while it is not shown.
QString ScreenLine(const char* name, const QWidget* widget) {
  if (widget == nullptr || !widget->isVisible()) return {};
  return QString(name) + " " + Rect(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size())) + "\n";
}

// "word X Y": the screen point in the middle of the first `word` of the rich
// view's text, which writes the hyphens of moves as non-breaking ones.
QString WordLine(const RichNotationView* view, const QString& word) {
  if (word.isEmpty() || view == nullptr || !view->isVisible()) return {};
  const QTextBrowser* text = view->text_view();
  const QTextCursor found = text->document()->find(QString(word).replace('-', QChar(0x2011)));
  if (found.isNull()) return {};
  QTextCursor middle(text->document());
  middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
  const QPoint point = text->viewport()->mapToGlobal(text->cursorRect(middle).center());
  return QString("word %1 %2\n").arg(point.x()).arg(point.y());
}

}  // namespace

WindowProbe::WindowProbe(MainWindow& window, const QElapsedTimer& since_start)
    : QObject(&window), window_(window), since_start_(since_start) {
  report_startup_ = !qEnvironmentVariableIsEmpty("VELMORA_REPORT_STARTUP");
  geometry_file_ = qEnvironmentVariable("VELMORA_GEOMETRY_FILE");
  word_ = qEnvironmentVariable("VELMORA_GEOMETRY_WORD");
  if (report_startup_) window_.board()->installEventFilter(this);
  if (!geometry_file_.isEmpty()) {
    connect(&geometry_timer_, &QTimer::timeout, this, &WindowProbe::WriteGeometry);
    geometry_timer_.start(kGeometryPeriodMs);
  }
}

// The board is painted once start-up has put the game on it.
bool WindowProbe::eventFilter(QObject* watched, QEvent* event) {
  if (!painted_ && event->type() == QEvent::Paint && window_.session() != nullptr &&
      window_.program().startup_report().started && !window_.session()->flags.startup_running &&
      window_.isVisible()) {
    painted_ = true;
    std::fprintf(stderr, "velmora: first painted window after %lld ms\n",
                 static_cast<long long>(since_start_.elapsed()));
    // The first event handled after that painting: the window answers.
    QTimer::singleShot(0, this, [this] {
      std::fprintf(stderr, "velmora: window answers after %lld ms\n", static_cast<long long>(since_start_.elapsed()));
    });
  }
  return QObject::eventFilter(watched, event);
}

// "window X Y W H", "board X Y W H" (the squares) and "labelled X Y W H"
// (with the labels around them), in screen coordinates; "square S"; "still
// 1" once the board has finished showing the last move (0 during it);
// while the DamExchange panel is open its place and its two buttons, which
// the screenshot script clicks; and "word X Y" (see WordLine).
void WindowProbe::WriteGeometry() {
  const BoardWidget* board = window_.board();
  if (!window_.isVisible() || board == nullptr) return;
  const QRect window(window_.mapToGlobal(QPoint(0, 0)), window_.size());
  const QRect labelled = board->LabelledBoardRect();
  const QRect squares = board->SquaresRect();
  const QRect board_on_screen(board->mapToGlobal(squares.topLeft()), squares.size());
  const QRect labelled_on_screen(board->mapToGlobal(labelled.topLeft()), labelled.size());
  QString text = "window " + Rect(window) + "\nboard " + Rect(board_on_screen) + "\nlabelled " +
                       Rect(labelled_on_screen) + "\nsquare " + QString::number(board->squareSize()) + "\nstill " +
                       QString::number(board->animating() ? 0 : 1) + "\n";
  if (const DamExchangeWindow* link = window_.damexchange_window()) {
    text += ScreenLine("damexchange", link) + ScreenLine("dxp_connect", link->connect_button()) +
            ScreenLine("dxp_ok", link->ok_button());
  }
  text += WordLine(window_.rich_view(), word_);
  if (text == written_) return;
  QSaveFile file(geometry_file_);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(text.toUtf8());
  if (file.commit()) written_ = text;
}

}  // namespace velmora::ui
