#include "quelva/stores/store_repository.h"

#include "quelva/core/quelva_log.h"
#include "quelva/core/record_codec.h"

#include <QDebug>

#include <algorithm>

namespace quelva {

QString platformQueryDateTime(const DateTime& value) { return value.toText(); }

Store StoreRepository::modelFromJson(const Json& json) const {
  if (json.value(QStringLiteral("integrations")).isArray()) {
    Json normalised = json;
    normalised.set(QStringLiteral("integrations"), Json());
    return Store::fromJson(normalised);
  }
  return Store::fromJson(json);
}

QCoro::Task<ListResponse<Store>> StoreRepository::list(std::optional<QString> userId, Json params) {
  Json query = Json::object();
  query.set(QStringLiteral("user_id"), userId ? Json(*userId) : Json());
  if (params.isObject())
    for (const QString& key : params.keys()) query.set(key, params.value(key));
  ListOptions options;
  options.params = std::move(query);
  ListResponse<Store> page = co_await StoreRepositoryBase::list(std::move(options));
  co_return page;
}

QCoro::Task<Json> StoreRepository::objectReply(QCoro::Task<HttpResponse> request, QString what) {
  const HttpResponse reply = co_await std::move(request);
  co_return requireObject(reply.data(), what);
}

QCoro::Task<StoreSummary> StoreRepository::summary(QString storeId, std::optional<DateTime> from,
                                                   std::optional<DateTime> to) {
  Json query = Json::object();
  if (from) query.set(QStringLiteral("from"), platformQueryDateTime(*from));
  if (to) query.set(QStringLiteral("to"), platformQueryDateTime(*to));
  const HttpResponse reply = co_await client().get(storePath(storeId, QStringLiteral("/summary")), std::move(query));
  co_return StoreSummary::fromJson(reply.data());
}

QCoro::Task<QMap<DateTime, qint64>> StoreRepository::chart(QString storeId) {
  const HttpResponse reply = co_await client().get(storePath(storeId, QStringLiteral("/chart")));
  const Json orders = reply.data().value(QStringLiteral("orders"));
  qCDebug(lcQuelva).noquote() << orders.dumpString();
  if (!orders.isObject())
    throw TypeError(QStringLiteral("A chart reply must hold an object under \"orders\", got %1").arg(orders.kindName()));
  QMap<DateTime, qint64> out;
  for (const QString& key : orders.keys()) {
    const DateTime day = DateTime::parse(key);
    const Json count = orders.value(key);
    // Counts come as JSON integers or as texts of digits.
    const QString text = count.isString() ? count.toString() : count.dumpString();
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok) throw FormatException(QStringLiteral("A chart count is not a whole number: %1 (%2)").arg(text, key));
    out.insert(day, value);
  }
  co_return out;
}

QCoro::Task<LiteOrdersReport> StoreRepository::liteOrdersReport(QString storeId) {
  const HttpResponse reply = co_await client().get(storePath(storeId, QStringLiteral("/analytics/lor")));
  co_return LiteOrdersReport::fromApiResponse(reply.data());
}

QCoro::Task<Json> StoreRepository::addCustomDomain(QString name, QString storeId) {
  Json body = Json::object();
  body.set(QStringLiteral("name"), name);
  co_return co_await objectReply(client().post(storePath(storeId, QStringLiteral("/domain")), std::move(body)),
                                 QStringLiteral("A domain reply"));
}

QCoro::Task<Json> StoreRepository::removeCustomDomain(QString storeId) {
  co_return co_await objectReply(client().deleteResource(storePath(storeId, QStringLiteral("/domain"))),
                                 QStringLiteral("A domain reply"));
}

QCoro::Task<Json> StoreRepository::verifyCustomDomain(QString storeId) {
  co_return co_await objectReply(client().post(storePath(storeId, QStringLiteral("/domain/verify"))),
                                 QStringLiteral("A domain reply"));
}

QCoro::Task<Json> StoreRepository::checkDnsRecords(QString method, QString storeId) {
  Json body = Json::object();
  body.set(QStringLiteral("method"), method);
  co_return co_await objectReply(
      client().post(storePath(storeId, QStringLiteral("/domain/check-dns")), std::move(body)),
      QStringLiteral("A domain reply"));
}

QCoro::Task<Json> StoreRepository::getCustomDomainStatus(QString storeId) {
  co_return co_await objectReply(client().get(storePath(storeId, QStringLiteral("/domain/status"))),
                                 QStringLiteral("A domain reply"));
}

QCoro::Task<StoreMember> StoreRepository::editMember(QString userId, std::optional<QString> name,
                                                     StoreMemberRole role, JsonObject metadata,
                                                     std::optional<QStringList> scopes, QString storeId) {
  Json body = Json::object();
  if (name) body.set(QStringLiteral("name"), *name);
  body.set(QStringLiteral("role"), enumText(role));
  if (metadata.size() > 0) body.set(QStringLiteral("metadata"), metadata);
  if (scopes) body.set(QStringLiteral("scopes"), record::write(*scopes));
  std::optional<HttpResponse> reply;
  try {
    reply = co_await client().put(storePath(storeId, QStringLiteral("/members/") + pathSegment(userId)),
                                  std::move(body));
  } catch (...) {
    rethrowConvertingValidation(std::current_exception());
  }
  co_return StoreMember::fromJson(reply->data());
}

QCoro::Task<void> StoreRepository::removeMember(QString userId, QString storeId) {
  try {
    co_await client().deleteResource(storePath(storeId, QStringLiteral("/members/") + pathSegment(userId)));
  } catch (...) {
    rethrowConvertingValidation(std::current_exception());
  }
}

}  // namespace quelva
