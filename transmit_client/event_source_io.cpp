#include "transmit_client/event_source_io.h"

#include <QCoro/QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace transmit {

EventSourceIO::EventSourceIO(QUrl url, QObject* parent) : QObject(parent), url_(std::move(url)) {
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
  cleanup();
  // Aborting never reaches onFinished once the reply is disconnected, so a
  // waiting owner learns here that this attempt is over.
  if (readyState_ == ReadyState::Pending) {
    readyState_ = ReadyState::Failed;
    readyError_ = QStringLiteral("SSE connection closed");
    emit readySettled();
  }
  emit streamClosed();
}

void EventSourceIO::connectToServer() {
  cleanup();
  // A client of its own: the event stream carries none of the platform
  // client's default headers or token; the service knows this client by uid.
  network_ = std::make_unique<QNetworkAccessManager>();
  QNetworkRequest request(url_);
  request.setRawHeader("Accept", "text/event-stream");
  request.setRawHeader("Cache-Control", "no-cache, no-transform");
  request.setRawHeader("Connection", "keep-alive");
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  request.setTransferTimeout(0);
  reply_ = network_->get(request);
  connect(reply_, &QNetworkReply::metaDataChanged, this, &EventSourceIO::onMetaData);
  connect(reply_, &QNetworkReply::readyRead, this, &EventSourceIO::onReadyRead);
  connect(reply_, &QNetworkReply::finished, this, &EventSourceIO::onFinished);
}

void EventSourceIO::cleanup() {
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
  }
  reply_ = nullptr;
  network_.reset();
}

void EventSourceIO::onMetaData() {
  if (open_ || readyState_ != ReadyState::Pending || !reply_) return;
  const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) return;
  if (status.toInt() != 200) {
    failAttempt(QStringLiteral("SSE connection failed: %1").arg(status.toInt()));
    return;
  }
  open_ = true;
  readyState_ = ReadyState::Done;
  emit readySettled();
  if (closed_) return;
  emit opened();
}

void EventSourceIO::onReadyRead() {
  if (!open_) onMetaData();
  if (!open_ || !reply_ || ended_) return;
  const QByteArray bytes = reply_->readAll();
  if (closed_) return;
  std::vector<MessageEvent> events;
  try {
    decoder_.feed(bytes, events);
  } catch (const SseDecodeError&) {
    deliver(events);
    ended_ = true;
    reportError();
    return;
  }
  deliver(events);
}

void EventSourceIO::onFinished() {
  if (!reply_) return;
  if (!open_) onMetaData();
  if (!open_) {
    if (readyState_ == ReadyState::Pending) {
      const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
      failAttempt(status.isValid() ? QStringLiteral("SSE connection failed: %1").arg(status.toInt())
                                   : reply_->errorString());
    }
    return;
  }
  if (ended_) return;
  onReadyRead();
  if (ended_ || closed_) return;
  ended_ = true;
  std::vector<MessageEvent> events;
  decoder_.finish(events);
  deliver(events);
  // The server ending the body is a lost connection, not a normal end.
  reportError();
}

void EventSourceIO::failAttempt(const QString& reason) {
  readyState_ = ReadyState::Failed;
  readyError_ = reason;
  QPointer<EventSourceIO> self(this);
  emit readySettled();
  if (!self) return;
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
  }
  reportError();
}

void EventSourceIO::deliver(std::vector<MessageEvent>& events) {
  QPointer<EventSourceIO> self(this);
  for (const MessageEvent& event : events) {
    if (!self || closed_) return;
    emit message(event);
  }
}

void EventSourceIO::reportError() {
  if (!closed_) emit errorOccurred();
}

}  // namespace transmit
