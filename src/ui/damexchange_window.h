// The DamExchange window (View -> "Damexchange"): plays another engine
// over TCP. The host and port to dial, Connect, the port to listen on with
// the switch that lets other machines connect (the loopback address
// otherwise), the message log, the chat and the request panel. The game
// flow is the core's DamExchangeLink; the window is its display, and the
// connection is velmora_net's.
#pragma once

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "damexchange/damexchange_link.h"
#include "net/damexchange_network.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace velmora::ui {

class DamExchangeWindow : public QWidget, private dxp::LinkDisplay {
  Q_OBJECT

 public:
  // The window lives as long as the session's game flow may use it.
  explicit DamExchangeWindow(GameSession& session, QWidget* parent = nullptr);
  ~DamExchangeWindow() override;

  // Opened from the View menu: the peer is to play Black (the program
  // White) until a mode switch says otherwise.
  void Open();
  // A mode switch of the main window: the peer takes the human's seat.
  void FollowMode(PlayingMode mode);

  dxp::DamExchangeLink& link() { return *link_; }
  net::DamExchangeNetwork& network() { return *network_; }

  // The controls, by the names the program's window knows them by.
  QLineEdit* host_field() const { return host_; }
  QLineEdit* port_field() const { return port_; }
  QLineEdit* listen_port_field() const { return listen_port_; }
  QPushButton* connect_button() const { return connect_; }
  QCheckBox* listening_box() const { return listening_; }
  QCheckBox* accept_remote_box() const { return accept_remote_; }
  QPlainTextEdit* message_log() const { return log_; }
  QLineEdit* chat_field() const { return chat_; }
  QPushButton* chat_button() const { return send_chat_; }
  QGroupBox* request_panel() const { return request_panel_; }
  QPushButton* ok_button() const { return ok_; }
  QPushButton* cancel_button() const { return cancel_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // dxp::LinkDisplay
  void AddLogEntry(std::string_view entry) override;
  void SetCaption(std::string_view caption) override;
  void ShowRequestPanel(bool shown) override;
  void EnableChat(bool enabled) override;
  void ShowPeerRequest(const dxp::GameRequest& request) override;

  QWidget* BuildConnectionRows();
  QGroupBox* BuildRequestPanel();
  void ConnectPressed();
  void ListeningSwitched(bool on);
  void AcceptRemoteSwitched(bool on);
  void SendChat();

  GameSession& session_;
  std::unique_ptr<dxp::DamExchangeLink> link_;
  std::unique_ptr<net::DamExchangeNetwork> network_;
  QTimer game_end_check_;

  QLineEdit* host_ = nullptr;
  QLineEdit* port_ = nullptr;
  QLineEdit* listen_port_ = nullptr;
  QPushButton* connect_ = nullptr;
  QCheckBox* listening_ = nullptr;
  QCheckBox* accept_remote_ = nullptr;
  QPlainTextEdit* log_ = nullptr;
  QLineEdit* chat_ = nullptr;
  QPushButton* send_chat_ = nullptr;
  QGroupBox* request_panel_ = nullptr;
  QLineEdit* moves_ = nullptr;
  QLineEdit* minutes_ = nullptr;
  QRadioButton* white_ = nullptr;
  QRadioButton* black_ = nullptr;
  QLineEdit* name_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace velmora::ui
