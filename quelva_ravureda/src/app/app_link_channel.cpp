#include "quelva_ravureda/src/app/app_link_channel.h"

#include "timing/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <coroutine>
#include <utility>

namespace ravureda {

// What a hand-over awaits: the next change of its socket (connected, bytes
// arrived, closed, an error) or its deadline on the clock, whichever comes
// first. The coroutine resumes from the event loop, never inside the socket's
// own signal, since it may end and destroy the socket. (Not in an anonymous
// namespace: the awaiting coroutine's frame, a type with linkage, holds it.)
class HandOverTurn {
 public:
  HandOverTurn(QLocalSocket& socket, timing::SteadyTime deadline) : socket_(socket), deadline_(deadline) {}
  // Moved only before it is awaited (g++ moves the awaiter it is given), when
  // it watches nothing yet.
  HandOverTurn(HandOverTurn&&) = default;
  ~HandOverTurn() { stopWatching(); }

  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> awaiting) {
    awaiting_ = awaiting;
    const auto wake = [this] { this->wake(); };
    watches_[0] = QObject::connect(&socket_, &QLocalSocket::stateChanged, wake);
    watches_[1] = QObject::connect(&socket_, &QLocalSocket::readyRead, wake);
    watches_[2] = QObject::connect(&socket_, &QLocalSocket::errorOccurred, wake);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - timing::clock().steadyNow());
    deadlineTimer_ = timing::clock().singleShot(left, nullptr, wake);
  }
  void await_resume() noexcept {}

 private:
  void stopWatching() {
    for (auto& watch : watches_) QObject::disconnect(watch);
    deadlineTimer_.cancel();
  }
  void wake() {
    const std::coroutine_handle<> awaiting = std::exchange(awaiting_, nullptr);
    if (!awaiting) return;
    stopWatching();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [awaiting] { awaiting.resume(); }, Qt::QueuedConnection);
  }

  QLocalSocket& socket_;
  timing::SteadyTime deadline_;
  std::coroutine_handle<> awaiting_;
  QMetaObject::Connection watches_[3];
  timing::Timer deadlineTimer_;
};

AppLinkChannel::AppLinkChannel(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &AppLinkChannel::accept);
}

AppLinkChannel::~AppLinkChannel() = default;

QString AppLinkChannel::defaultName() {
  // Qt makes sure the runtime folder belongs to this user alone (0700).
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return QDir(folder).filePath(QStringLiteral("quelva_ravureda.links"));
}

QCoro::Task<bool> AppLinkChannel::handOver(QString name, std::optional<QUrl> link, std::chrono::milliseconds timeout) {
  QByteArray line = link ? link->toEncoded() : QByteArray();
  line += '\n';
  if (line.size() > kMaxLineBytes) co_return false;
  const timing::SteadyTime deadline = timing::clock().steadyNow() + timeout;
  QLocalSocket socket;
  // A missing socket file, and one that a killed program left behind, fail
  // inside connectToServer; only a live program with a full backlog keeps
  // the socket connecting.
  socket.connectToServer(name);
  while (socket.state() == QLocalSocket::ConnectingState && timing::clock().steadyNow() < deadline) {
    co_await HandOverTurn(socket, deadline);
  }
  if (socket.state() != QLocalSocket::ConnectedState) co_return false;
  socket.write(line);
  QByteArray answer;
  while (true) {
    // Read before looking at the state: what came before a close is kept.
    answer += socket.read(16 - answer.size());
    if (answer.endsWith('\n') || answer.size() >= 16) break;
    if (socket.state() != QLocalSocket::ConnectedState || timing::clock().steadyNow() >= deadline) break;
    co_await HandOverTurn(socket, deadline);
  }
  socket.abort();
  co_return answer == "ok\n";
}

AppLinkChannel::Start AppLinkChannel::start(const QString& name, const std::optional<QUrl>& link) {
  if (QCoro::waitFor(handOver(name, link))) return Start::handedOver;
  return listen(name) ? Start::listening : Start::alone;
}

bool AppLinkChannel::listen(const QString& name) {
  // A program that accepts connections but did not answer the hand-over in
  // time keeps its socket; only a file nobody listens on (left by a crash)
  // is removed. A live program connects at once or, with its backlog full,
  // stays connecting; a dead one fails inside connectToServer.
  QLocalSocket probe;
  probe.connectToServer(name);
  if (probe.state() != QLocalSocket::UnconnectedState) {
    probe.abort();
    refusedName_ = name;
    return false;
  }
  refusedName_.clear();
  QLocalServer::removeServer(name);
  return server_->listen(name);
}

QString AppLinkChannel::errorString() const {
  if (!refusedName_.isEmpty()) return QStringLiteral("another program listens on %1").arg(refusedName_);
  return server_->errorString();
}

void AppLinkChannel::accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
    if (socket->bytesAvailable() > 0) readFrom(socket);
  }
}

void AppLinkChannel::readFrom(QLocalSocket* socket) {
  if (!socket->canReadLine()) {
    if (socket->bytesAvailable() > kMaxLineBytes) socket->abort();
    return;
  }
  const QByteArray line = socket->readLine(kMaxLineBytes + 1);
  if (!line.endsWith('\n')) {
    socket->abort();
    return;
  }
  socket->write("ok\n");
  socket->disconnectFromServer();
  const QByteArray text = line.chopped(1).trimmed();
  emit activationRequested();
  if (text.isEmpty()) return;
  const QUrl link = QUrl::fromEncoded(text, QUrl::StrictMode);
  if (link.isValid()) emit linkReceived(link);
}

}  // namespace ravureda

#include "moc_app_link_channel.cpp"
