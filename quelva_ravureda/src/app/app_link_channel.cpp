#include "quelva_ravureda/src/app/app_link_channel.h"

#include <QCoro/QCoroLocalSocket>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace ravureda {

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
  QLocalSocket socket;
  if (!co_await qCoro(socket).connectToServer(name, QIODevice::ReadWrite, timeout)) co_return false;
  QByteArray line = link ? link->toEncoded() : QByteArray();
  line += '\n';
  if (line.size() > kMaxLineBytes) co_return false;
  co_await qCoro(socket).write(line);
  QByteArray answer;
  while (!answer.endsWith('\n') && answer.size() < 16) {
    const QByteArray more = co_await qCoro(socket).read(16 - answer.size(), timeout);
    if (more.isEmpty()) break;
    answer += more;
  }
  socket.disconnectFromServer();
  co_return answer == "ok\n";
}

bool AppLinkChannel::listen(const QString& name) {
  // A program that accepts connections but did not answer the hand-over in
  // time keeps its socket; only a file nobody listens on (left by a crash)
  // is removed.
  QLocalSocket probe;
  probe.connectToServer(name);
  if (probe.waitForConnected(200)) {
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
