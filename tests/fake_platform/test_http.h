#pragma once
// Requests of the double's own tests: through the program's HTTP client, each
// waited for on the event loop, with error statuses kept as results; and a
// raw connection for bytes a client never sends (pipelined requests).

#include "quelva/core/http_client.h"
#include "tests/support/async_helpers.h"

#include <nlohmann/json.hpp>

#include <QHostAddress>
#include <QTcpSocket>

#include <memory>
#include <optional>

namespace fake_platform_test {

using Headers = QList<QPair<QByteArray, QByteArray>>;

struct HttpResult {
  int status = 0;  // 0: no reply came
  // Why no reply came.
  std::optional<quelva::HttpError::Kind> failure;
  QByteArray body;

  [[nodiscard]] nlohmann::ordered_json json() const {
    return nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
  }
};

// A request to an absolute `url`; a body goes as JSON unless `headers` name
// another type.
inline quelva::HttpRequest httpRequest(const QByteArray& method, const QString& url, const QByteArray& body = {},
                                       const Headers& headers = {}) {
  quelva::HttpRequest request;
  request.method = method;
  request.path = url;
  request.headers = headers;
  if (!body.isEmpty()) request.body = quelva::RawBody{body, "application/json"};
  return request;
}

inline QCoro::Task<HttpResult> resultOf(quelva::HttpClient& client, quelva::HttpRequest request) {
  HttpResult result;
  try {
    const quelva::HttpResponse response = co_await client.send(std::move(request));
    result.status = response.statusCode();
    result.body = response.body();
  } catch (const quelva::HttpError& error) {
    result.status = error.statusCode();
    if (error.response()) {
      result.body = error.response()->body();
    } else {
      result.failure = error.kind();
    }
  }
  co_return result;
}

inline HttpResult send(quelva::HttpClient& client, const QByteArray& method, const QString& url,
                       const QByteArray& body = {}, const Headers& headers = {}) {
  return test_support::runTask(resultOf(client, httpRequest(method, url, body, headers)), std::chrono::seconds(5));
}

// A request left to run while the test goes on; result is set once it is done.
class PendingRequest {
 public:
  PendingRequest(quelva::HttpClient& client, quelva::HttpRequest request)
      : result_(std::make_shared<std::optional<HttpResult>>()),
        task_(await(resultOf(client, std::move(request)), result_)) {}

  [[nodiscard]] bool done() const { return result_->has_value(); }
  // Waits for the result (a failure with no reply when none came in time).
  [[nodiscard]] HttpResult wait() {
    if (!test_support::waitUntil([this] { return done(); })) return HttpResult{0, quelva::HttpError::Kind::timeout, {}};
    return **result_;
  }

 private:
  static QCoro::Task<void> await(QCoro::Task<HttpResult> request, std::shared_ptr<std::optional<HttpResult>> result) {
    *result = co_await std::move(request);
  }

  std::shared_ptr<std::optional<HttpResult>> result_;
  QCoro::Task<void> task_;
};

// One TCP connection to the double that writes exactly what it is given.
class RawConnection {
 public:
  explicit RawConnection(quint16 port) {
    socket_.connectToHost(QHostAddress::LocalHost, port);
    test_support::waitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; });
  }
  [[nodiscard]] bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
  void write(const QByteArray& bytes) { socket_.write(bytes); }
  // Everything received until `complete` holds for it (or the wait's bound passes).
  template <typename Predicate>
  QByteArray readUntil(Predicate complete) {
    test_support::waitUntil([&] {
      received_ += socket_.readAll();
      return complete(received_);
    });
    return received_;
  }

 private:
  QTcpSocket socket_;
  QByteArray received_;
};

}  // namespace fake_platform_test
