// The DamExchange connection on Qt Network: dialling out with the 500 ms
// limit, listening on a port (the loopback address unless connections from
// other machines are allowed), one connection at a time. A listening
// side's connection that sends no game request in time is closed; others
// that came meanwhile wait their turn instead of being refused, so that a
// silent peer locks nobody out. Everything runs
// on the event loop of the calling thread; the bytes go to and come from
// the game flow of the core (dxp::DamExchangeLink).
#pragma once

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "damexchange/damexchange_link.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace velmora::net {

class DamExchangeNetwork final : public QObject, private dxp::Transport {
 public:
  explicit DamExchangeNetwork(dxp::DamExchangeLink& link, QObject* parent = nullptr);
  ~DamExchangeNetwork() override;

  // Dials out; the link hears Connected() or ConnectFailed() within the
  // connect limit.
  void Connect(const QString& host, int port);
  // Starts listening: on the loopback address unless `accept_remote`. Port
  // 0 takes a free one (listening_port() names it). False when the port
  // cannot be bound.
  bool StartListening(int port, bool accept_remote);
  void StopListening();
  int listening_port() const;
  // Ends the connection after what was written has gone out.
  void Disconnect();
  bool connected() const { return socket_ != nullptr; }
  // A connection is being made and has neither succeeded nor failed yet.
  bool dialling() const { return dialling_ != nullptr; }
  // How long an accepted connection may stay without a game request
  // (dxp::kRequestWaitMs unless a test shortens it).
  void SetRequestWaitMs(int milliseconds) { request_wait_.setInterval(milliseconds); }

 private:
  // dxp::Transport
  void Send(std::string_view bytes) override;
  void Close() override;

  // Makes `socket` the link's connection.
  void Adopt(QTcpSocket* socket);
  void AcceptPending();
  // Refuses the connections waiting while a game runs on the adopted one.
  void RefuseWaiting();
  void ReadAvailable();
  void SocketGone();
  void ConnectTimedOut();

  dxp::DamExchangeLink& link_;
  QTcpServer server_;
  QPointer<QTcpSocket> socket_;      // the connection the link uses
  QPointer<QTcpSocket> dialling_;    // a connection being made
  QTimer connect_limit_;
  QTimer request_wait_;
};

}  // namespace velmora::net
