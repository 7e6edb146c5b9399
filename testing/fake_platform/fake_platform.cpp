/*
 * Runs a small HTTP/1.x server in the Qt event loop and answers from JSON collections held in
 * memory. onReadyRead gathers bytes per connection, processBuffered cuts whole requests out of
 * them, and dispatch logs each one, takes a matching override, runs the route and passes the reply
 * to sendReply. finishRequest then frees the connection for its next request, so replies on one
 * connection keep the order of the requests. start() reloads the data folder, which discards
 * collections and accounts set before it, while stop() leaves routes, overrides, tokens and the
 * log in place.
 */
#include "testing/fake_platform/fake_platform.h"

#include "testing/fake_platform/fake_platform_data_dir.h"
#include "testing/fake_platform/fake_platform_log.h"
#include "testing/fake_platform/held_replies.h"
#include "testing/fake_platform/route_registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace fake_platform {

namespace {

// Requests bigger than this are refused rather than buffered without end.
constexpr qsizetype kMaxRequestBytes = 64 * 1024 * 1024;

// Empty parts are dropped, so "/v1/orders/" and "/v1//orders" give the same two segments.
// requestSegments drops them too, which keeps patterns and requests comparable.
QStringList splitPath(const QString& path) {
  return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Matches `path` against a pattern with ":name" segments; fills `params`.
bool matchPattern(const QStringList& pattern, const QStringList& segments, QHash<QString, QString>* params) {
  // A last segment "**" takes one or more segments, joined by "/" under "**".
  const bool rest = !pattern.isEmpty() && pattern.last() == QLatin1String("**");
  if (rest) {
    if (segments.size() < pattern.size()) return false;
    QHash<QString, QString> found;
    const QStringList head = pattern.mid(0, pattern.size() - 1);
    if (!matchPattern(head, segments.mid(0, head.size()), &found)) return false;
    found.insert(QStringLiteral("**"), segments.mid(head.size()).join(QLatin1Char('/')));
    if (params) *params = std::move(found);
    return true;
  }
  if (pattern.size() != segments.size()) return false;
  // Collected apart and handed over at the end, so a failed match leaves the caller's `params`
  // untouched.
  QHash<QString, QString> found;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QString& part = pattern[i];
    if (part.startsWith(QLatin1Char(':'))) {
      // The name is stored without its colon. A "*" segment accepts any text as well but records
      // nothing.
      found.insert(part.mid(1), segments[i]);
    } else if (part != QLatin1String("*") && part != segments[i]) {
      return false;
    }
  }
  if (params) *params = std::move(found);
  return true;
}

// Splits before decoding, so that an id holding "%2F" stays one segment.
QStringList requestSegments(const Request& request) {
  QStringList segments;
  // "/a%2Fb/c" becomes "a/b" and "c"; decoding the whole path first would yield three segments.
  for (const QByteArray& part : request.rawPath.split('/')) {
    if (!part.isEmpty()) segments << QString::fromUtf8(QByteArray::fromPercentEncoding(part));
  }
  return segments;
}

// The wildcard works on the first argument alone, so the order of the arguments matters.
bool methodMatches(const QByteArray& routeMethod, const QByteArray& method) {
  return routeMethod == "*" || routeMethod == method;
}

QString decodeQueryPart(QByteArray part) {
  // Must come before percent-decoding, or a real plus sent as "%2B" would turn into a space:
  // "a+b%2Bc" reads as "a b+c".
  part.replace('+', ' ');
  return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}

// Keeps order and duplicates. "a=1&b&c=x=y" gives a = "1", b with a null string, and c = "x=y",
// since the first "=" alone divides name from value.
QueryList parseQuery(const QByteArray& raw) {
  QueryList items;
  if (raw.isEmpty()) return items;
  for (const QByteArray& pair : raw.split('&')) {
    if (pair.isEmpty()) continue;
    const qsizetype eq = pair.indexOf('=');
    if (eq < 0) {
      items.append({decodeQueryPart(pair), QString()});
    } else {
      items.append({decodeQueryPart(pair.left(eq)), decodeQueryPart(pair.mid(eq + 1))});
    }
  }
  return items;
}

// "application/json" or a "+json" type, parameters such as the charset aside.
bool isJsonContentType(const QByteArray& header) {
  QByteArray type = header;
  if (const qsizetype semicolon = type.indexOf(';'); semicolon >= 0) type.truncate(semicolon);
  type = type.trimmed().toLower();
  return type == "application/json" || (type.startsWith("application/") && type.endsWith("+json"));
}

// Decodes a chunked request body; nothing when it is not complete yet,
// `*bad` when it is malformed. `*consumed` is the length of the framing.
std::optional<QByteArray> decodeChunked(const QByteArray& data, qsizetype start, qsizetype* consumed, bool* bad) {
  // No progress is kept between calls: an incomplete body is decoded again from `start` when more
  // bytes arrive. "3\r\nabc\r\n0\r\n\r\n" yields "abc" with 13 bytes consumed.
  QByteArray body;
  qsizetype pos = start;
  while (true) {
    const qsizetype lineEnd = data.indexOf("\r\n", pos);
    if (lineEnd < 0) return std::nullopt;
    QByteArray sizeText = data.mid(pos, lineEnd - pos);
    // Chunk extensions after ";" are ignored; the size before them is hexadecimal, so "1A;x=y"
    // announces 26 bytes.
    if (const qsizetype semi = sizeText.indexOf(';'); semi >= 0) sizeText.truncate(semi);
    bool ok = false;
    const qsizetype size = sizeText.trimmed().toLongLong(&ok, 16);
    if (!ok || size < 0) {
      *bad = true;
      return std::nullopt;
    }
    pos = lineEnd + 2;
    if (size == 0) {
      // Trailer fields end at an empty line.
      const qsizetype end = data.indexOf("\r\n", pos);
      if (end < 0) return std::nullopt;
      // Anything other than an immediate empty line is a trailer. Its fields are skipped, not
      // stored, but they count as consumed so that the next request starts at the right byte.
      if (end != pos) {
        const qsizetype trailerEnd = data.indexOf("\r\n\r\n", pos);
        if (trailerEnd < 0) return std::nullopt;
        pos = trailerEnd + 4;
      } else {
        pos = end + 2;
      }
      *consumed = pos - start;
      return body;
    }
    // The 2 is the line break that closes a chunk; the chunk is taken once that has arrived too.
    if (data.size() < pos + size + 2) return std::nullopt;
    body.append(data.mid(pos, size));
    pos += size + 2;
  }
}

}  // namespace

// ---- held replies -----------------------------------------------------------

namespace {
// Per double, the replies that a delayed override holds back.
QHash<const FakePlatform*, int>& fakePlatformHeldReplies() {
  // Keyed by the double's address, so an entry has to go with its double, or a later one at the
  // same address would inherit the count. ~FakePlatform removes it.
  static QHash<const FakePlatform*, int> held;
  return held;
}
}  // namespace

// Counts replies held until a release as well as delayed ones; a double without an entry reads as
// 0.
int heldReplies(const FakePlatform& platform) { return fakePlatformHeldReplies().value(&platform); }

// ---- registry ---------------------------------------------------------------

namespace {
// A static inside the function is built on first use, so installers can register during static
// initialisation whatever order the source files are initialised in.
std::vector<RouteInstaller>& installerList() {
  static std::vector<RouteInstaller> list;
  return list;
}
}  // namespace

// Register before a FakePlatform is constructed: its constructor walks the list once, and an
// installer added later does not reach that double. The constant result lets a call initialise a
// namespace-scope variable.
bool registerRouteInstaller(RouteInstaller installer) {
  installerList().push_back(installer);
  return true;
}

const std::vector<RouteInstaller>& routeInstallers() { return installerList(); }

// ---- overrides ----------------------------------------------------------------

Override Override::reply(int status, const Json& body, int times) {
  // Setting a status is what makes dispatch send this reply in place of running the route, so
  // nothing the route would have changed is changed.
  Override o;
  o.status = status;
  o.body = QByteArray::fromStdString(body.dump());
  o.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
  o.times = times;
  return o;
}

// Sends the bytes as they are and, unlike the JSON overload, names no Content-Type.
Override Override::reply(int status, const QByteArray& body, int times) {
  Override o;
  o.status = status;
  o.body = body;
  o.times = times;
  return o;
}

Override Override::validation(const Json& errors, int times) {
  return reply(422, Json{{"errors", errors}}, times);
}

// Has no status, so the real route still answers, and it runs after the delay rather than on
// arrival. A change it makes to the data is not visible until then.
Override Override::delayed(std::chrono::milliseconds delay, int times) {
  Override o;
  o.delay = delay;
  o.times = times;
  return o;
}

// The route waits as well: it runs when releaseHeldReplies is called, against the data of that
// moment.
Override Override::hold(int times) {
  Override o;
  o.held = true;
  o.times = times;
  return o;
}

// Differs from hold() in when the route runs: here on arrival, so its changes to the data are
// visible while the client still waits for the answer.
Override Override::holdAnswered(int times) {
  Override o;
  o.held = true;
  o.answeredHeld = true;
  o.times = times;
  return o;
}

// dispatch aborts the connection without running the route, so the request leaves a trace in the
// log and none in the data.
Override Override::drop(int times) {
  Override o;
  o.dropConnection = true;
  o.times = times;
  return o;
}

// The counterpart of drop(): the route runs and its changes stay, but no reply is sent and the
// connection stays open.
Override Override::applyUnanswered(int times) {
  Override o;
  o.unanswered = true;
  o.times = times;
  return o;
}

// ---- life ---------------------------------------------------------------------

FakePlatform::FakePlatform(QObject* parent) : QObject(parent) { installBuiltInRoutes(); }

// The order matters: stop() looks its entry up with operator[], which would create it again after
// a removal.
FakePlatform::~FakePlatform() {
  stop();
  fakePlatformHeldReplies().remove(this);
}

// The clock is kept by pointer and must outlive its use here. Running keep-alives move to the new
// clock; callbacks already given to later() stay on the old one.
void FakePlatform::setClock(timing::Clock& clock) {
  clock_ = &clock;
  if (keepAliveTimer_.isActive()) startKeepAlives();
}

void FakePlatform::startKeepAlives() {
  keepAliveTimer_ = clock_->repeating(keepAliveInterval_, this, [this] { sendKeepAlives(); });
}

// Holding the timers lets stop() cancel what is pending. Spent ones are swept out at each call, so
// the list does not grow with every delayed reply.
void FakePlatform::later(std::chrono::milliseconds delay, std::function<void()> callback) {
  std::erase_if(laterTimers_, [](const timing::Timer& timer) { return !timer.isActive(); });
  laterTimers_.push_back(clock_->singleShot(delay, this, std::move(callback)));
}

bool FakePlatform::start(quint16 port, const QString& dataDir) {
  stop();
  errorString_.clear();
  // Loaded before listening, so no request meets half-filled collections. On failure the double
  // stays stopped, with the reason in errorString_.
  if (!loadData(dataDir.isEmpty() ? defaultDataDir() : dataDir)) return false;
  // A child too (it is still deleted by server_): what the double's
  // connections do is told apart from its host's by their parents.
  server_ = std::make_unique<QTcpServer>(this);
  connect(server_.get(), &QTcpServer::newConnection, this, &FakePlatform::onNewConnection);
  if (!server_->listen(QHostAddress::LocalHost, port)) {
    errorString_ = server_->errorString();
    server_.reset();
    return false;
  }
  // Needs the listening port: with port 0 the system picks one, and hostUrl() reports it once
  // listen() has succeeded.
  placeHost();
  startKeepAlives();
  return true;
}

// Sample records name files this double serves as "{host}/...": the address
// it answers at, known once it listens, takes the place of "{host}".
void FakePlatform::placeHost() {
  const std::string host = hostUrl().toStdString();
  // Takes itself as a parameter because a lambda cannot name itself to recurse. It walks objects
  // and arrays to any depth.
  const auto place = [&host](auto& self, Json& value) -> void {
    if (value.is_string()) {
      const std::string& text = value.get_ref<const std::string&>();
      // Replaces a leading "{host}", 6 characters long; the same text further inside a string is
      // left alone.
      if (text.rfind("{host}", 0) == 0) value = host + text.substr(6);
    } else if (value.is_structured()) {
      for (Json& member : value) self(self, member);
    }
  };
  for (Json& records : collections_) place(place, records);
  place(place, configs_);
}

void FakePlatform::stop() {
  keepAliveTimer_.cancel();
  laterTimers_.clear();
  // Each held answer added one to the count when it was stored, so dropping them unsent has to
  // take the same number off.
  fakePlatformHeldReplies()[this] -= static_cast<int>(heldAnswers_.size());
  heldAnswers_.clear();
  if (server_) server_->close();
  // The copy keeps the Connection objects alive and the loop valid after the member is cleared.
  const auto connections = connections_;
  connections_.clear();
  streams_.clear();
  for (auto it = connections.begin(); it != connections.end(); ++it) {
    if (QTcpSocket* socket = it.value()->socket) {
      // Cut off before abort(), which emits disconnected at once: the handler from onNewConnection
      // must not run here, so streamClosed is not emitted for streams ended by stop().
      socket->disconnect(this);
      socket->abort();
      socket->deleteLater();
    }
  }
  // Last: the server deletes the sockets it still holds, which must by then
  // be cut off from this double (a socket deleted while connected says it
  // disconnected from its destructor, when it is no longer a QTcpSocket).
  server_.reset();
}

bool FakePlatform::isListening() const { return server_ && server_->isListening(); }

// 0 while stopped, so hostUrl() and apiBaseUrl() are of use after a successful start() and may
// change with the next one.
quint16 FakePlatform::port() const { return server_ ? server_->serverPort() : 0; }

QString FakePlatform::hostUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

QString FakePlatform::apiBaseUrl() const { return hostUrl() + QStringLiteral("/v1"); }

// ---- data -----------------------------------------------------------------------

bool FakePlatform::loadData(const QString& dirPath) {
  // Cleared up front: a load that fails midway leaves the files read so far in place and the old
  // data gone.
  collections_.clear();
  accounts_.clear();
  configs_ = Json::object();
  QDir dir(dirPath);
  if (!dir.exists()) {
    errorString_ = QStringLiteral("data folder not found: %1").arg(dirPath);
    return false;
  }
  const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
  for (const QString& name : files) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
      errorString_ = QStringLiteral("cannot read %1").arg(file.fileName());
      return false;
    }
    Json content;
    try {
      content = Json::parse(file.readAll().toStdString());
    } catch (const std::exception& error) {
      errorString_ = QStringLiteral("%1: %2").arg(file.fileName(), QString::fromUtf8(error.what()));
      return false;
    }
    // The file name without ".json" decides where the content goes: "orders.json" fills the
    // collection "orders", while "configs" and "accounts" have members of their own.
    const QString word = name.chopped(5);
    if (word == QLatin1String("configs")) {
      configs_ = std::move(content);
    } else if (word == QLatin1String("accounts")) {
      for (const Json& entry : content) {
        accounts_.append({QString::fromStdString(entry.value("userId", "")),
                          QString::fromStdString(entry.value("email", "")),
                          QString::fromStdString(entry.value("password", ""))});
      }
    } else if (content.is_array()) {
      collections_.insert(word, std::move(content));
    } else {
      errorString_ = QStringLiteral("%1: a collection must be a JSON array").arg(file.fileName());
      return false;
    }
  }
  return true;
}

bool FakePlatform::hasCollection(const QString& resource) const { return collections_.contains(resource); }

// Returns a copy, so edits to it do not reach the double; records() avoids the copy and
// mutableCollection() allows edits.
Json FakePlatform::collection(const QString& resource) const {
  return collections_.value(resource, Json::array());
}

const Json& FakePlatform::records(const QString& resource) const {
  // Shared by every miss, so a reference can be returned for an unknown resource without creating
  // it.
  static const Json none = Json::array();
  const auto it = collections_.constFind(resource);
  return it == collections_.cend() ? none : it.value();
}

void FakePlatform::setCollection(const QString& resource, Json records) {
  // Keeps the rule that a collection is an array, on which the record functions rely; any other
  // value becomes an empty collection.
  if (!records.is_array()) records = Json::array();
  collections_.insert(resource, std::move(records));
}

// Creates the collection when it is missing, after which hasCollection() is true for it. The
// reference goes stale once the collection is removed or the data is loaded again.
Json& FakePlatform::mutableCollection(const QString& resource) {
  auto it = collections_.find(resource);
  if (it == collections_.end()) it = collections_.insert(resource, Json::array());
  return it.value();
}

Json FakePlatform::record(const QString& resource, const QString& id) const {
  const auto it = collections_.constFind(resource);
  if (it == collections_.constEnd()) return nullptr;
  const std::string key = id.toStdString();
  for (const Json& entry : it.value()) {
    // Ids match as strings: a record whose id is the number 7 is not found by "7". The result is a
    // copy, or JSON null when nothing matches.
    if (entry.is_object() && entry.contains("id") && entry["id"].is_string() && entry["id"] == key) return entry;
  }
  return nullptr;
}

// Inserts or replaces by id and returns the record as stored, with the id and times it was given.
// Anything but an object is refused with JSON null.
Json FakePlatform::putRecord(const QString& resource, Json value) {
  if (!value.is_object()) return nullptr;
  const QString now = nowText();
  // A missing, empty or non-string id is replaced by a fresh one, so such a value ends up as a new
  // record.
  if (!value.contains("id") || !value["id"].is_string() || value["id"].get<std::string>().empty()) {
    value["id"] = newId().toStdString();
  }
  if (!value.contains("createdAt") || value["createdAt"].is_null()) value["createdAt"] = now.toStdString();
  if (!value.contains("updatedAt") || value["updatedAt"].is_null()) value["updatedAt"] = now.toStdString();
  Json& records = mutableCollection(resource);
  for (Json& entry : records) {
    if (entry.is_object() && entry.value("id", Json()) == value["id"]) {
      // Replaces the whole record in its place in the list; fields absent from the new value are
      // lost, not merged. An update that omits createdAt therefore gets the current time.
      entry = value;
      return value;
    }
  }
  // Lists come newest first, as the platform gives them.
  records.insert(records.begin(), value);
  return value;
}

QString FakePlatform::newId() {
  // Letters first and a counter inside keep ids unique and readable in logs.
  static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // The first id starts with "fp0001" and is filled to 20 characters with 14 random ones. The
  // counter belongs to one double, so between doubles the random part makes the difference.
  QString id = QStringLiteral("fp%1").arg(++idCounter_, 4, 10, QLatin1Char('0'));
  auto* random = QRandomGenerator::global();
  while (id.size() < 20) id += QLatin1Char(alphabet[random->bounded(36)]);
  return id;
}

QString FakePlatform::nowText() {
  // Several doubles may run at once in one process (on their own threads).
  static std::atomic<qint64> lastMs{0};
  const qint64 wall = QDateTime::currentMSecsSinceEpoch();
  qint64 last = lastMs.load();
  // Gives each call a later millisecond than the one before, so records made in the same instant
  // still sort by time. With the last value at 1005 and the wall clock at 1000, the result is
  // 1006. A failed exchange reloads `last` for the next try.
  qint64 next = std::max(wall, last + 1);
  while (!lastMs.compare_exchange_weak(last, next)) next = std::max(wall, last + 1);
  return QDateTime::fromMSecsSinceEpoch(next, Qt::UTC).toString(Qt::ISODateWithMs);
}

void FakePlatform::setBareList(const QString& resource, bool bare) {
  if (bare) {
    bareLists_.insert(resource);
  } else {
    bareLists_.remove(resource);
  }
}

// ---- auth -----------------------------------------------------------------------

std::optional<Account> FakePlatform::findAccount(const QString& email, const QString& password) const {
  for (const Account& account : accounts_) {
    // Addresses compare trimmed and without case, passwords exactly.
    if (account.email.compare(email.trimmed(), Qt::CaseInsensitive) == 0 && account.password == password) {
      return account;
    }
  }
  return std::nullopt;
}

// The user id is the key: a known one has its email and password replaced, an unknown one is
// added.
void FakePlatform::setAccount(const Account& account) {
  for (Account& existing : accounts_) {
    if (existing.userId == account.userId) {
      existing = account;
      return;
    }
  }
  accounts_.append(account);
}

QString FakePlatform::issueToken(const QString& userId) {
  QByteArray bytes(24, Qt::Uninitialized);
  // fillRange writes 32-bit words, so the byte count has to stay a multiple of 4: 24 bytes are 6
  // words and give 48 hex digits after the prefix.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
  const QString token = QStringLiteral("fpt_") + QString::fromLatin1(bytes.toHex());
  tokens_.insert(token, userId);
  return token;
}

void FakePlatform::revokeToken(const QString& token) { tokens_.remove(token); }

// Nothing for a missing header, another scheme, or a token that was revoked or never issued;
// routeRequest turns that into 401 on protected routes.
std::optional<QString> FakePlatform::authenticatedUser(const Request& request) const {
  const QByteArray value = request.header("Authorization").trimmed();
  static const QByteArray prefix = "Bearer ";
  if (!value.startsWith(prefix)) return std::nullopt;
  const QString token = QString::fromLatin1(value.mid(prefix.size()).trimmed());
  const auto it = tokens_.constFind(token);
  if (it == tokens_.constEnd()) return std::nullopt;
  return it.value();
}

// ---- routes and overrides ---------------------------------------------------------

void FakePlatform::addRoute(const QByteArray& method, const QString& pattern, Handler handler, Access access) {
  // Added at the end, and routeRequest searches from the end, so a later route takes precedence
  // over an earlier one that matches the same request.
  routes_.push_back(Route{method.toUpper(), pattern, splitPath(pattern), std::move(handler), access});
}

void FakePlatform::overrideRoute(const QByteArray& method, const QString& pattern, Override value) {
  // Leaves one override per method and pattern text, with the new one in front of all others.
  // Patterns compare as written: "/v1/a/:id" and "/v1/a/:key" are two overrides, though they match
  // the same paths.
  clearOverride(method, pattern);
  overrides_.push_back(OverrideEntry{method.toUpper(), pattern, splitPath(pattern), std::move(value)});
}

void FakePlatform::clearOverride(const QByteArray& method, const QString& pattern) {
  const QByteArray upper = method.toUpper();
  std::erase_if(overrides_, [&](const OverrideEntry& e) { return e.method == upper && e.pattern == pattern; });
}

void FakePlatform::clearOverrides() { overrides_.clear(); }

std::optional<Override> FakePlatform::takeOverride(const Request& request) {
  const QStringList segments = requestSegments(request);
  // Newest first, and one request uses up one override at most.
  for (auto it = overrides_.rbegin(); it != overrides_.rend(); ++it) {
    if (!methodMatches(it->method, request.method) || !matchPattern(it->segments, segments, nullptr)) continue;
    Override value = it->value;
    // The value was copied above because the entry may go here. With times = 2 the first request
    // leaves 1 and the second erases it; zero or less is not counted and lasts until cleared.
    // next(it).base() is the forward iterator to the same entry.
    if (it->value.times > 0 && --it->value.times == 0) overrides_.erase(std::next(it).base());
    return value;
  }
  return std::nullopt;
}

// Runs the newest route that fits both path and method. Nothing is returned when no pattern fits
// the path, and dispatch turns that into not found.
std::optional<Reply> FakePlatform::routeRequest(Request& request) {
  const QStringList segments = requestSegments(request);
  bool pathKnown = false;
  for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
    QHash<QString, QString> params;
    if (!matchPattern(it->segments, segments, &params)) continue;
    // Remembered so that a known path with a wrong method ends as 405; the search goes on, since
    // an older route may take the method.
    pathKnown = true;
    if (!methodMatches(it->method, request.method)) continue;
    request.pathParams = std::move(params);
    // Checked before the handler runs, so a refused request changes no data.
    if (it->access == Access::Protected && authRequired_ && !authenticatedUser(request)) {
      return Reply::error(401, QStringLiteral("Unauthorized access"));
    }
    // An exception, such as a JSON type error in a handler, becomes a 500 for this request and
    // does not escape into the event loop.
    try {
      return it->handler(request);
    } catch (const std::exception& error) {
      return Reply::error(500, QString::fromUtf8(error.what()));
    }
  }
  if (pathKnown) return Reply::error(405, QStringLiteral("Method not allowed"));
  return std::nullopt;
}

void FakePlatform::installBuiltInRoutes() {
  // Resource routes go in first and registered installers last; with the search running newest
  // first, an installer can replace any route added before it.
  installResourceRoutes(*this);
  addRoute("GET", QStringLiteral("/v1/configs"), [this](const Request&) { return Reply::json(configs_); },
           Access::Public);
  // Channels are the session's: subscribing needs it, and a user's channel
  // is its user's alone (handleSubscribe).
  addRoute("POST", QStringLiteral("/__transmit/subscribe"),
           [this](const Request& request) { return handleSubscribe(request, true); });
  addRoute("POST", QStringLiteral("/__transmit/unsubscribe"),
           [this](const Request& request) { return handleSubscribe(request, false); });
  // The requests logged from the query's "from" on (its index in the log),
  // for a program that runs the double in a process of its own and sends
  // what a client sent again (a benchmark's floor: the same requests
  // without the screen): each its method, target, headers and body (in
  // base64); "next" is the log's length.
  addRoute("GET", QStringLiteral("/__requests"), [this](const Request& request) {
    // A missing, malformed or negative "from" counts as 0, and one past the end yields an empty
    // list. This request is logged before its handler runs, so with three earlier ones, from=2
    // returns the third and this one, and "next" is 4.
    const qsizetype from = std::max<qsizetype>(0, request.queryValue(QStringLiteral("from")).value_or(QString()).toLongLong());
    Json logged = Json::array();
    for (qsizetype i = from; i < log_.size(); ++i) {
      const Request& sent = log_.at(i);
      Json headers = Json::array();
      for (const auto& [name, value] : sent.headers) headers.push_back(Json::array({name.toStdString(), value.toStdString()}));
      const QByteArray target = sent.rawPath + (sent.rawQuery.isEmpty() ? QByteArray() : "?" + sent.rawQuery);
      logged.push_back(Json{{"method", sent.method.toStdString()},
                            {"target", target.toStdString()},
                            {"headers", std::move(headers)},
                            {"body", sent.body.toBase64().toStdString()}});
    }
    return Reply::json(Json{{"requests", std::move(logged)}, {"next", log_.size()}});
  }, Access::Public);
  for (RouteInstaller installer : routeInstallers()) installer(*this);
}

// ---- log ------------------------------------------------------------------------

QList<Request> FakePlatform::requests(const QByteArray& method, const QString& path) const {
  QList<Request> found;
  for (const Request& request : log_) {
    if (methodMatches(method.toUpper(), request.method) && request.path == path) found.append(request);
  }
  return found;
}

// Searches backwards; unlike requests(), an empty path stands for any path.
std::optional<Request> FakePlatform::lastRequest(const QByteArray& method, const QString& path) const {
  for (auto it = log_.crbegin(); it != log_.crend(); ++it) {
    if (methodMatches(method.toUpper(), it->method) && (path.isEmpty() || it->path == path)) return *it;
  }
  return std::nullopt;
}

// ---- connections ------------------------------------------------------------------

void FakePlatform::onNewConnection() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    auto connection = std::make_shared<Connection>();
    connection->socket = socket;
    connections_.insert(socket, connection);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      // Runs when the client leaves. The connection is forgotten first, so a finishRequest that
      // comes later finds no entry and returns.
      connections_.remove(socket);
      for (auto it = streams_.begin(); it != streams_.end();) {
        if ((*it)->socket == socket || !(*it)->socket) {
          const QString uid = (*it)->uid;
          it = streams_.erase(it);
          // A client's subscriptions live as long as its stream: one that
          // connects again subscribes again, as the service wants.
          if (openStreamCount(uid) == 0) subscriptions_.remove(uid);
          emit streamClosed(uid);
        } else {
          ++it;
        }
      }
      // The socket is still emitting this signal, so its deletion has to wait for the event loop.
      socket->deleteLater();
    });
  }
}

void FakePlatform::onReadyRead(QTcpSocket* socket) {
  const auto it = connections_.find(socket);
  if (it == connections_.end()) return;
  // The shared pointer keeps the Connection alive through processing: an aborted socket takes its
  // entry out of connections_ while processBuffered is still using it.
  const std::shared_ptr<Connection> connection = it.value();
  connection->buffer.append(socket->readAll());
  if (connection->buffer.size() > kMaxRequestBytes) {
    sendReply(socket, Reply::error(413, QStringLiteral("Request too large")), false);
    return;
  }
  processBuffered(*connection);
}

// Takes whole requests off the buffer until it runs short or one has to wait for its answer. While
// `busy` is set, later pipelined requests stay in the buffer, which keeps replies in order.
void FakePlatform::processBuffered(Connection& connection) {
  while (!connection.busy && !connection.streaming && connection.socket) {
    QByteArray& buffer = connection.buffer;
    // Tolerate the stray line breaks some clients send between requests.
    while (buffer.startsWith("\r\n")) buffer.remove(0, 2);
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    // An unfinished head stays in the buffer and is parsed again from its start at the next
    // readyRead.
    if (headEnd < 0) return;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
      sendReply(connection.socket, Reply::error(400, QStringLiteral("Bad request line")), false);
      buffer.clear();
      return;
    }
    Request request;
    request.method = requestLine[0].toUpper();
    const QByteArray target = requestLine[1];
    const qsizetype question = target.indexOf('?');
    // For "/v1/a%20b?x=1" the raw path is "/v1/a%20b", the raw query "x=1" and the decoded path
    // "/v1/a b". Routing uses the raw path, the log searches use the decoded one.
    request.rawPath = question < 0 ? target : target.left(question);
    request.rawQuery = question < 0 ? QByteArray() : target.mid(question + 1);
    request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(request.rawPath));
    request.query = parseQuery(request.rawQuery);
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines[i].trimmed();
      const qsizetype colon = line.indexOf(':');
      // Lines without a colon, or with nothing before it, are skipped rather than refused.
      if (colon <= 0) continue;
      request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    const qsizetype bodyStart = headEnd + 4;
    qsizetype consumed = 0;
    // Decided before Content-Length, which is ignored for a chunked body.
    if (request.header("Transfer-Encoding").toLower().contains("chunked")) {
      bool bad = false;
      qsizetype framing = 0;
      auto body = decodeChunked(buffer, bodyStart, &framing, &bad);
      if (bad) {
        sendReply(connection.socket, Reply::error(400, QStringLiteral("Bad chunked body")), false);
        buffer.clear();
        return;
      }
      if (!body) return;
      request.body = std::move(*body);
      consumed = bodyStart + framing;
    } else {
      bool ok = true;
      const QByteArray lengthText = request.header("Content-Length");
      const qsizetype length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&ok);
      if (!ok || length < 0) {
        sendReply(connection.socket, Reply::error(400, QStringLiteral("Bad Content-Length")), false);
        buffer.clear();
        return;
      }
      // Nothing has been removed yet, so waiting is just a return: with the body starting at 104
      // and a length of 20, the request is taken once 124 bytes are there.
      if (buffer.size() < bodyStart + length) return;
      request.body = buffer.mid(bodyStart, length);
      consumed = bodyStart + length;
    }
    buffer.remove(0, consumed);
    // Only a body that says it is JSON is read as JSON, as the platform does.
    if (!request.body.isEmpty() && isJsonContentType(request.header("Content-Type"))) {
      request.json = Json::parse(request.body.constData(), request.body.constData() + request.body.size(), nullptr,
                                 /*allow_exceptions=*/false);
      // Parsing reports bad JSON as a discarded value instead of throwing. It is replaced by null
      // and jsonValid stays false, so the request still reaches its route, which can tell the two
      // apart.
      request.jsonValid = !request.json.is_discarded();
      if (!request.jsonValid) request.json = nullptr;
    }
    const bool http10 = requestLine[2] == "HTTP/1.0";
    const QByteArray connectionHeader = request.header("Connection").toLower();
    // HTTP/1.1 keeps the connection unless told "close"; HTTP/1.0 closes it unless told
    // "keep-alive".
    const bool keepAlive = http10 ? connectionHeader.contains("keep-alive") : !connectionHeader.contains("close");
    // Set before dispatch, which may answer at once and clear it in finishRequest; set afterwards,
    // it would block the connection for good.
    connection.busy = true;
    dispatch(connection, std::move(request), keepAlive);
  }
}

// Decides what becomes of one request. `answer` settles it, `answerInTime` puts an override's
// delay in front, and a hold stores the whole for releaseHeldReplies.
void FakePlatform::dispatch(Connection& connection, Request request, bool keepAlive) {
  QPointer<QTcpSocket> socket = connection.socket;
  // Logged before anything else, so requests that are dropped, held or never answered show up too.
  // The logged copy carries no path parameters, as routing comes later.
  log_.append(request);
  emit requestLogged(request);

  // Taken after the signal, so a directly connected slot can still set an override for this very
  // request.
  const std::optional<Override> override = takeOverride(request);
  // Made now and sent at the release: see Override::answeredHeld.
  std::optional<Reply> answered;
  if (override && override->answeredHeld && !override->status && !override->dropConnection)
    answered = routeRequest(request).value_or(Reply::notFound());
  // Captures by value because it may run long after dispatch has returned. The QPointer turns null
  // when the socket is deleted, and then the route is not run either.
  auto answer = [this, socket, keepAlive, override, request, answered]() mutable {
    if (!socket) return;
    if (override && override->dropConnection) {
      socket->abort();
      return;
    }
    if (override && override->status) {
      Reply reply;
      reply.status = *override->status;
      reply.headers = override->headers;
      reply.body = override->body;
      qCDebug(lcFakePlatform).noquote() << request.method << request.path << "->" << reply.status << "(override)";
      sendReply(socket, reply, keepAlive);
      finishRequest(socket, keepAlive);
      return;
    }
    // An event stream stays open, so it skips finishRequest. Overrides that drop or reply come
    // first and can make the connection attempt fail.
    if (request.method == "GET" && request.path == QLatin1String("/__transmit/events")) {
      openStream(socket, request.queryValue(QStringLiteral("uid")).value_or(QString()));
      return;
    }
    const Reply reply = answered ? *answered : routeRequest(request).value_or(Reply::notFound());
    // After the route on purpose: its changes stand. Without finishRequest the connection stays
    // busy, so further requests on it are not read.
    if (override && override->unanswered) return;
    if (reply.closeUnanswered) {
      socket->abort();
      return;
    }
    if (reply.neverAnswered) return;
    qCDebug(lcFakePlatform).noquote() << request.method << request.path << "->" << reply.status;
    sendReply(socket, reply, keepAlive);
    finishRequest(socket, keepAlive);
  };
  auto answerInTime = [this, socket, override, answer]() mutable {
    if (override && override->delay.count() > 0) {
      QPointer<FakePlatform> self(this);
      // Held while its client waits for it: once the client has closed the
      // connection (it gave up, or a test aborted it) nothing is owed.
      auto owed = std::make_shared<bool>(true);
      // Up to three events can end the wait: the timer, the disconnect and the socket's deletion.
      // `owed` lets the first one lower the count and the others do nothing. If the client leaves
      // 100 ms into a 500 ms delay, the count drops then, and the timer finds nothing to settle.
      ++fakePlatformHeldReplies()[this];
      const std::function<void()> settled = [self, owed] {
        if (self && std::exchange(*owed, false)) --fakePlatformHeldReplies()[self.data()];
      };
      if (socket) {
        QObject::connect(socket, &QTcpSocket::disconnected, this, settled);
        QObject::connect(socket, &QObject::destroyed, this, settled);
      }
      later(override->delay, [settled, answer]() mutable {
        // Settled before answering, so a handler or client that looks at heldReplies() no longer
        // finds this one counted.
        settled();
        answer();
      });
    } else {
      answer();
    }
  };
  if (override && override->held) {
    ++fakePlatformHeldReplies()[this];
    // Stores answerInTime, not answer: a delay set on the same override starts at the release.
    heldAnswers_.push_back(answerInTime);
  } else {
    answerInTime();
  }
}

void FakePlatform::releaseHeldReplies() {
  // Moved out before the loop, because an answer can lead to another request that is held. That
  // one joins the emptied list and waits for the next release instead of disturbing this loop.
  std::vector<std::function<void()>> answers = std::move(heldAnswers_);
  heldAnswers_.clear();
  for (std::function<void()>& answer : answers) {
    // Lowered one by one as each is released, in order of arrival; a reply that also has a delay
    // is counted again by answerInTime.
    --fakePlatformHeldReplies()[this];
    answer();
  }
}

void FakePlatform::sendReply(QTcpSocket* socket, const Reply& reply, bool keepAlive) {
  if (!socket) return;
  QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
  bool hasLength = false;
  for (const auto& [name, value] : reply.headers) {
    // A length supplied by the reply wins, even when it does not fit the body; held carrier
    // replies depend on this.
    if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) hasLength = true;
    head += name + ": " + value + "\r\n";
  }
  if (!hasLength) head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
  head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  head += "\r\n";
  socket->write(head);
  socket->write(reply.body);
  // disconnectFromHost() lets the written bytes go out before it closes, whereas abort() would
  // discard them.
  if (!keepAlive) socket->disconnectFromHost();
}

void FakePlatform::finishRequest(QTcpSocket* socket, bool keepAlive) {
  const auto it = connections_.find(socket);
  // The client may have gone while the reply was written, in which case its entry is already
  // removed.
  if (it == connections_.end()) return;
  const std::shared_ptr<Connection> connection = it.value();
  connection->busy = false;
  if (!keepAlive) {
    connection->buffer.clear();
    return;
  }
  // A delayed reply may have let more pipelined requests pile up.
  if (!connection->buffer.isEmpty()) {
    // Goes through the event loop because processBuffered may be the caller further up the stack.
    // If its loop takes the waiting requests first, this call finds an empty buffer and returns.
    // The captured pointer keeps the Connection alive until then.
    QTimer::singleShot(0, this, [this, connection] { processBuffered(*connection); });
  }
}

}  // namespace fake_platform

#include "moc_fake_platform.cpp"
