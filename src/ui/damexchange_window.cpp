// The DamExchange window.
#include "ui/damexchange_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

// Turns button presses, check boxes and a timer into calls on the game flow (link_) and the TCP
// connection (network_), both owned here. What the flow has to show comes back through the
// LinkDisplay overrides, which write the log, the title, the request panel and the state of the
// Send button. The network is built over the link and the link over this window, so they are made
// in that order and released in reverse.
constexpr int kMostHostCharacters = 15;
// A finished game is reported to the peer this often.
constexpr int kGameEndCheckMs = 100;
// Once the log is longer than this, the text widget drops its oldest lines, so a long session does
// not grow it without end.
constexpr int kMostLogLines = 5000;

QLabel* Caption(const char* text, QWidget* parent) {
  QLabel* label = PlainLabel(parent);
  label->setText(QString::fromUtf8(text));
  return label;
}

// A field at least as wide as the longest text it takes.
void KeepTextWhole(QLineEdit* field, const QString& longest) {
  constexpr int kFrameAndMargins = 16;
  field->setMinimumWidth(field->fontMetrics().horizontalAdvance(longest) + kFrameAndMargins);
}

// Field text can be empty or half typed even with a validator set, so it is checked again here.
// With a fallback of 5000, "" and "70000" both give 5000, while " 81 " gives 81 and "0" passes as
// 0.
int PortOf(const QLineEdit* field, int fallback) {
  bool ok = false;
  const int port = field->text().trimmed().toInt(&ok);
  return ok && port >= 0 && port <= 65535 ? port : fallback;
}

}  // namespace

DamExchangeWindow::DamExchangeWindow(GameSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
  setObjectName("damexchange");
  setWindowTitle("damexchange");
  // LinkDisplay is a private base, so the conversion is possible only inside this class;
  // std::make_unique could not do it from *this. Neither constructor below may call the display
  // yet, since log_ and the other controls are still null.
  dxp::LinkDisplay& display = *this;
  link_ = std::make_unique<dxp::DamExchangeLink>(session_, display);
  network_ = std::make_unique<net::DamExchangeNetwork>(*link_);

  log_ = new QPlainTextEdit(this);
  log_->setObjectName("Memo1");
  log_->setReadOnly(true);
  log_->setMaximumBlockCount(kMostLogLines);
  chat_ = new QLineEdit(this);
  chat_->setObjectName("Edit2");
  send_chat_ = new QPushButton("Send", this);
  send_chat_->setObjectName("send_chat");
  // Chat stays off until the game flow calls EnableChat(true).
  send_chat_->setEnabled(false);
  connect(send_chat_, &QPushButton::clicked, this, &DamExchangeWindow::SendChat);
  // Enter in the field does not pass through the button, so the button's state is tested here;
  // otherwise Enter would send while chat is off.
  connect(chat_, &QLineEdit::returnPressed, this, [this] {
    if (send_chat_->isEnabled()) SendChat();
  });
  auto* chat_row = new QHBoxLayout;
  chat_row->addWidget(chat_, 1);
  chat_row->addWidget(send_chat_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildConnectionRows());
  layout->addWidget(BuildRequestPanel());
  layout->addWidget(log_, 1);
  layout->addLayout(chat_row);
  resize(560, 420);

  // The check runs from construction to destruction, also while the window is hidden, so a game's
  // end is noticed without the window in view.
  game_end_check_.setInterval(kGameEndCheckMs);
  connect(&game_end_check_, &QTimer::timeout, this, [this] { link_->CheckGameEnd(); });
  game_end_check_.start();
}

DamExchangeWindow::~DamExchangeWindow() {
  // The timer's handler dereferences link_, so the ticking ends before link_ is released.
  game_end_check_.stop();
  // The connection goes before the game flow it reports to.
  network_.reset();
  link_.reset();
}

QWidget* DamExchangeWindow::BuildConnectionRows() {
  auto* rows = new QWidget(this);
  auto* grid = new QGridLayout(rows);
  grid->setContentsMargins(0, 0, 0, 0);
  host_ = new QLineEdit(QString::fromUtf8(dxp::kLoopbackHost.data(), dxp::kLoopbackHost.size()), rows);
  host_->setObjectName("f_ip_addr");
  host_->setMaxLength(kMostHostCharacters);
  port_ = new QLineEdit(QString::number(dxp::kDefaultPort), rows);
  port_->setObjectName("dam_port");
  port_->setValidator(new QIntValidator(1, 65535, port_));
  connect_ = new QPushButton("Connect", rows);
  connect_->setObjectName("dam_connect");
  // Outside a dialog a button answers Enter only when it is an auto default.
  connect_->setAutoDefault(true);
  connect(connect_, &QPushButton::clicked, this, &DamExchangeWindow::ConnectPressed);
  listen_port_ = new QLineEdit(QString::number(dxp::kDefaultPort), rows);
  listen_port_->setObjectName("dam_listen");
  listen_port_->setValidator(new QIntValidator(0, 65535, listen_port_));
  accept_remote_ = new QCheckBox("Accept connections from other machines", rows);
  accept_remote_->setObjectName("accept_remote");
  accept_remote_->setChecked(session_.settings.dxp_accept_remote);
  connect(accept_remote_, &QCheckBox::toggled, this, &DamExchangeWindow::AcceptRemoteSwitched);
  listening_ = new QCheckBox("Accept incommig connection", rows);
  listening_->setObjectName("CheckBox1");
  connect(listening_, &QCheckBox::toggled, this, &DamExchangeWindow::ListeningSwitched);

  // One field a line, so that the panel fits the narrow column of panels
  // with every address and port whole (side by side they showed ".0.1"
  // and "531").
  grid->addWidget(Caption("Remote host:", rows), 0, 0);
  grid->addWidget(host_, 0, 1, 1, 2);
  grid->addWidget(Caption("Remote port:", rows), 1, 0);
  grid->addWidget(port_, 1, 1);
  grid->addWidget(connect_, 1, 2);
  grid->addWidget(Caption("Listen on port:", rows), 2, 0);
  grid->addWidget(listen_port_, 2, 1);
  grid->addWidget(accept_remote_, 3, 0, 1, 3);
  grid->addWidget(listening_, 4, 0, 1, 3);
  grid->setColumnStretch(2, 1);
  KeepTextWhole(host_, QStringLiteral("255.255.255.255"));
  for (QLineEdit* field : {port_, listen_port_}) KeepTextWhole(field, QStringLiteral("65535"));
  return rows;
}

QGroupBox* DamExchangeWindow::BuildRequestPanel() {
  request_panel_ = new QGroupBox(this);
  request_panel_->setObjectName("Panel1");
  moves_ = new QLineEdit("0", request_panel_);
  minutes_ = new QLineEdit("10", request_panel_);
  name_ = new QLineEdit(request_panel_);
  white_ = new QRadioButton("White", request_panel_);
  black_ = new QRadioButton("Black", request_panel_);
  white_->setChecked(true);
  ok_ = new QPushButton(QString::fromUtf8("Ок"), request_panel_);
  ok_->setObjectName("ok_request");
  ok_->setAutoDefault(true);
  cancel_ = new QPushButton("Cancel", request_panel_);
  cancel_->setObjectName("cancel_request");
  // The program's request always proposes the standard game; the fields
  // show what a peer's request asked for.
  connect(ok_, &QPushButton::clicked, this, [this] { link_->SendGameRequest(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { link_->CancelRequest(); });

  auto* grid = new QGridLayout(request_panel_);
  grid->addWidget(Caption("Moves", request_panel_), 0, 0);
  grid->addWidget(moves_, 0, 1);
  grid->addWidget(Caption("Minutes", request_panel_), 0, 2);
  grid->addWidget(minutes_, 0, 3);
  grid->addWidget(Caption("This side plays", request_panel_), 1, 0);
  grid->addWidget(white_, 1, 1);
  grid->addWidget(black_, 1, 2);
  grid->addWidget(Caption("Name", request_panel_), 2, 0);
  grid->addWidget(name_, 2, 1, 1, 3);
  grid->addWidget(ok_, 3, 2);
  grid->addWidget(cancel_, 3, 3);
  // Hidden until the game flow asks for it through ShowRequestPanel.
  request_panel_->hide();
  return request_panel_;
}

void DamExchangeWindow::Open() {
  // This happens on every opening, also when the window is already visible, and so replaces a
  // colour set earlier by FollowMode.
  link_->SetPeerColour(kBlack);
  if (auto* main = parentWidget()) {
    // Only a hidden window is placed near the main one; a visible window stays where the user has
    // moved it.
    if (!isVisible()) move(main->geometry().left(), main->geometry().top() + 10);
  }
  show();
  raise();
  activateWindow();
  // Enter connects; once connected, Enter sends the request (below).
  connect_->setFocus();
}

void DamExchangeWindow::FollowMode(PlayingMode mode) {
  // A mode for which no peer colour is given leaves the current one in force.
  if (const std::optional<int> colour = dxp::peer_colour_for_mode(mode)) link_->SetPeerColour(*colour);
}

void DamExchangeWindow::closeEvent(QCloseEvent* event) {
  link_->Disconnect();
  // This is the caption of the session's window port, not of this window, whose own title is set
  // by the SetCaption override below.
  session_.window.SetCaption("Velmora");
  event->accept();
}

// --- What the game flow shows ---------------------------------------------------

void DamExchangeWindow::AddLogEntry(std::string_view entry) {
  // Peer text (chat, names) is shown as it came: the log is plain text.
  log_->appendPlainText(Utf8(entry));
}

void DamExchangeWindow::SetCaption(std::string_view caption) { setWindowTitle(Utf8(caption)); }

void DamExchangeWindow::ShowRequestPanel(bool shown) {
  request_panel_->setVisible(shown);
  // The button is an auto default, so with the focus on it Enter sends the request.
  if (shown) ok_->setFocus();
}

void DamExchangeWindow::EnableChat(bool enabled) { send_chat_->setEnabled(enabled); }

void DamExchangeWindow::ShowPeerRequest(const dxp::GameRequest& request) {
  name_->setText(Utf8(request.name));
  moves_->setText(QString::number(request.moves));
  minutes_->setText(QString::number(request.minutes));
  // The request names the colour this side plays.
  const bool white = request.follower_colour == dxp::Colour::White;
  // The two buttons exclude each other, so a checked one cannot be unchecked directly. When the
  // request names Black, this call leaves White checked, and checking Black on the next line is
  // what clears it.
  white_->setChecked(white);
  black_->setChecked(!white);
  // The colour not asked for is disabled, so the user cannot pick it against the peer's request.
  white_->setEnabled(white);
  black_->setEnabled(!white);
}

// --- The user's actions ------------------------------------------------------------

void DamExchangeWindow::ConnectPressed() {
  network_->Connect(host_->text().trimmed(), PortOf(port_, dxp::kDefaultPort));
}

void DamExchangeWindow::ListeningSwitched(bool on) {
  if (!on) {
    network_->StopListening();
    return;
  }
  // The port and the remote switch are read at this moment; editing the port field later has no
  // effect on a running listener until listening is started again.
  if (!network_->StartListening(PortOf(listen_port_, dxp::kDefaultPort), accept_remote_->isChecked())) {
    // The port is taken: the box shows that nothing listens.
    const QSignalBlocker blocker(listening_);
    // With signals blocked, clearing the box does not call this method again with false, which
    // would run StopListening after a failed start.
    listening_->setChecked(false);
  }
}

void DamExchangeWindow::AcceptRemoteSwitched(bool on) {
  // The setting is stored first, whether or not anything listens. The restart then calls
  // ListeningSwitched directly, because checking a box that is already checked emits no signal. No
  // StopListening comes before it, so StartListening has to replace a running listener, and a
  // failure clears the box as usual.
  session_.settings.dxp_accept_remote = on;
  // A listening side already running moves to the new address.
  if (listening_->isChecked()) ListeningSwitched(true);
}

void DamExchangeWindow::SendChat() {
  link_->SendChat(ToUtf8(chat_->text()));
  chat_->clear();
}

}  // namespace velmora::ui
