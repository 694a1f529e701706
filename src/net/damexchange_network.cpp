// The DamExchange connection on Qt Network.
#include "net/damexchange_network.h"

#include <QHostAddress>

namespace velmora::net {

DamExchangeNetwork::DamExchangeNetwork(dxp::DamExchangeLink& link, QObject* parent) : QObject(parent), link_(link) {
  connect_limit_.setSingleShot(true);
  connect_limit_.setInterval(dxp::kConnectLimitMs);
  connect(&connect_limit_, &QTimer::timeout, this, &DamExchangeNetwork::ConnectTimedOut);
  request_wait_.setSingleShot(true);
  request_wait_.setInterval(dxp::kRequestWaitMs);
  connect(&request_wait_, &QTimer::timeout, this, [this] { link_.RequestWaitEnded(); });
  connect(&server_, &QTcpServer::newConnection, this, &DamExchangeNetwork::AcceptPending);
}

// The handlers are cut before each abort, so that a signal from it cannot reach the link through a
// half-destroyed object. The sockets are children of this object and are deleted with it.
DamExchangeNetwork::~DamExchangeNetwork() {
  server_.close();
  if (socket_) {
    socket_->disconnect(this);
    socket_->abort();
  }
  if (dialling_) {
    dialling_->disconnect(this);
    dialling_->abort();
  }
}

void DamExchangeNetwork::Connect(const QString& host, int port) {
  // If the link refuses, a dial already under way is left alone.
  if (!link_.BeginConnect(host.toStdString(), port)) return;
  if (dialling_) dialling_->abort();
  auto* socket = new QTcpSocket(this);
  dialling_ = socket;
  connect(socket, &QTcpSocket::connected, this, [this, socket, host, port] {
    connect_limit_.stop();
    // The socket has to become the current one before the link hears of it, because Send() drops
    // bytes while socket_ is null.
    dialling_ = nullptr;
    Adopt(socket);
    link_.Connected(*this, dxp::LinkSide::Connecting, host.toStdString(), port);
  });
  connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
    if (socket != dialling_) return;
    connect_limit_.stop();
    dialling_ = nullptr;
    socket->deleteLater();
    link_.ConnectFailed();
  });
  // Started before dialling, so that a failure reported at once still finds the timer running and
  // stops it.
  connect_limit_.start();
  socket->connectToHost(host, static_cast<quint16>(port));
}

void DamExchangeNetwork::ConnectTimedOut() {
  if (!dialling_) return;
  QTcpSocket* socket = dialling_;
  dialling_ = nullptr;
  // Without this the abort could also run the error handler; the link is to hear of one failure
  // only.
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
  link_.ConnectFailed();
}

bool DamExchangeNetwork::StartListening(int port, bool accept_remote) {
  // A server that is already listening cannot listen again, so the old port is given up first,
  // even if the new one then fails.
  server_.close();
  const QHostAddress address = accept_remote ? QHostAddress(QHostAddress::Any) : QHostAddress(QHostAddress::LocalHost);
  const bool listening = server_.listen(address, static_cast<quint16>(port));
  link_.ListeningSwitched(listening, listening ? listening_port() : port);
  return listening;
}

void DamExchangeNetwork::StopListening() {
  server_.close();
  link_.ListeningSwitched(false, listening_port());
}

int DamExchangeNetwork::listening_port() const { return server_.serverPort(); }

void DamExchangeNetwork::AcceptPending() {
  if (link_.busy() || socket_) {
    // A connection still to send its request may be closed for silence:
    // the newcomers wait in the server's queue until then.
    if (link_.request_received()) RefuseWaiting();
    return;
  }
  QTcpSocket* socket = server_.nextPendingConnection();
  if (socket == nullptr) return;
  Adopt(socket);
  link_.Connected(*this, dxp::LinkSide::Listening, socket->peerAddress().toString().toStdString(), socket->peerPort());
  request_wait_.start();
  // What it sent while it waited, and a departure meanwhile.
  ReadAvailable();
  if (socket_ == socket && socket->state() != QAbstractSocket::ConnectedState) SocketGone();
}

void DamExchangeNetwork::RefuseWaiting() {
  // One game at a time: a connection that comes while one runs is closed at once.
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    socket->abort();
    socket->deleteLater();
  }
}

void DamExchangeNetwork::Adopt(QTcpSocket* socket) {
  // An accepted socket belongs to the server until here. The disconnect below removes the handlers
  // set while dialling, so that an error is not handled twice.
  socket->setParent(this);
  socket_ = socket;
  socket->disconnect(this);
  connect(socket, &QTcpSocket::readyRead, this, &DamExchangeNetwork::ReadAvailable);
  connect(socket, &QTcpSocket::disconnected, this, &DamExchangeNetwork::SocketGone);
  connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
    // An error that leaves the socket connected does not end the connection.
    if (socket == socket_ && socket->state() != QAbstractSocket::ConnectedState) SocketGone();
  });
}

void DamExchangeNetwork::ReadAvailable() {
  // The link may close the connection while it reads: hold on to the socket.
  QPointer<QTcpSocket> socket = socket_;
  while (socket && socket->bytesAvailable() > 0) {
    const QByteArray bytes = socket->read(64 * 1024);
    if (bytes.isEmpty()) break;
    link_.Received(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  }
  if (link_.request_received()) {
    request_wait_.stop();
    if (server_.hasPendingConnections()) RefuseWaiting();
  }
}

void DamExchangeNetwork::SocketGone() {
  if (!socket_) return;
  QTcpSocket* socket = socket_;
  socket_ = nullptr;
  socket->disconnect(this);
  socket->deleteLater();
  request_wait_.stop();
  link_.Closed();
  // The next waiting connection, once this one is fully gone.
  QTimer::singleShot(0, this, &DamExchangeNetwork::AcceptPending);
}

void DamExchangeNetwork::Disconnect() { link_.Disconnect(); }

void DamExchangeNetwork::Send(std::string_view bytes) {
  if (!socket_) return;
  socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void DamExchangeNetwork::Close() {
  if (!socket_) return;
  QTcpSocket* socket = socket_;
  socket_ = nullptr;
  request_wait_.stop();
  socket->disconnect(this);
  QTimer::singleShot(0, this, &DamExchangeNetwork::AcceptPending);
  // What was written still goes out before the connection ends.
  socket->disconnectFromHost();
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
}

}  // namespace velmora::net
