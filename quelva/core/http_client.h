#pragma once
#include "quelva/core/cancel_token.h"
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

struct ReplyWait;

// One file part of a multipart body.
struct MultipartFile {
  QString fieldName;
  QString fileName;
  QByteArray bytes;
  QByteArray contentType = "application/octet-stream";
};

// A multipart/form-data body; text fields first, then files, each in order
// (files first when `filesFirst` is set, for servers that read the file
// before the fields that describe where it goes).
struct MultipartForm {
  QList<QPair<QString, QString>> fields;
  std::vector<MultipartFile> files;
  bool filesFirst = false;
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
  // Fails the request as a time-out once nothing has been sent or received
  // for this long, counted on the process clock (timing::clock()), so that a
  // test moves it by hand. Every upload carries it (uploadRequest); its
  // count restarts with each report of bytes sent or received and with the
  // reply's head.
  std::optional<std::chrono::milliseconds> stallTimeout;

  // The reply's status and headers, before its body: once, for the reply the
  // caller gets (a redirect that the client follows is not reported).
  std::function<void(int status, const QList<QPair<QByteArray, QByteArray>>& headers)> onResponseStarted;
  // A streamed body: with a status from 200 to 299 the body is handed over
  // piece by piece as it arrives, and the reply given back holds none of it.
  // Other statuses keep their body, for the error. A piece may be the last
  // thing the caller sees of the request: the call may cancel or finish it.
  std::function<void(const QByteArray& bytes)> onReceive;
  // Body bytes received so far and in total (-1 when the reply gives no
  // length), for a status from 200 to 299.
  std::function<void(qint64 received, qint64 total)> onReceiveProgress;
  // A body longer than this is abandoned unread and the request fails.
  std::optional<qint64> maxResponseBytes;
  // How deep the reply's JSON may nest to be read (see HttpResponse).
  int maxResponseNesting = Json::kMaxNestingDepth;
  // Off: a reply with a status from 200 to 299 comes back with its body
  // undecoded, for a caller that decodes it itself (HttpResponse::decode).
  bool decodeResponse = true;
  // Off: a redirect comes back as the reply it is (an HttpError with its
  // 3xx status) instead of being followed.
  bool followRedirects = true;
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

// The process's one HTTP stack over Qt Network, in two forms:
// - the platform client: base URL, a shared map of default headers (the
//   bearer token among them), query encoding, JSON and multipart bodies,
//   cancel tokens and interceptors;
// - a plain client for other hosts (stored images, the update service,
//   carriers): no base URL and no default headers, so it never carries the
//   platform's headers or token; its requests name absolute addresses.
// Both send http and https requests only, set no time-outs but the ones a
// request asks for (every upload does, see uploadRequest) and make no
// retries of their own: a request that is not idempotent (POST, PATCH) is
// never sent twice by the network layer either, so a connection that
// closes before the answer fails it as a connection error.
class HttpClient : public QObject {
  Q_OBJECT
 public:
  // A plain client.
  explicit HttpClient(QObject* parent = nullptr);
  // A platform client for the API at `baseUrl`.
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
  // and throws HttpError for anything else (error status, no connection, a
  // connection lost during the body, time-out, cancellation, a body over
  // maxResponseBytes, an address that is not http or https). A request still
  // waiting when its client is deleted ends there, as a cancellation.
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
  friend struct ReplyWait;
  [[nodiscard]] bool isOwnOrigin(const QUrl& url) const;

  QUrl baseUrl_;
  QList<QPair<QByteArray, QByteArray>> headers_;
  std::vector<std::shared_ptr<HttpInterceptor>> interceptors_;
  QNetworkAccessManager* network_;
  // The requests waiting for their replies' ends; the destructor ends them.
  std::vector<ReplyWait*> waits_;
  bool closing_ = false;
};

// How long an upload may go without a byte sent or received before it ends
// as a time-out: a stalled connection, or a server that took the body and
// never answers, would otherwise leave it "uploading" for good.
inline constexpr std::chrono::milliseconds kUploadStallTimeout{30'000};

// A POST of `form` to `path` that reports its send progress to `onProgress`,
// stops with `token` and ends after kUploadStallTimeout without progress:
// the request of every upload. scripts/upload-requests checks that every
// multipart body goes through it, so no upload can wait for ever.
[[nodiscard]] HttpRequest uploadRequest(QString path, MultipartForm form,
                                        std::function<void(qint64 sent, qint64 total)> onProgress,
                                        std::optional<CancelToken> token);

// The content type of a file part by the extension of its name (after the
// last ".", in any case), from the client's table of common types: ".wav"
// gives "audio/x-wav". None when the table has no entry.
[[nodiscard]] std::optional<QByteArray> contentTypeForFileName(const QString& fileName);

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
