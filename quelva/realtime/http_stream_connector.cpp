/*
 * Turns a streaming GET of the HttpClient into the connection object that the realtime client
 * listens to. Constructing a connection sends the request; its callbacks emit the status with the
 * content type and then the raw bytes, while a coroutine awaits the end of the request and reports
 * it, with an empty text if it did not fail. Once the connection is aborted or destroyed, it emits
 * nothing more.
 */
#include "quelva/realtime/http_stream_connector.h"

#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"

#include <QPointer>

namespace quelva {

namespace {

class HttpStreamConnection final : public transmit::StreamConnection {
 public:
  HttpStreamConnection(HttpClient& client, const QUrl& url, const transmit::Headers& headers) {
    HttpRequest request;
    request.method = "GET";
    request.path = url.toString(QUrl::FullyEncoded);
    for (const auto& [name, value] : headers) request.headers.append({name.toUtf8(), value.toUtf8()});
    request.cancelToken = token_;
    // A QPointer turns null when the object is destroyed, so callbacks and the coroutine can
    // notice that the connection is gone.
    QPointer<HttpStreamConnection> self(this);
    request.onResponseStarted = [self](int status, const QList<QPair<QByteArray, QByteArray>>& replyHeaders) {
      if (!self || self->aborted_) return;
      // Stays empty without a content-type header; if there are several, the last one wins.
      QString contentType;
      for (const auto& [name, value] : replyHeaders)
        if (name.compare("content-type", Qt::CaseInsensitive) == 0) contentType = QString::fromLatin1(value);
      emit self->responseStarted(status, contentType);
    };
    request.onReceive = [self](const QByteArray& bytes) {
      if (self && !self->aborted_) emit self->dataReceived(bytes);
    };
    run(self, client.send(std::move(request)));
  }

  ~HttpStreamConnection() override { abort(); }

  void abort() override {
    if (aborted_) return;
    // First: cancelling resumes the request at once, and what it reports
    // then must not reach anybody.
    aborted_ = true;
    token_.cancel();
  }

 private:
  static QCoro::Task<void> run(QPointer<HttpStreamConnection> self, QCoro::Task<HttpResponse> request) {
    QString error;
    try {
      co_await std::move(request);
    } catch (const HttpError& failure) {
      error = failure.toString();
    }
    // Tested here after the await and again in the queued call, since an abort or destruction may
    // fall in between.
    if (!self || self->aborted_) co_return;
    // A request refused before it went out ends inside the constructor, before
    // anybody listens; the end is told on the next turn of the event loop.
    QMetaObject::invokeMethod(
        self.data(),
        [self, error] {
          if (self && !self->aborted_) emit self->finished(error);
        },
        Qt::QueuedConnection);
  }

  CancelToken token_;
  bool aborted_ = false;
};

}  // namespace

transmit::StreamConnector httpStreamConnector(HttpClient& client) {
  // The returned connector can be kept longer than the client, so each call checks the guard
  // before dereferencing it.
  QPointer<HttpClient> guarded(&client);
  return [guarded](const QUrl& url, const transmit::Headers& headers) -> std::unique_ptr<transmit::StreamConnection> {
    if (!guarded) throw std::runtime_error("the HTTP client of the event stream is gone");
    return std::make_unique<HttpStreamConnection>(*guarded, url, headers);
  };
}

}  // namespace quelva
