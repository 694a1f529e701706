// The engine's windows in the desktop program: the forecast chart beside
// the board (its clear and hide rules, a click on a point), the best-lines
// window on Ctrl+4, and the DamExchange window playing a peer that listens
// on the loopback address in the same process.

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "control/controller_tick.h"
#include "control/forecast_chart.h"
#include "support/game_session_setup.h"
#include "ui/damexchange_window.h"

#include <QAction>
#include <QApplication>
#include <QValueAxis>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QTcpSocket>
#include <QTest>
#include <QDockWidget>
#include <gtest/gtest.h>

#include <functional>

#include "support/temporary_folder.h"
#include "ui/best_lines_window.h"
#include "ui/board_widget.h"
#include "ui/forecast_chart_view.h"
#include "ui/main_window.h"
#include "ui/test_window_options.h"

namespace velmora::ui {
namespace {

using testing::TemporaryFolder;

// A started main window on a temporary folder, answering its own dialogs.
struct Desk {
  TemporaryFolder home;
  std::unique_ptr<MainWindow> window;

  Desk() {
    MainWindowOptions options = TestWindowOptions(home.path());
    window = std::make_unique<MainWindow>(options);
    window->StartUp();
    session().time.game_clock_mode = false;
    session().time.time_for_move_ms = session().time.per_move_setting_ms = 40;
    Trigger("easy");
  }
  ~Desk() {
    if (!window->shut_down()) window->close();
  }
  GameSession& session() { return *window->session(); }
  void Trigger(const char* name) {
    QAction* action = window->findChild<QAction*>(name);
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }
  // Lets the timers run (and `also` after each round) until `done` holds.
  bool WaitFor(const std::function<bool()>& done, const std::function<void()>& also = {}, int limit_ms = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
      if (timer.elapsed() > limit_ms) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      if (also) also();
      QTest::qWait(5);
    }
    return true;
  }
  std::size_t ChartPoints() { return forecast_chart_of(session()).points.size(); }
};

TEST(ForecastChartWindow, FollowsTheGameAndItsItemAndAClickGoesToTheMove) {
  Desk desk;
  ForecastChartView* chart = desk.window->forecast_chart();
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->isHidden());  // nothing to draw yet

  // The engine plays both sides for three moves, then stops.
  desk.Trigger("QUARNELYou1");
  ASSERT_TRUE(desk.WaitFor([&] { return desk.ChartPoints() >= 3; }));
  desk.Trigger("QUARNELYou2");
  ASSERT_TRUE(desk.WaitFor([&] {
    const ControllerFlags& flags = desk.session().flags;
    return flags.mode == PlayingMode::PlayerPlayer && !flags.engine_thinking && !flags.engine_to_move;
  }));
  const std::size_t points = desk.ChartPoints();
  EXPECT_FALSE(chart->isHidden());
  EXPECT_EQ(static_cast<std::size_t>(chart->evaluation_line()->count()), points);
  ASSERT_EQ(chart->current_marker()->count(), 1);
  EXPECT_EQ(chart->current_marker()->at(0).x(), static_cast<double>(points));  // the last move

  // The item hides the chart and shows it again.
  desk.Trigger("forecast_chart");
  EXPECT_TRUE(chart->isHidden());
  desk.Trigger("forecast_chart");
  EXPECT_FALSE(chart->isHidden());

  // A click near the first point: the board shows the position after the first move.
  Q_EMIT chart->evaluation_line()->clicked(QPointF(1.2, 0));
  EXPECT_EQ(desk.session().record().npxoda, 1);
  EXPECT_EQ(desk.session().side_to_move(), kBlack);
  ASSERT_EQ(chart->current_marker()->count(), 1);
  EXPECT_EQ(chart->current_marker()->at(0).x(), 1.0);

  // New game hides the chart at once and empties it.
  desk.Trigger("Newgame");
  EXPECT_TRUE(chart->isHidden());
  ASSERT_TRUE(desk.WaitFor([&] { return desk.ChartPoints() == 0; }));
  EXPECT_TRUE(chart->isHidden());
}

TEST(ForecastChartWindow, AShortChartKeepsTheValueLabelsThatFit) {
  // Five value labels on a short chart are each cut to "..."; three fit.
  ForecastChartView chart;
  chart.setMinimumHeight(0);
  chart.resize(320, 220);
  chart.show();
  QApplication::processEvents();
  EXPECT_EQ(chart.value_axis()->tickCount(), 5);
  chart.resize(320, 120);
  QApplication::processEvents();
  EXPECT_EQ(chart.value_axis()->tickCount(), 3);
}

TEST(BestLinesWindow, CtrlFourShowsTheEnginesLastForecast) {
  Desk desk;
  desk.Trigger("QUARNELYou1");
  ASSERT_TRUE(desk.WaitFor([&] { return desk.ChartPoints() >= 1 && !desk.session().display.best_line.empty(); }));
  desk.Trigger("QUARNELYou2");
  ASSERT_TRUE(desk.WaitFor([&] { return !desk.session().flags.engine_thinking && !desk.session().flags.engine_to_move; }));
  BestLinesWindow* best = desk.window->best_lines_window();
  desk.window->panel_dock("best_lines_dock")->close();
  QTest::keyClick(desk.window.get(), Qt::Key_4, Qt::ControlModifier);
  EXPECT_TRUE(best->isVisibleTo(desk.window.get()));
  EXPECT_EQ(best->line_label()->text().toStdString(), desk.session().display.best_line);
  EXPECT_EQ(best->line_label()->textFormat(), Qt::PlainText);
  EXPECT_FALSE(best->final_board()->isHidden());  // the position at the end of the forecast
}

// The other engine: a session with its own game flow listening on a free
// loopback port, driven by the test's loop.
struct ListeningPeer {
  testing::SessionHarness game{PlayingMode::PlayerPlayer};
  dxp::LinkDisplay display;
  dxp::DamExchangeLink link{*game, display};
  net::DamExchangeNetwork network{link};

  void Tick() {
    ControllerTick(*game);
    link.CheckGameEnd();
  }
};

TEST(DamExchangeWindow, PlaysAListeningPeerAndShowsItsChatAsPlainText) {
  Desk desk;
  ListeningPeer peer;
  ASSERT_TRUE(peer.network.StartListening(0, false));

  desk.Trigger("Damexchange");
  DamExchangeWindow* window = desk.window->damexchange_window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisibleTo(desk.window.get()));
  EXPECT_EQ(window->windowTitle(), "damexchange");
  EXPECT_FALSE(window->accept_remote_box()->isChecked());  // the loopback address unless chosen
  EXPECT_TRUE(window->request_panel()->isHidden());
  EXPECT_FALSE(window->chat_button()->isEnabled());
  // The panel fits the column of panels with the address and ports whole.
  EXPECT_LE(window->minimumSizeHint().width(), 330);
  for (QLineEdit* field : {window->host_field(), window->port_field()})
    EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->text())) << field->text().toStdString();

  window->host_field()->setText("127.0.0.1");
  window->port_field()->setText(QString::number(peer.network.listening_port()));
  QTest::keyClick(window->connect_button(), Qt::Key_Return);  // Enter on the focused button connects
  ASSERT_TRUE(desk.WaitFor([&] { return window->chat_button()->isEnabled(); }, [&] { peer.Tick(); }));
  EXPECT_TRUE(window->windowTitle().startsWith("Damexchange is connected! ip=127.0.0.1"));
  EXPECT_FALSE(window->request_panel()->isHidden());

  // Ок (Enter): the program plays White, the peer answers the engine's first move.
  QTest::keyClick(window->ok_button(), Qt::Key_Return);
  const GameRecord& record = desk.session().record();
  ASSERT_TRUE(desk.WaitFor([&] { return !is_blank_move_text(move_text_of(record, 1, kBlack)); }, [&] { peer.Tick(); }));
  EXPECT_TRUE(desk.window->windowTitle().contains("DanExchange game is accepted")) << desk.window->windowTitle().toStdString();
  EXPECT_EQ(record.header.black, std::string(dxp::kProgramName));
  EXPECT_EQ(move_text_of(record, 1, kBlack), move_text_of(peer.game->record(), 1, kBlack));  // the peer's own move
  const QString log = window->message_log()->toPlainText();
  EXPECT_TRUE(log.contains(">R01")) << log.toStdString();
  EXPECT_TRUE(log.contains("\n<M")) << log.toStdString();

  // The peer's chat with markup in it reads literally.
  peer.link.SendChat("<b>bold</b> & more");
  ASSERT_TRUE(desk.WaitFor([&] { return window->message_log()->toPlainText().contains("Chat<"); }, [&] { peer.Tick(); }));
  EXPECT_TRUE(window->message_log()->toPlainText().contains(" Chat<<b>bold</b> & more"));

  // Own chat goes out and is logged.
  window->chat_field()->setText("hello");
  QTest::mouseClick(window->chat_button(), Qt::LeftButton);
  EXPECT_TRUE(window->message_log()->toPlainText().contains(" chat>hello"));
  EXPECT_TRUE(window->chat_field()->text().isEmpty());

  // Closing the window ends the connection and gives the main window its caption back.
  window->close();
  EXPECT_FALSE(desk.session().flags.ip_connected);
  EXPECT_EQ(desk.window->windowTitle(), "Velmora");
}

// The event loop runs until `done` or the limit.
bool RunUntil(const std::function<bool()>& done, const std::function<void()>& also, int limit_ms = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limit_ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    also();
    QTest::qWait(5);
  }
  return true;
}

TEST(DamExchangeNetwork, ASilentConnectionIsClosedAndThePeerWaitingBehindItPlays) {
  ListeningPeer listener;
  listener.network.SetRequestWaitMs(300);
  ASSERT_TRUE(listener.network.StartListening(0, false));
  const auto port = static_cast<quint16>(listener.network.listening_port());
  const auto tick = [&] { listener.Tick(); };
  QTcpSocket silent;
  silent.connectToHost(QHostAddress::LocalHost, port);
  ASSERT_TRUE(RunUntil([&] { return listener.link.busy(); }, tick));
  QTcpSocket player;
  player.connectToHost(QHostAddress::LocalHost, port);
  ASSERT_TRUE(RunUntil([&] { return player.state() == QAbstractSocket::ConnectedState; }, tick));
  player.write(("R01" + dxp::padded_name("Player") + "Z010000A").c_str(), 44);  // the NUL too
  QByteArray answer;
  ASSERT_TRUE(RunUntil([&] {
    answer += player.readAll();
    return answer.contains('\0');
  }, tick));
  EXPECT_EQ(silent.state(), QAbstractSocket::UnconnectedState);
  EXPECT_TRUE(listener.game.protocol.Contains(" DXP no game request within 10 s; connection closed"));
  EXPECT_EQ(answer.toStdString(), "A" + dxp::padded_name(dxp::kProgramName) + "0" + std::string(1, '\0'));
  EXPECT_TRUE(listener.link.in_game());
}

TEST(DamExchangeWindow, ListensOnTheChosenPortAndKeepsTheRemoteSwitch) {
  Desk desk;
  DamExchangeWindow* window = desk.window->ShowDamExchange();
  ASSERT_NE(window, nullptr);
  window->listen_port_field()->setText("0");
  window->listening_box()->setChecked(true);
  const int port = window->network().listening_port();
  EXPECT_GT(port, 0);
  EXPECT_TRUE(window->message_log()->toPlainText().contains("Waiting for connections on port " + QString::number(port)));
  window->listening_box()->setChecked(false);
  EXPECT_TRUE(window->message_log()->toPlainText().endsWith("Refusing connections"));

  window->accept_remote_box()->setChecked(true);
  EXPECT_TRUE(desk.session().settings.dxp_accept_remote);

  // Opening the window seats the peer at Black; a mode switch seats it where the human sat.
  EXPECT_EQ(window->link().ip_move_color(), kBlack);
  desk.Trigger("QUARNELYou4");  // Player - Computer
  EXPECT_EQ(window->link().ip_move_color(), kWhite);
  desk.window->ShowDamExchange();
  EXPECT_EQ(window->link().ip_move_color(), kBlack);
}

}  // namespace
}  // namespace velmora::ui
