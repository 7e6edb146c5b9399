#include "quelva/core/http_client.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"
#include "timing/clock.h"

#include <QHash>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>


#include <algorithm>
#include <coroutine>
#include <cstring>
#include <functional>
#include <utility>

namespace quelva {

struct CancelToken::State {
  bool cancelled = false;
  QList<QPointer<QNetworkReply>> replies;
};

CancelToken::CancelToken() : state_(std::make_shared<State>()) {}

void CancelToken::cancel() {
  state_->cancelled = true;
  // abort() finishes the reply synchronously, which detaches it from the list.
  const auto replies = state_->replies;
  for (const auto& reply : replies)
    if (reply) reply->abort();
}

bool CancelToken::isCancelled() const noexcept { return state_->cancelled; }

void CancelToken::attach(QNetworkReply* reply) const { state_->replies.append(reply); }

void CancelToken::detach(QNetworkReply* reply) const {
  state_->replies.removeIf([reply](const QPointer<QNetworkReply>& r) { return !r || r == reply; });
}

namespace {

QByteArray encodeComponent(const QString& text) { return QUrl::toPercentEncoding(text); }

QByteArray scalarText(const Json::Raw& value) {
  if (value.is_string()) return encodeComponent(QString::fromStdString(value.get<std::string>()));
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  // Numbers keep their written form: 5 stays "5", 1.5 stays "1.5".
  return Json(value).dump();
}

void appendPair(QByteArray& out, const QByteArray& key, const Json::Raw& value) {
  if (value.is_array()) {
    for (const auto& element : value) appendPair(out, key, element);
    return;
  }
  if (value.is_object()) {
    for (const auto& [entryKey, entry] : value.items())
      appendPair(out, key + "%5B" + encodeComponent(QString::fromStdString(entryKey)) + "%5D", entry);
    return;
  }
  if (!out.isEmpty()) out += '&';
  out += key;
  if (!value.is_null()) out += '=' + scalarText(value);
}

bool sameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool hasHeader(const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& name) {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return sameName(h.first, name); });
}

int effectivePort(const QUrl& url) {
  return url.port(url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80);
}

HttpError::Kind kindOf(QNetworkReply::NetworkError error, bool cancelled, bool hasTimeout) {
  switch (error) {
    case QNetworkReply::OperationCanceledError:
      if (cancelled) return HttpError::Kind::cancel;
      // Qt reports its transfer time-out as an abort.
      return hasTimeout ? HttpError::Kind::timeout : HttpError::Kind::cancel;
    case QNetworkReply::TimeoutError:
      return HttpError::Kind::timeout;
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
      return HttpError::Kind::connectionError;
    default:
      return HttpError::Kind::unknown;
  }
}

// Whether sending the request twice does what sending it once does.
bool isIdempotent(const QByteArray& method) {
  for (const char* safe : {"GET", "HEAD", "PUT", "DELETE", "OPTIONS", "TRACE"})
    if (method.compare(safe, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The body of a request that creates or charges something (an order, a
// parcel at a carrier, a top-up, an AI run), read by Qt once and never
// rewound. Qt's HTTP layer sends a request again by itself when its
// connection closes before the answer begins (a kept-alive connection the
// server has just dropped, or a server that took the request and died):
// the second send would create or charge a second time. Without the rewind
// it needs, Qt fails the request instead (ContentReSendError), and the
// caller learns that the request went out and no answer came. An empty
// body refuses the rewind too: it would send its request again all the
// same.
class OneShotBody final : public QIODevice {
 public:
  OneShotBody(QByteArray bytes, QObject* parent) : QIODevice(parent), bytes_(std::move(bytes)) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  [[nodiscard]] bool isSequential() const override { return false; }
  [[nodiscard]] qint64 size() const override { return bytes_.size(); }
  bool reset() override { return false; }
  bool seek(qint64 position) override { return position == pos() && QIODevice::seek(position); }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    const qint64 length = std::min(maxSize, bytes_.size() - pos());
    if (length <= 0) return 0;
    std::memcpy(data, bytes_.constData() + pos(), static_cast<size_t>(length));
    return length;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray bytes_;
};

// Sends `bytes` through a body that cannot be rewound. A plain function: the
// body's type has no linkage outside this file, and a coroutine's frame
// must not hold it.
QNetworkReply* sendOnce(QNetworkAccessManager& network, const QNetworkRequest& request, const QByteArray& method,
                        QByteArray bytes) {
  auto* body = new OneShotBody(std::move(bytes), nullptr);
  QNetworkReply* reply = network.sendCustomRequest(request, method, body);
  body->setParent(reply);
  return reply;
}

// A form as multipart/form-data between `boundary` lines: text fields
// first, then files, each in order (files first when the form asks).
QByteArray multipartBytes(const MultipartForm& form, const QByteArray& boundary) {
  QByteArray out;
  const auto appendPart = [&](const QString& disposition, const QByteArray& type, const QByteArray& body) {
    out += "--" + boundary + "\r\nContent-Disposition: " + disposition.toUtf8() + "\r\n";
    if (!type.isEmpty()) out += "Content-Type: " + type + "\r\n";
    out += "\r\n" + body + "\r\n";
  };
  const auto appendFields = [&] {
    for (const auto& [name, value] : form.fields)
      appendPart(QStringLiteral("form-data; name=\"%1\"").arg(name), {}, value.toUtf8());
  };
  if (!form.filesFirst) appendFields();
  for (const MultipartFile& file : form.files)
    appendPart(QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                   .arg(file.fieldName, QString(file.fileName).replace(u'"', u'_')),
               file.contentType, file.bytes);
  if (form.filesFirst) appendFields();
  out += "--" + boundary + "--\r\n";
  return out;
}

}  // namespace

QByteArray encodeQuery(const Json& params) {
  QByteArray out;
  if (!params.isObject()) return out;
  for (const auto& [key, value] : params.raw().items())
    appendPair(out, encodeComponent(QString::fromStdString(key)), value);
  return out;
}

HttpRequest uploadRequest(QString path, MultipartForm form, std::function<void(qint64, qint64)> onProgress,
                          std::optional<CancelToken> token) {
  HttpRequest request;
  request.method = "POST";
  request.path = std::move(path);
  request.body = std::move(form);
  request.onSendProgress = std::move(onProgress);
  request.cancelToken = std::move(token);
  request.stallTimeout = kUploadStallTimeout;
  return request;
}

std::optional<QByteArray> contentTypeForFileName(const QString& fileName) {
  static const QHash<QString, QByteArray> kFilePartTypes{
      {QStringLiteral("jpg"), "image/jpeg"},
      {QStringLiteral("jpeg"), "image/jpeg"},
      {QStringLiteral("png"), "image/png"},
      {QStringLiteral("gif"), "image/gif"},
      {QStringLiteral("webp"), "image/webp"},
      {QStringLiteral("svg"), "image/svg+xml"},
      {QStringLiteral("bmp"), "image/bmp"},
      {QStringLiteral("ico"), "image/x-icon"},
      {QStringLiteral("tif"), "image/tiff"},
      {QStringLiteral("tiff"), "image/tiff"},
      {QStringLiteral("heic"), "image/heic"},
      {QStringLiteral("mp4"), "video/mp4"},
      {QStringLiteral("mov"), "video/quicktime"},
      {QStringLiteral("webm"), "video/webm"},
      {QStringLiteral("mp3"), "audio/mpeg"},
      {QStringLiteral("wav"), "audio/x-wav"},
      {QStringLiteral("m4a"), "audio/mp4"},
      {QStringLiteral("aac"), "audio/aac"},
      {QStringLiteral("ogg"), "audio/ogg"},
      {QStringLiteral("pdf"), "application/pdf"},
      {QStringLiteral("doc"), "application/msword"},
      {QStringLiteral("docx"), "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {QStringLiteral("xls"), "application/vnd.ms-excel"},
      {QStringLiteral("xlsx"), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {QStringLiteral("csv"), "text/csv"},
      {QStringLiteral("txt"), "text/plain"},
      {QStringLiteral("json"), "application/json"},
      {QStringLiteral("zip"), "application/zip"},
  };
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return std::nullopt;
  const auto found = kFilePartTypes.constFind(fileName.mid(dot + 1).toLower());
  if (found == kFilePartTypes.constEnd()) return std::nullopt;
  return *found;
}

QString pathSegment(const QString& text) {
  // "", "." and ".." stay path syntax whatever their encoding (Qt decodes
  // "%2E" and resolves dot segments before sending): the request would land
  // on another resource, so such an id is refused.
  if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String(".."))
    throw ArgumentError(QStringLiteral("\"%1\" cannot stand as an id in a path").arg(text));
  return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

HttpClient::HttpClient(QObject* parent) : HttpClient(QUrl(), parent) {}

HttpClient::HttpClient(QUrl baseUrl, QObject* parent)
    : QObject(parent), baseUrl_(std::move(baseUrl)), network_(new QNetworkAccessManager(this)) {}

// A request's wait for the end of its reply, taken on the next turn of the
// event loop (a caller's callback may end the request inside one of the
// reply's own signals). The client deletes its replies with its network
// stack, finished or not, and with them any end not yet taken: a request
// still waiting then would wait for ever and keep its frames, and its
// callers', alive. So the client's destructor ends every wait it still has,
// as a cancellation. (Outside the anonymous namespace: the client names it.)
struct ReplyWait {
  // What the queued end shares with the wait: the wait may be gone first.
  struct Link {
    std::coroutine_handle<> waiting;
  };

  ReplyWait(HttpClient& client, QNetworkReply* reply) : client(&client), reply(reply) {}
  ReplyWait(ReplyWait&&) = default;  // GCC moves the awaited value
  ReplyWait& operator=(ReplyWait&&) = delete;
  ~ReplyWait() {
    if (link) link->waiting = {};
    if (client) std::erase(client->waits_, this);
  }

  [[nodiscard]] bool await_ready() const { return reply->isFinished(); }
  void await_suspend(std::coroutine_handle<> waiting) {
    link->waiting = waiting;
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [link = link] {
          if (const auto waiting = std::exchange(link->waiting, {})) waiting.resume();
        },
        Qt::QueuedConnection);
    client->waits_.push_back(this);
  }
  // Whether the client went before the reply ended.
  [[nodiscard]] bool await_resume() const noexcept { return client == nullptr; }

  // The client is going: the request ends now.
  void endForGoneClient() {
    client = nullptr;
    if (const auto waiting = std::exchange(link->waiting, {})) waiting.resume();
  }

  HttpClient* client;
  QNetworkReply* reply;
  std::shared_ptr<Link> link = std::make_shared<Link>();
};

HttpClient::~HttpClient() {
  // What a request's caller does on its cancellation may send another: that
  // one fails at once.
  closing_ = true;
  while (!waits_.empty()) {
    ReplyWait* wait = waits_.front();
    waits_.erase(waits_.begin());
    wait->endForGoneClient();
  }
}

void HttpClient::setHeader(const QByteArray& name, const QByteArray& value) {
  for (auto& header : headers_) {
    if (sameName(header.first, name)) {
      header.second = value;
      return;
    }
  }
  headers_.append({name, value});
}

void HttpClient::removeHeader(const QByteArray& name) {
  headers_.removeIf([&](const auto& h) { return sameName(h.first, name); });
}

std::optional<QByteArray> HttpClient::header(const QByteArray& name) const {
  for (const auto& [key, value] : headers_)
    if (sameName(key, name)) return value;
  return std::nullopt;
}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor) {
  interceptors_.push_back(std::move(interceptor));
}

void HttpClient::removeInterceptor(const std::shared_ptr<HttpInterceptor>& interceptor) {
  std::erase(interceptors_, interceptor);
}

QUrl HttpClient::resolve(const QString& path, const Json& query) const {
  const bool absolute = path.startsWith(u"http://", Qt::CaseInsensitive) ||
                        path.startsWith(u"https://", Qt::CaseInsensitive);
  QString text = path;
  if (!absolute) {
    QString base = baseUrl_.toString(QUrl::FullyEncoded);
    while (base.endsWith(u'/')) base.chop(1);
    text = base + path;
  }
  QUrl url(text, QUrl::TolerantMode);
  const QByteArray encoded = encodeQuery(query);
  if (!encoded.isEmpty()) {
    const QString existing = url.query(QUrl::FullyEncoded);
    url.setQuery(existing.isEmpty() ? QString::fromLatin1(encoded)
                                    : existing + u'&' + QString::fromLatin1(encoded),
                 QUrl::StrictMode);
  }
  return url;
}

bool HttpClient::isOwnOrigin(const QUrl& url) const {
  return url.scheme().compare(baseUrl_.scheme(), Qt::CaseInsensitive) == 0 &&
         url.host().compare(baseUrl_.host(), Qt::CaseInsensitive) == 0 &&
         effectivePort(url) == effectivePort(baseUrl_);
}

// What the reply's signals share with the waiting request. Held by the
// signal handlers themselves: a caller's callback may end the request, and
// with it the coroutine frame, while a handler is still running. (Outside the
// anonymous namespace: that frame, a type with linkage, holds it too.)
struct HttpReceiveState {
  std::function<void(int, const QList<QPair<QByteArray, QByteArray>>&)> onResponseStarted;
  std::function<void(const QByteArray&)> onReceive;
  std::function<void(qint64, qint64)> onReceiveProgress;
  std::optional<qint64> maxBytes;
  bool followRedirects = true;
  bool headSeen = false;
  bool success = false;  // the head's status is from 200 to 299
  bool tooLarge = false;
  qint64 received = 0;
  // The body read so far when no onReceive streams it: taken as it
  // arrives, a long reply is never copied whole in one turn at its end.
  QByteArray body;
};

namespace {

bool isRedirectStatus(int status) { return status >= 300 && status <= 399; }

// Aborting inside one of the reply's own signals would resume the waiting
// coroutine there; the abort waits for the next turn of the event loop.
void abortReplySoon(QNetworkReply* reply) {
  QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

void takeResponseHead(HttpReceiveState& state, QNetworkReply* reply) {
  if (state.headSeen) return;
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) return;
  const int code = status.toInt();
  if (state.followRedirects && isRedirectStatus(code) && reply->hasRawHeader("Location")) return;
  state.headSeen = true;
  state.success = code >= 200 && code <= 299;
  if (state.onResponseStarted) state.onResponseStarted(code, reply->rawHeaderPairs());
}

// The room to make for a body at its first read: the length its head
// announces, never more than the reply may hold nor kMostAnnouncedBytes (a
// head may announce any length), nor less than what has arrived. A body
// sent compressed is longer than announced: it grows from there.
constexpr qint64 kMostAnnouncedBytes = qint64{512} * 1024 * 1024;

qsizetype announcedBodyBytes(const HttpReceiveState& state, QNetworkReply* reply, qint64 available) {
  bool known = false;
  qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
  if (!known || announced <= 0) return static_cast<qsizetype>(available);
  announced = std::min(announced, state.maxBytes ? *state.maxBytes : kMostAnnouncedBytes);
  return static_cast<qsizetype>(std::max(std::min(announced, kMostAnnouncedBytes), available));
}

void watchReceiving(const std::shared_ptr<HttpReceiveState>& state, QNetworkReply* reply) {
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                   [state, reply] { takeResponseHead(*state, reply); });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [state, reply](qint64 received, qint64 total) {
    if (state->tooLarge) return;
    if (state->maxBytes && received > *state->maxBytes) {
      state->tooLarge = true;
      abortReplySoon(reply);
      return;
    }
    if (state->success && state->onReceiveProgress) state->onReceiveProgress(received, total);
  });
  if (!state->onReceive) {
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [state, reply] {
      if (state->tooLarge) return;
      const qint64 available = reply->bytesAvailable();
      if (available <= 0) return;
      // Copied once, straight into the body: sized at the first read for
      // the length the head announces (a long reply grown by doubling
      // copies all it holds at each step, tens of megabytes in one turn),
      // else grown by doubling.
      QByteArray& body = state->body;
      const qsizetype had = body.size();
      if (had == 0 && body.capacity() == 0) body.reserve(announcedBodyBytes(*state, reply, available));
      if (body.capacity() < had + available) body.reserve(std::max<qsizetype>(had + available, 2 * body.capacity()));
      body.resize(had + available);
      const qint64 read = reply->read(body.data() + had, available);
      body.resize(had + std::max<qint64>(read, 0));
    });
    return;
  }
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [state, reply] {
    takeResponseHead(*state, reply);
    if (!state->success || state->tooLarge) return;
    const QByteArray bytes = reply->readAll();
    if (bytes.isEmpty()) return;
    state->received += bytes.size();
    if (state->maxBytes && state->received > *state->maxBytes) {
      state->tooLarge = true;
      abortReplySoon(reply);
      return;
    }
    // Last: the callback may end the request.
    state->onReceive(bytes);
  });
}

}  // namespace

// Ends a reply that exchanged nothing for `limit` on the process clock; any
// progress report starts the count again. Outside the unnamed namespace: the
// request's coroutine frame holds one.
struct HttpStallWatch {
  std::chrono::milliseconds limit{0};
  timing::Timer timer;
  bool fired = false;

  static void watch(const std::shared_ptr<HttpStallWatch>& self, QNetworkReply* reply) {
    const auto arm = [weak = std::weak_ptr<HttpStallWatch>(self), reply] {
      const std::shared_ptr<HttpStallWatch> held = weak.lock();
      if (!held || held->fired) return;
      held->timer = timing::clock().singleShot(held->limit, reply, [weak, reply] {
        const std::shared_ptr<HttpStallWatch> watch = weak.lock();
        if (!watch || reply->isFinished()) return;
        watch->fired = true;
        reply->abort();
      });
    };
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, arm);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, arm);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, arm);
    arm();
  }
};

namespace {

bool isHttpScheme(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == u"http" || scheme == u"https";
}

// Qt's codes below ContentAccessDenied are failures of the transfer itself
// (network, proxy, cancellation), except the two that refuse a redirect, whose
// reply keeps its 3xx status; codes from there on describe a reply's status.
bool isTransferFailure(QNetworkReply::NetworkError error) {
  return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied &&
         error != QNetworkReply::TooManyRedirectsError && error != QNetworkReply::InsecureRedirectError;
}

}  // namespace

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
  const QUrl url = resolve(request.path, request.query);
  if (closing_) throw HttpError(HttpError::Kind::cancel, request.method, url, QStringLiteral("Request cancelled"));
  for (const auto& interceptor : interceptors_) interceptor->onRequest(request, url);

  // Interceptors may remove themselves while reacting, so walk a copy.
  const std::function fail = [this](const HttpError& error) {
    const auto interceptors = interceptors_;
    for (const auto& interceptor : interceptors) interceptor->onError(error);
    throw error;
  };

  if (request.cancelToken && request.cancelToken->isCancelled())
    fail(HttpError(HttpError::Kind::cancel, request.method, url, QStringLiteral("Request cancelled")));
  // Qt Network also reads file:, qrc: and data: addresses; an address that
  // comes from data must never open a local file.
  if (!url.isValid() || !isHttpScheme(url))
    fail(HttpError(HttpError::Kind::unknown, request.method, url,
                   QStringLiteral("Only http and https addresses can be requested")));

  QNetworkRequest networkRequest(url);
  // The bearer token belongs to the API alone: a request to any other origin
  // (a carrier, a storage host) never carries it.
  const bool ownOrigin = isOwnOrigin(url);
  bool sendsAuthorization = false;
  for (const auto& [name, value] : headers_) {
    if (hasHeader(request.headers, name)) continue;
    if (sameName(name, "Authorization")) {
      if (!ownOrigin) continue;
      sendsAuthorization = true;
    }
    networkRequest.setRawHeader(name, value);
  }
  for (const auto& [name, value] : request.headers) {
    networkRequest.setRawHeader(name, value);
    if (sameName(name, "Authorization")) sendsAuthorization = true;
  }
  // A redirect to another origin must not take the credential with it.
  QNetworkRequest::RedirectPolicy redirects = sendsAuthorization ? QNetworkRequest::SameOriginRedirectPolicy
                                                                 : QNetworkRequest::NoLessSafeRedirectPolicy;
  if (!request.followRedirects) redirects = QNetworkRequest::ManualRedirectPolicy;
  networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, redirects);
  if (request.timeout) networkRequest.setTransferTimeout(static_cast<int>(request.timeout->count()));
  // A streamed body may stay open for hours; it gets a connection of its own
  // rather than a share of the multiplexed one the short requests use.
  if (request.onReceive) networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

  const bool callerSetType = hasHeader(request.headers, "Content-Type");
  QByteArray bytes;
  QByteArray contentType;
  if (const auto* form = std::get_if<MultipartForm>(&request.body)) {
    const QByteArray boundary = "quelva-form-" + QUuid::createUuid().toByteArray(QUuid::Id128);
    bytes = multipartBytes(*form, boundary);
    contentType = "multipart/form-data; boundary=" + boundary;
  } else if (const auto* json = std::get_if<Json>(&request.body)) {
    bytes = json->dump();
    contentType = "application/json";
  } else if (const auto* raw = std::get_if<RawBody>(&request.body)) {
    bytes = raw->bytes;
    contentType = raw->contentType;
  }
  if (!callerSetType && !contentType.isEmpty()) networkRequest.setRawHeader("Content-Type", contentType);
  QNetworkReply* reply = nullptr;
  if (isIdempotent(request.method)) {
    reply = network_->sendCustomRequest(networkRequest, request.method, bytes);
  } else {
    reply = sendOnce(*network_, networkRequest, request.method, std::move(bytes));
  }

  if (request.onSendProgress) {
    connect(reply, &QNetworkReply::uploadProgress, reply,
            [progress = request.onSendProgress](qint64 sent, qint64 total) {
              // Qt closes an upload with a (0, 0) report; passed on, it would
              // take a progress bar from 100% back to nothing.
              if (sent == 0 && total == 0) return;
              progress(sent, total);
            });
  }
  auto receiving = std::make_shared<HttpReceiveState>();
  receiving->onResponseStarted = std::move(request.onResponseStarted);
  receiving->onReceive = std::move(request.onReceive);
  receiving->onReceiveProgress = std::move(request.onReceiveProgress);
  receiving->maxBytes = request.maxResponseBytes;
  receiving->followRedirects = request.followRedirects;
  watchReceiving(receiving, reply);
  if (request.cancelToken) request.cancelToken->attach(reply);
  std::shared_ptr<HttpStallWatch> stall;
  if (request.stallTimeout) {
    stall = std::make_shared<HttpStallWatch>();
    stall->limit = *request.stallTimeout;
    HttpStallWatch::watch(stall, reply);
  }

  const bool clientGone = co_await ReplyWait(*this, reply);

  if (request.cancelToken) request.cancelToken->detach(reply);
  // The client deletes the reply as it goes, and nothing of it may be read.
  if (clientGone) throw HttpError(HttpError::Kind::cancel, request.method, url, QStringLiteral("Request cancelled"));
  reply->deleteLater();
  // A short reply may finish without a separate report of its head.
  if (!receiving->tooLarge && !isTransferFailure(reply->error())) takeResponseHead(*receiving, reply);

  const bool cancelled = request.cancelToken && request.cancelToken->isCancelled();
  const std::function tooLong = [&] {
    return HttpError(HttpError::Kind::unknown, request.method, url,
                     QStringLiteral("The reply is longer than %1 bytes").arg(*receiving->maxBytes));
  };
  if (receiving->tooLarge && !cancelled) fail(tooLong());
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const bool success = status >= 200 && status <= 299;
  // A reply whose status was fine but whose body broke off (lost connection,
  // cancellation, time-out) is a failed transfer, never a short success.
  if (status != 0 && !(success && isTransferFailure(reply->error()))) {
    QByteArray body = std::move(receiving->body);
    body.append(reply->readAll());
    if (success && receiving->onReceive) {
      // What arrived after the last readyRead still belongs to the stream.
      receiving->received += body.size();
      if (receiving->maxBytes && receiving->received > *receiving->maxBytes) fail(tooLong());
      if (!body.isEmpty()) receiving->onReceive(body);
      body.clear();
    }
    HttpResponse response(request.method, url, status, reply->rawHeaderPairs(), std::move(body),
                          request.maxResponseNesting, !success || request.decodeResponse);
    if (success) {
      const auto interceptors = interceptors_;
      for (const auto& interceptor : interceptors) interceptor->onResponse(response);
      co_return response;
    }
    fail(HttpError(HttpError::Kind::badResponse, request.method, url,
                   QStringLiteral("Request failed with status code %1").arg(status), std::move(response)));
  }
  const bool stalled = stall && stall->fired && !cancelled;
  const auto kind = stalled ? HttpError::Kind::timeout : kindOf(reply->error(), cancelled, request.timeout.has_value());
  QString message = kind == HttpError::Kind::cancel ? QStringLiteral("Request cancelled") : reply->errorString();
  if (stalled)
    message = QStringLiteral("Nothing was sent or received for %1 ms").arg(stall->limit.count());
  if (reply->error() == QNetworkReply::ContentReSendError)
    message = QStringLiteral("The connection closed before any answer; the request is not sent twice");
  fail(HttpError(kind, request.method, url, std::move(message)));
  co_return HttpResponse();  // not reached: fail throws
}

QCoro::Task<HttpResponse> HttpClient::get(const QString& path, Json query, std::optional<CancelToken> token) {
  HttpRequest request;
  request.method = "GET";
  request.path = path;
  request.query = std::move(query);
  request.cancelToken = std::move(token);
  return send(std::move(request));
}

namespace {
HttpRequest withBody(QByteArray method, const QString& path, HttpBody body, std::optional<CancelToken> token) {
  HttpRequest request;
  request.method = std::move(method);
  request.path = path;
  request.body = std::move(body);
  request.cancelToken = std::move(token);
  return request;
}
}  // namespace

QCoro::Task<HttpResponse> HttpClient::post(const QString& path, HttpBody body, std::optional<CancelToken> token) {
  return send(withBody("POST", path, std::move(body), std::move(token)));
}

QCoro::Task<HttpResponse> HttpClient::put(const QString& path, HttpBody body, std::optional<CancelToken> token) {
  return send(withBody("PUT", path, std::move(body), std::move(token)));
}

QCoro::Task<HttpResponse> HttpClient::patch(const QString& path, HttpBody body, std::optional<CancelToken> token) {
  return send(withBody("PATCH", path, std::move(body), std::move(token)));
}

QCoro::Task<HttpResponse> HttpClient::deleteResource(const QString& path, HttpBody body,
                                                     std::optional<CancelToken> token) {
  return send(withBody("DELETE", path, std::move(body), std::move(token)));
}

}  // namespace quelva

#include "moc_http_client.cpp"
