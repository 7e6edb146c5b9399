#pragma once
#include "quelva/core/json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>
#include <string>

namespace quelva {

// A reply as it came: status, headers and raw body, with the body decoded from
// JSON once, within `maxNestingDepth` levels (deeper is not JSON to it). A
// reply made with `decodeNow` off keeps its body as bytes until decode() is
// called, which may be on another thread than the one that made it (a long
// list is read on a worker).
class HttpResponse {
 public:
  HttpResponse() = default;
  HttpResponse(QByteArray method, QUrl url, int statusCode, QList<QPair<QByteArray, QByteArray>> headers,
               QByteArray body, int maxNestingDepth = Json::kMaxNestingDepth, bool decodeNow = true);

  // Decodes the body, once; a reply decoded already stays as it is.
  void decode();
  // Decodes a list reply's body record by record (Json::parseList): each
  // record goes to `record` as it is read, and data() holds the rest, the
  // paging. The body is read again if it was decoded before. Throws as
  // data() does when the body is not JSON, and what `record` throws.
  void decodeList(const std::function<void(Json&&)>& record);

  [[nodiscard]] const QByteArray& method() const noexcept { return method_; }
  [[nodiscard]] const QUrl& url() const noexcept { return url_; }
  [[nodiscard]] int statusCode() const noexcept { return statusCode_; }
  [[nodiscard]] const QList<QPair<QByteArray, QByteArray>>& headers() const noexcept { return headers_; }
  // Case-insensitive; empty when absent.
  [[nodiscard]] QByteArray header(const QByteArray& name) const;
  [[nodiscard]] const QByteArray& body() const noexcept { return body_; }

  // The decoded body: null for an empty body. Throws FormatException, naming
  // the request, when the body is not one whole JSON value (a truncated or
  // non-JSON reply).
  [[nodiscard]] const Json& data() const;
  // The decoded body moved out, for a caller that keeps no reply: a list
  // of thousands of records is not copied. Throws as data() does; the
  // reply holds null afterwards.
  [[nodiscard]] Json takeData();
  [[nodiscard]] bool isJson() const noexcept { return decoded_.has_value(); }

 private:
  QByteArray method_;
  QUrl url_;
  int statusCode_ = 0;
  QList<QPair<QByteArray, QByteArray>> headers_;
  QByteArray body_;
  int maxNestingDepth_ = Json::kMaxNestingDepth;
  std::optional<Json> decoded_;
  QString decodeError_;
};

// The HTTP client's own error: a reply outside 200 to 299, or a request that
// got no reply at all (no connection, time-out, cancellation).
class HttpError : public std::exception {
 public:
  enum class Kind {
    badResponse,        // a reply came, with an error status
    connectionError,    // refused, host not found, connection lost
    timeout,            // the caller's time-out passed
    cancel,             // the request's cancel token was cancelled
    unknown,
  };

  HttpError(Kind kind, QByteArray method, QUrl url, std::optional<QString> message,
            std::optional<HttpResponse> response = std::nullopt);

  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  [[nodiscard]] const QByteArray& method() const noexcept { return method_; }
  [[nodiscard]] const QUrl& url() const noexcept { return url_; }
  [[nodiscard]] const std::optional<QString>& message() const noexcept { return message_; }
  [[nodiscard]] const std::optional<HttpResponse>& response() const noexcept { return response_; }
  // The reply's status code, or 0 when no reply came.
  [[nodiscard]] int statusCode() const noexcept { return response_ ? response_->statusCode() : 0; }
  // The reply's decoded body: its JSON, or its text as a JSON string when it is
  // not JSON; null without a reply or with an empty body.
  [[nodiscard]] Json body() const;

  // "HttpError(404 GET http://host/v1/orders/x): message".
  [[nodiscard]] QString toString() const;
  [[nodiscard]] const char* what() const noexcept override { return what_.c_str(); }

 private:
  Kind kind_;
  QByteArray method_;
  QUrl url_;
  std::optional<QString> message_;
  std::optional<HttpResponse> response_;
  std::string what_;
};

}  // namespace quelva
