#include "transmit_client/event_source_io.h"

#include "timing/turn_slices.h"

#include <QCoro/QCoroSignal>

#include <stdexcept>
#include <utility>

namespace transmit {

bool isEventStreamType(const QString& contentType) {
  // The media type before any parameter ("; charset=utf-8"), in any case.
  return contentType.section(u';', 0, 0).trimmed().compare(u"text/event-stream", Qt::CaseInsensitive) == 0;
}

void EventSourceIO::LaterDeleter::operator()(StreamConnection* connection) const { connection->deleteLater(); }

EventSourceIO::EventSourceIO(QUrl url, StreamConnector connector, QObject* parent)
    : QObject(parent), url_(std::move(url)), connector_(std::move(connector)) {
  if (!connector_) throw std::invalid_argument("EventSourceIO needs a stream connector");
  connectToServer();
}

EventSourceIO::~EventSourceIO() {
  closed_ = true;
  cleanup();
}

QCoro::Task<void> EventSourceIO::ready() {
  if (readyState_ == ReadyState::Pending) co_await qCoro(this, &EventSourceIO::readySettled);
  if (readyState_ != ReadyState::Done) throw SseConnectionError(readyError_.toStdString());
}

void EventSourceIO::close() {
  if (closed_) return;
  closed_ = true;
  waiting_.clear();
  errorAfterWaiting_ = false;
  cleanup();
  // An aborted connection reports nothing more, so a waiting owner learns
  // here that this attempt is over.
  if (readyState_ == ReadyState::Pending) {
    readyState_ = ReadyState::Failed;
    readyError_ = QStringLiteral("SSE connection closed");
    emit readySettled();
  }
  emit streamClosed();
}

void EventSourceIO::connectToServer() {
  cleanup();
  // The event stream carries none of the platform client's default headers
  // or token; the service knows this client by uid.
  const Headers headers{{QStringLiteral("Accept"), QStringLiteral("text/event-stream")},
                        {QStringLiteral("Cache-Control"), QStringLiteral("no-cache, no-transform")},
                        {QStringLiteral("Connection"), QStringLiteral("keep-alive")}};
  connection_.reset(connector_(url_, headers).release());
  connect(connection_.get(), &StreamConnection::responseStarted, this, &EventSourceIO::onResponseStarted);
  connect(connection_.get(), &StreamConnection::dataReceived, this, &EventSourceIO::onData);
  connect(connection_.get(), &StreamConnection::finished, this, &EventSourceIO::onFinished);
}

void EventSourceIO::cleanup() {
  if (connection_) {
    connection_->disconnect(this);
    connection_->abort();
  }
  connection_.reset();
}

void EventSourceIO::onResponseStarted(int statusCode, const QString& contentType) {
  if (open_ || readyState_ != ReadyState::Pending) return;
  if (statusCode != 200) {
    failAttempt(QStringLiteral("SSE connection failed: %1").arg(statusCode));
    return;
  }
  // A proxy's sign-in page or an error document answered with 200 is not
  // the stream: it fails like a refused connection and is tried again later.
  if (!isEventStreamType(contentType)) {
    failAttempt(QStringLiteral("SSE connection failed: content type \"%1\"").arg(contentType));
    return;
  }
  open_ = true;
  readyState_ = ReadyState::Done;
  emit readySettled();
  if (closed_) return;
  emit opened();
}

void EventSourceIO::onData(const QByteArray& bytes) {
  if (!open_ || ended_ || closed_) return;
  std::vector<MessageEvent> events;
  try {
    decoder_.feed(bytes, events);
  } catch (const SseDecodeError&) {
    ended_ = true;
    deliver(events, true);
    return;
  }
  deliver(events);
}

void EventSourceIO::onFinished(const QString& error) {
  if (!open_) {
    if (readyState_ == ReadyState::Pending)
      failAttempt(error.isEmpty() ? QStringLiteral("SSE connection failed") : error);
    return;
  }
  if (ended_ || closed_) return;
  ended_ = true;
  std::vector<MessageEvent> events;
  decoder_.finish(events);
  // The server ending the body is a lost connection, not a normal end.
  deliver(events, true);
}

void EventSourceIO::failAttempt(const QString& reason) {
  readyState_ = ReadyState::Failed;
  readyError_ = reason;
  QPointer<EventSourceIO> self(this);
  emit readySettled();
  if (!self) return;
  if (connection_) {
    connection_->disconnect(this);
    connection_->abort();
  }
  reportError();
}

void EventSourceIO::deliver(std::vector<MessageEvent>& events, bool thenError) {
  for (MessageEvent& event : events) waiting_.push_back(std::move(event));
  errorAfterWaiting_ = errorAfterWaiting_ || thenError;
  // A listener that turns the event loop inside a message gets the next
  // chunk queued: the slice it is in goes on with it, in order.
  if (!delivering_ && !sliceQueued_) deliverSlice();
}

void EventSourceIO::deliverSlice() {
  QPointer<EventSourceIO> self(this);
  delivering_ = true;
  const timing::SliceBudget slice;
  while (!waiting_.empty()) {
    if (closed_) {
      waiting_.clear();
      break;
    }
    if (slice.spent()) {
      // The rest on a later turn, at its place in the thread's one queue of
      // slices: behind the work queued before it (the screens' drawing of
      // what this slice told them among it).
      sliceQueued_ = true;
      delivering_ = false;
      timing::queueTurnSlice([self] {
        if (!self) return true;
        self->sliceQueued_ = false;
        self->deliverSlice();
        return true;
      });
      return;
    }
    const MessageEvent event = std::move(waiting_.front());
    waiting_.pop_front();
    emit message(event);
    if (!self) return;
  }
  delivering_ = false;
  if (std::exchange(errorAfterWaiting_, false)) reportError();
}

void EventSourceIO::reportError() {
  if (!closed_) emit errorOccurred();
}

}  // namespace transmit

#include "moc_event_source_io.cpp"
