/*
 * Reads and changes stores over HTTP. The generic operations come from the base class; the
 * store-scoped ones build a path from the store id, await the client and turn the reply body into
 * a record, a map of days or a plain JSON object. Reading a single store passes through
 * modelFromJson(), which evens out one field first. The chart is the exception to the usual flow:
 * its body arrives undecoded, so that decoding and reading can happen together on a worker.
 */
#include "quelva/stores/store_repository.h"

#include "quelva/core/http_client.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/long_reply.h"
#include "quelva/core/quelva_log.h"
#include "quelva/core/model_repository_impl.h"
#include "quelva/core/record_codec.h"
#include "quelva/core/validation_conversion.h"

#include <QDebug>

#include <algorithm>
#include <functional>
#include <memory>

namespace quelva {

// Matches the extern declaration in the header: the base's members are compiled here, where
// model_repository_impl.h is included.
template class ModelRepository<Store, StoreCreate, StoreUpdate>;

// A store's metadata holds its storefront template.
StoreRepository::StoreRepository(HttpClient& client) : StoreRepositoryBase(QStringLiteral("stores"), client) {
  readRepliesToDepth(Json::kMaxTemplateCarrierNestingDepth);
}

StoreRepository::~StoreRepository() = default;

QString platformQueryDateTime(const DateTime& value) { return value.toText(); }

Store StoreRepository::modelFromJson(const Json& json) const {
  // Any array counts as none, not only an empty one, and null takes its place before the record is
  // read. The change is made on a copy, since the argument is const; an object under the key goes
  // through untouched.
  if (json.value(QStringLiteral("integrations")).isArray()) {
    Json normalised = json;
    normalised.set(QStringLiteral("integrations"), Json());
    return Store::fromJson(normalised);
  }
  return Store::fromJson(json);
}

QCoro::Task<ListResponse<Store>> StoreRepository::list(std::optional<QString> userId, Json params,
                                                      std::optional<CancelToken> token) {
  ListOptions options;
  options.params = Json::object();
  options.params.set(QStringLiteral("user_id"), userId ? Json(*userId) : Json());
  // Merged last, so the caller wins: a userId of "u1" with params {"user_id": "u2"} sends "u2".
  mergeParams(options.params, params);
  return StoreRepositoryBase::list(std::move(options), std::move(token));
}

// Shared by the five custom domain calls. Both parameters are taken by value, so they live in the
// coroutine's frame while the request is awaited; `what` names the reply for the object check.
QCoro::Task<Json> StoreRepository::objectReply(QCoro::Task<HttpResponse> request, QString what) {
  const HttpResponse reply = co_await std::move(request);
  co_return requireObject(reply.data(), what);
}

QCoro::Task<StoreSummary> StoreRepository::summary(QString storeId, std::optional<DateTime> from,
                                                   std::optional<DateTime> to, std::optional<CancelToken> token) {
  // Either bound may be given alone, and with neither the query stays an empty object.
  Json query = Json::object();
  if (from) query.set(QStringLiteral("from"), platformQueryDateTime(*from));
  if (to) query.set(QStringLiteral("to"), platformQueryDateTime(*to));
  auto request = client().get(storePath(storeId, QStringLiteral("/summary")), std::move(query), std::move(token));
  const HttpResponse reply = co_await std::move(request);
  co_return StoreSummary::fromJson(reply.data());
}

namespace {

// A chart reply this long or longer is read on a worker: a store's whole
// history is thousands of days, each a local day to place in time.
constexpr qsizetype kWorkerChartBytes = 16 * 1024;

// Takes the reply by mutable reference because chart() asks for it undecoded: decode() has to run
// before data() is read.
QMap<DateTime, qint64> readChartReply(HttpResponse& reply) {
  reply.decode();
  const Json orders = reply.data().value(QStringLiteral("orders"));
  qCDebug(lcQuelva).noquote() << orders.dumpString();
  // An empty object passes and gives an empty map; an array throws before any day is read.
  if (!orders.isObject())
    throw TypeError(QStringLiteral("A chart reply must hold an object under \"orders\", got %1").arg(orders.kindName()));
  QMap<DateTime, qint64> out;
  // Member by member: looking each day's key up again would read the
  // object once a day.
  for (const auto& [name, member] : orders.raw().items()) {
    const QString key = QString::fromStdString(name);
    const DateTime day = DateTime::parse(key);
    const Json count(member);
    // Counts come as JSON integers or as texts of digits.
    const QString text = count.isString() ? count.toString() : count.dumpString();
    // The number 12 is dumped as "12" and the text "12" is taken as it is, so both give 12. A
    // count of 12.5, null, an empty text or a value beyond 64 bits fails the conversion and
    // throws, which gives up the whole chart.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok) throw FormatException(QStringLiteral("A chart count is not a whole number: %1 (%2)").arg(text, key));
    // The map sorts by day whatever the order of the reply. Should two keys parse to the same
    // moment, the later one replaces the count.
    out.insert(day, value);
  }
  return out;
}

}  // namespace

QCoro::Task<QMap<DateTime, qint64>> StoreRepository::chart(QString storeId, std::optional<CancelToken> token) {
  HttpRequest get;
  get.method = "GET";
  get.path = storePath(storeId, QStringLiteral("/chart"));
  get.cancelToken = std::move(token);
  // Leaves the body undecoded, so that a long one is not parsed on the calling thread before
  // readChartReply() gets it.
  get.decodeResponse = false;
  HttpResponse reply = co_await client().send(std::move(get));
  QCoro::Task<QMap<DateTime, qint64>> reading =
      readLongReplyOnWorker<QMap<DateTime, qint64>>(std::move(reply), kWorkerChartBytes, &readChartReply);
  QMap<DateTime, qint64> days = co_await std::move(reading);
  co_return days;
}

QCoro::Task<LiteOrdersReport> StoreRepository::liteOrdersReport(QString storeId, std::optional<CancelToken> token) {
  auto request = client().get(storePath(storeId, QStringLiteral("/analytics/lor")), {}, std::move(token));
  const HttpResponse reply = co_await std::move(request);
  co_return LiteOrdersReport::fromApiResponse(reply.data());
}

QCoro::Task<Json> StoreRepository::addCustomDomain(QString name, QString storeId, std::optional<CancelToken> token) {
  Json body = Json::object();
  body.set(QStringLiteral("name"), name);
  auto request = client().post(storePath(storeId, QStringLiteral("/domain")), std::move(body), std::move(token));
  co_return co_await objectReply(std::move(request), QStringLiteral("A domain reply"));
}

QCoro::Task<Json> StoreRepository::removeCustomDomain(QString storeId, std::optional<CancelToken> token) {
  auto request = client().deleteResource(storePath(storeId, QStringLiteral("/domain")), {}, std::move(token));
  co_return co_await objectReply(std::move(request), QStringLiteral("A domain reply"));
}

QCoro::Task<Json> StoreRepository::verifyCustomDomain(QString storeId, std::optional<CancelToken> token) {
  auto request = client().post(storePath(storeId, QStringLiteral("/domain/verify")), {}, std::move(token));
  co_return co_await objectReply(std::move(request), QStringLiteral("A domain reply"));
}

QCoro::Task<Json> StoreRepository::checkDnsRecords(QString method, QString storeId, std::optional<CancelToken> token) {
  Json body = Json::object();
  body.set(QStringLiteral("method"), method);
  auto request =
      client().post(storePath(storeId, QStringLiteral("/domain/check-dns")), std::move(body), std::move(token));
  co_return co_await objectReply(std::move(request), QStringLiteral("A domain reply"));
}

QCoro::Task<Json> StoreRepository::getCustomDomainStatus(QString storeId, std::optional<CancelToken> token) {
  auto request = client().get(storePath(storeId, QStringLiteral("/domain/status")), {}, std::move(token));
  co_return co_await objectReply(std::move(request), QStringLiteral("A domain reply"));
}

QCoro::Task<StoreMember> StoreRepository::editMember(QString userId, std::optional<QString> name,
                                                     StoreMemberRole role, JsonObject metadata,
                                                     std::optional<QStringList> scopes, QString storeId,
                                                     std::optional<CancelToken> token) {
  // What is left out differs by field: no name means no "name" key, while the role is sent every
  // time. Empty metadata is omitted, so this call cannot send an empty object for it. Scopes are
  // optional around a list, which keeps "not given" (no key) apart from "given but empty".
  Json body = Json::object();
  if (name) body.set(QStringLiteral("name"), *name);
  body.set(QStringLiteral("role"), enumText(role));
  if (metadata.size() > 0) body.set(QStringLiteral("metadata"), metadata);
  if (scopes) body.set(QStringLiteral("scopes"), record::write(*scopes));
  auto request = client().put(memberPath(storeId, userId), std::move(body), std::move(token));
  const HttpResponse reply = co_await convertingValidation(std::move(request));
  co_return StoreMember::fromJson(reply.data());
}

QCoro::Task<void> StoreRepository::removeMember(QString userId, QString storeId, std::optional<CancelToken> token) {
  auto request = client().deleteResource(memberPath(storeId, userId), {}, std::move(token));
  co_await convertingValidation(std::move(request));
}

}  // namespace quelva
