#pragma once
#include "quelva/core/http_error.h"
#include "quelva/core/json.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace quelva {

// Aborts every request that carries it. Copies share one state, so a token
// handed to many requests stops all of them at once; a cancelled token stays
// cancelled and fails later requests at once.
class CancelToken {
 public:
  CancelToken();

  void cancel();
  [[nodiscard]] bool isCancelled() const noexcept;

 private:
  friend class HttpClient;
  void attach(QNetworkReply* reply) const;
  void detach(QNetworkReply* reply) const;

  struct State;
  std::shared_ptr<State> state_;
};

// One file part of a multipart body.
struct MultipartFile {
  QString fieldName;
  QString fileName;
  QByteArray bytes;
  QByteArray contentType = "application/octet-stream";
};

// A multipart/form-data body; text fields first, then files, each in order.
struct MultipartForm {
  QList<QPair<QString, QString>> fields;
  std::vector<MultipartFile> files;
};

// A body sent as given, with the content type the caller names.
struct RawBody {
  QByteArray bytes;
  QByteArray contentType;
};

using HttpBody = std::variant<std::monostate, Json, MultipartForm, RawBody>;

struct HttpRequest {
  QByteArray method = "GET";
  // A path that begins with "/" is appended to the base URL; an absolute
  // http(s) address is used as it stands.
  QString path;
  // An object; its entries become the query in their order (see encodeQuery).
  Json query;
  // Per-request headers; they win over the default headers of the same name.
  QList<QPair<QByteArray, QByteArray>> headers;
  HttpBody body;
  std::optional<CancelToken> cancelToken;
  // Bytes sent so far and in total, as the upload proceeds.
  std::function<void(qint64 sent, qint64 total)> onSendProgress;
  // The client sets no time-out of its own; a caller may bound one request.
  // It counts from the last bytes exchanged, not from the start.
  std::optional<std::chrono::milliseconds> timeout;
};

// Sees every request before it is sent, every reply and every error before the
// caller does, in the order interceptors were added. It only observes: what it
// is handed goes on unchanged.
class HttpInterceptor {
 public:
  virtual ~HttpInterceptor() = default;
  virtual void onRequest(const HttpRequest& request, const QUrl& url) {}
  virtual void onResponse(const HttpResponse& response) {}
  virtual void onError(const HttpError& error) {}
};

// The platform client's one HTTP client over Qt Network: base URL, a shared map
// of default headers, query encoding, JSON and multipart bodies, cancel tokens
// and interceptors. No time-outs, retries or interceptors of its own.
class HttpClient : public QObject {
  Q_OBJECT
 public:
  explicit HttpClient(QUrl baseUrl, QObject* parent = nullptr);
  ~HttpClient() override;

  [[nodiscard]] QUrl baseUrl() const { return baseUrl_; }
  void setBaseUrl(const QUrl& baseUrl) { baseUrl_ = baseUrl; }

  // One shared map: a change applies to every request started after it.
  void setHeader(const QByteArray& name, const QByteArray& value);
  void removeHeader(const QByteArray& name);
  [[nodiscard]] std::optional<QByteArray> header(const QByteArray& name) const;
  [[nodiscard]] const QList<QPair<QByteArray, QByteArray>>& headers() const { return headers_; }

  void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
  void removeInterceptor(const std::shared_ptr<HttpInterceptor>& interceptor);

  // The full address of a request: base URL plus path, and the encoded query.
  [[nodiscard]] QUrl resolve(const QString& path, const Json& query = {}) const;

  // Sends the request; completes with the reply for a status from 200 to 299
  // and throws HttpError for anything else (error status, no connection,
  // time-out, cancellation).
  QCoro::Task<HttpResponse> send(HttpRequest request);

  QCoro::Task<HttpResponse> get(const QString& path, Json query = {},
                                std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<HttpResponse> post(const QString& path, HttpBody body = {},
                                 std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<HttpResponse> put(const QString& path, HttpBody body = {},
                                std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<HttpResponse> patch(const QString& path, HttpBody body = {},
                                  std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<HttpResponse> deleteResource(const QString& path, HttpBody body = {},
                                           std::optional<CancelToken> token = std::nullopt);

 private:
  [[nodiscard]] bool isOwnOrigin(const QUrl& url) const;

  QUrl baseUrl_;
  QList<QPair<QByteArray, QByteArray>> headers_;
  std::vector<std::shared_ptr<HttpInterceptor>> interceptors_;
  QNetworkAccessManager* network_;
};

// The query text of an object of parameters, entries in their order: a text,
// number or boolean as key=value; null as the bare key; a list as one pair per
// element under the same key; an object as one pair per entry under
// key[entryKey]. Keys and values are percent-encoded.
[[nodiscard]] QByteArray encodeQuery(const Json& params);

// An id or other text put into a URL path as exactly one segment: "/", "?",
// "#" and "%" are percent-encoded so data can never reach another path. An
// empty text, "." and ".." cannot be one segment and throw ArgumentError.
[[nodiscard]] QString pathSegment(const QString& text);

}  // namespace quelva
