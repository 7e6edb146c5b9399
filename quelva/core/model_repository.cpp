/*
 * Carries the JSON-level half of a repository's operations: it builds paths, bodies and queries,
 * sends them through the client and hands back what the typed layer reads. Extra parameters are
 * merged in just before sending, so a caller's parameter wins over a member of the same key.
 * Create, find, list and update start from newRequest, which sets the cancel token and the
 * repository's nesting depth, while removal uses the client's own delete call. The client is held
 * by plain pointer and must outlive the repository.
 */
#include "quelva/core/model_repository.h"

#include "quelva/core/http_client.h"
#include "quelva/core/quelva_log.h"
#include "quelva/core/record.h"
#include "quelva/core/validation_conversion.h"

namespace quelva {

void mergeParams(Json& into, const Json& params) {
  // A null member of params is set as well, so it overrides an earlier value instead of being
  // skipped.
  if (params.isObject())
    for (const QString& key : params.keys()) into.set(key, params.value(key));
}

Json toUpdateJson(const Json& json, const QStringList& setToNull) {
  return record::toUpdateJson(json, setToNull);
}

RepositoryCore::RepositoryCore(QString resource, HttpClient& client)
    : resource_(std::move(resource)), client_(&client) {}

RepositoryCore::~RepositoryCore() = default;

HttpRequest RepositoryCore::newRequest(QByteArray method, QString path, std::optional<CancelToken> token) const {
  HttpRequest made;
  made.method = std::move(method);
  made.path = std::move(path);
  made.cancelToken = std::move(token);
  made.maxResponseNesting = replyNesting_;
  return made;
}

QString RepositoryCore::collectionPath() const { return u'/' + resource_; }

// With resource "orders", the id "a/b" gives "/orders/a%2Fb", so a slash in an id cannot add a
// path level.
QString RepositoryCore::recordPath(const QString& id) const { return collectionPath() + u'/' + pathSegment(id); }

QString RepositoryCore::inStorePath(const QString& storeId, const QString& id) const {
  return QStringLiteral("/stores/") + pathSegment(storeId) + recordPath(id);
}

Json RepositoryCore::requireObject(const Json& json, const QString& what) {
  if (!json.isObject())
    throw FormatException(QStringLiteral("%1 must be a JSON object, got %2").arg(what, json.kindName()));
  return json;
}

void RepositoryCore::logUnreadable(const UnreadableRecord& record) const {
  qCWarning(lcQuelva).noquote() << "Listed" << resource_ << "record not read"
                                << (record.id.isEmpty() ? QStringLiteral("(no id)") : record.id) << ":"
                                << record.reason;
}

ListOptions RepositoryCore::storeListOptions(const QString& storeId, const Json& params) {
  ListOptions options;
  options.params = Json::object();
  options.params.set(QStringLiteral("store_id"), storeId);
  // Merged last, so a "store_id" in params replaces the one just set.
  mergeParams(options.params, params);
  return options;
}

QCoro::Task<Json> RepositoryCore::createJson(Json body, Json params, std::optional<CancelToken> token) {
  mergeParams(body, params);
  HttpRequest post = newRequest("POST", collectionPath(), std::move(token));
  post.body = std::move(body);
  HttpResponse reply = co_await convertingValidation(client_->send(std::move(post)));
  Json data = reply.takeData();
  co_return std::move(data);
}

QCoro::Task<Json> RepositoryCore::findJson(QString id, std::optional<CancelToken> token) {
  HttpResponse reply = co_await client_->send(newRequest("GET", recordPath(id), std::move(token)));
  Json data = reply.takeData();
  co_return std::move(data);
}

QCoro::Task<HttpResponse> RepositoryCore::listReply(ListOptions options, std::optional<CancelToken> token) {
  Json query = Json::object();
  // An unset page or limit adds no key at all, rather than a null one.
  if (options.page) query.set(QStringLiteral("page"), *options.page);
  if (options.limit) query.set(QStringLiteral("limit"), *options.limit);
  mergeParams(query, options.params);
  HttpRequest get = newRequest("GET", collectionPath(), std::move(token));
  get.query = std::move(query);
  get.decodeResponse = false;
  HttpResponse reply = co_await client_->send(std::move(get));
  co_return std::move(reply);
}

QCoro::Task<Json> RepositoryCore::updateJson(QString id, Json body, Json params, std::optional<CancelToken> token) {
  mergeParams(body, params);
  HttpRequest put = newRequest("PUT", recordPath(id), std::move(token));
  put.body = std::move(body);
  const HttpResponse reply = co_await convertingValidation(client_->send(std::move(put)));
  // A reply that is no object throws only after the PUT was answered, so this exception does not
  // mean that the update was refused.
  Json data = requireObject(reply.data(), QStringLiteral("An update reply"));
  co_return std::move(data);
}

// The task holds `deleted` by reference across its suspension, so the broadcast must live until
// the task ends; id is the task's own copy.
QCoro::Task<void> RepositoryCore::removeRecord(QString id, const Broadcast<QString>& deleted,
                                               std::optional<CancelToken> token) {
  auto request = client_->deleteResource(recordPath(id), {}, std::move(token));
  co_await convertingValidation(std::move(request));
  // Reached only once the delete has succeeded: a failure leaves the co_await as an exception and
  // nothing is announced.
  deleted.announce(id);
}

}  // namespace quelva
