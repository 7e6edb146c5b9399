// The realtime half of the test double: event streams under
// "/__transmit/events", channel subscriptions and the test-side stream
// controls.

#include "testing/fake_platform/fake_platform.h"

#include <QTcpSocket>
#include <QTimer>

namespace fake_platform {

namespace {

// Streams use chunked transfer coding so that every write reaches the client
// as its own piece and closing a stream is a clean end of the body.
void writeChunk(QTcpSocket* socket, const QByteArray& bytes) {
  // An empty write must not go out: a chunk of size 0 marks the end of the body, so the client
  // would take the stream as finished. A socket already destroyed arrives here as null from its
  // QPointer.
  if (!socket || bytes.isEmpty()) return;
  // The chunk size is in hexadecimal and counts only the data: the 8 bytes of ": ping\n\n" go out
  // as "8\r\n", the data, "\r\n", and 26 bytes would start with "1a".
  socket->write(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
  socket->flush();
}

}  // namespace

void FakePlatform::openStream(QTcpSocket* socket, const QString& uid) {
  if (uid.isEmpty()) {
    sendReply(socket, Reply::error(400, QStringLiteral("The uid query parameter is required")), true);
    finishRequest(socket, true);
    return;
  }
  const auto it = connections_.find(socket);
  if (it == connections_.end()) return;
  it.value()->streaming = true;
  it.value()->busy = false;
  socket->write(
      "HTTP/1.1 200 OK\r\n"
      "Content-Type: text/event-stream\r\n"
      "Cache-Control: no-cache\r\n"
      "Connection: keep-alive\r\n"
      "Transfer-Encoding: chunked\r\n"
      "\r\n");
  // Sends the headers at once, so the client sees the stream open before any event exists.
  socket->flush();
  auto stream = std::make_shared<Stream>();
  stream->socket = socket;
  stream->uid = uid;
  // Registered before streamOpened is emitted, so a directly connected slot can already push to
  // this stream.
  streams_.push_back(stream);
  emit streamOpened(uid);
}

Reply FakePlatform::handleSubscribe(const Request& request, bool subscribe) {
  const Json& body = request.json;
  // Presence and type are checked before the values are read: indexing a const object needs the
  // key to exist, and get<std::string>() throws on other types.
  if (!body.is_object() || !body.contains("uid") || !body["uid"].is_string() || !body.contains("channel") ||
      !body["channel"].is_string()) {
    return Reply::error(400, QStringLiteral("uid and channel are required"));
  }
  const QString uid = QString::fromStdString(body["uid"].get<std::string>());
  const QString channel = QString::fromStdString(body["channel"].get<std::string>());
  if (subscribe) {
    static const QString userChannelPrefix = QStringLiteral("users/");
    // Compares only the first segment after the prefix: "users/7/image_generations" gives "7",
    // which must equal the token's user id.
    const std::optional<QString> user = authenticatedUser(request);
    // "users/<id>" and the channels below it ("users/<id>/image_generations").
    if (channel.startsWith(userChannelPrefix) && user &&
        channel.mid(userChannelPrefix.size()).section(u'/', 0, 0) != *user)
      return Reply::error(403, QStringLiteral("The channel belongs to another user"));
    // Looked up only when subscribing, so a refusal leaves subscriptions already held in place.
    if (const auto refused = refusedChannels_.constFind(channel); refused != refusedChannels_.constEnd()) {
      return Reply::error(refused.value(), QStringLiteral("Subscription refused"));
    }
    // Creates the uid's list on first use; no open stream is needed. Subscribing twice keeps one
    // entry, so a repeat changes nothing.
    QStringList& channels = subscriptions_[uid];
    if (!channels.contains(channel)) channels.append(channel);
  } else {
    // Unsubscribing something unknown succeeds quietly. The uid's entry goes with its last
    // channel.
    auto it = subscriptions_.find(uid);
    if (it != subscriptions_.end()) {
      it.value().removeAll(channel);
      if (it.value().isEmpty()) subscriptions_.erase(it);
    }
  }
  return Reply::noContent();
}

void FakePlatform::writeToStreams(const QString& uid, const QByteArray& bytes, bool evenStalled) {
  for (const auto& stream : streams_) {
    if (stream->uid == uid && (evenStalled || !stream->stalled)) writeChunk(stream->socket, bytes);
  }
}

int FakePlatform::push(const QString& channel, const Json& payload) { return pushAll(channel, {payload}); }

int FakePlatform::pushAll(const QString& channel, const QList<Json>& payloads) {
  QByteArray bytes;
  for (const Json& payload : payloads) {
    Json message = Json::object();
    message["channel"] = channel.toStdString();
    message["payload"] = payload;
    // dump() escapes line breaks inside strings, so each message fits on one "data:" line, and the
    // blank line ends the event. Two payloads become two events in one buffer.
    bytes += "data: " + QByteArray::fromStdString(message.dump()) + "\n\n";
  }
  int reached = 0;
  for (const auto& stream : streams_) {
    // Subscriptions belong to the uid, so two open streams of one uid both receive the event and
    // count as 2. The stalled flag is not consulted.
    if (!stream->socket || !subscriptions_.value(stream->uid).contains(channel)) continue;
    writeChunk(stream->socket, bytes);
    ++reached;
  }
  return reached;
}

void FakePlatform::sendRaw(const QString& uid, const QList<QByteArray>& chunks, std::chrono::milliseconds gap) {
  // The targets are fixed at the call: streams opened later get none of these chunks, and sockets
  // destroyed meanwhile turn null and are skipped.
  QList<QPointer<QTcpSocket>> targets;
  for (const auto& stream : streams_) {
    if (stream->uid == uid) targets.append(stream->socket);
  }
  for (qsizetype i = 0; i < chunks.size(); ++i) {
    auto write = [targets, chunk = chunks[i]] {
      for (const auto& socket : targets) writeChunk(socket, chunk);
    };
    // The first waits for no time, only for the caller to return.
    if (i == 0)
      QTimer::singleShot(0, this, write);
    else
      later(gap * i, write);
  }
}

void FakePlatform::closeStream(const QString& uid) {
  for (const auto& stream : streams_) {
    if (stream->uid != uid || !stream->socket) continue;
    // The zero-size chunk ends the body cleanly. It must come before disconnectFromHost(), which
    // still sends pending bytes before closing.
    stream->socket->write("0\r\n\r\n");
    stream->socket->disconnectFromHost();
  }
}

void FakePlatform::stallStream(const QString& uid, bool stalled) {
  for (const auto& stream : streams_) {
    // Marks only streams open now; one opened later under the same uid starts unstalled.
    if (stream->uid == uid) stream->stalled = stalled;
  }
}

void FakePlatform::refuseSubscriptions(const QString& channel, int status) { refusedChannels_.insert(channel, status); }

void FakePlatform::acceptSubscriptions(const QString& channel) { refusedChannels_.remove(channel); }

QStringList FakePlatform::subscriptions(const QString& uid) const { return subscriptions_.value(uid); }

int FakePlatform::openStreamCount() const {
  int count = 0;
  // An entry may outlive its socket, so only those whose QPointer is still set count as open.
  for (const auto& stream : streams_) count += stream->socket ? 1 : 0;
  return count;
}

int FakePlatform::openStreamCount(const QString& uid) const {
  int count = 0;
  for (const auto& stream : streams_) count += (stream->socket && stream->uid == uid) ? 1 : 0;
  return count;
}

void FakePlatform::setKeepAliveInterval(std::chrono::milliseconds interval) {
  keepAliveInterval_ = interval;
  // Restarts a running timer so the new interval applies now; otherwise the value just waits for
  // the next start.
  if (keepAliveTimer_.isActive()) startKeepAlives();
}

void FakePlatform::sendKeepAlives() {
  for (const auto& stream : streams_) {
    // A line starting with ":" is a comment in an event stream: it shows the client activity
    // without delivering an event.
    if (!stream->stalled) writeChunk(stream->socket, ": ping\n\n");
  }
}

}  // namespace fake_platform
