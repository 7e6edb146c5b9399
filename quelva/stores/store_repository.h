#pragma once
#include "quelva/core/http_client.h"
#include "quelva/core/resource_repository.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_invites_repository.h"
#include "quelva/reports/lite_orders_report.h"
#include "quelva/stores/store_summary.h"

#include <QMap>

#include <optional>

namespace quelva {

extern template class ModelRepository<Store, StoreCreate, StoreUpdate>;

using StoreRepositoryBase = ResourceRepositoryBase<Store, StoreCreate, StoreUpdate>;

// The stores of the platform: the five generic operations with their streams,
// and the store-scoped operations of the dashboard and the settings, which
// announce nothing.
class StoreRepository final : public StoreRepositoryBase {
 public:
  explicit StoreRepository(HttpClient& client);
  ~StoreRepository() override;

  // A store without integrations comes with "integrations": [], read as none.
  [[nodiscard]] Store modelFromJson(const Json& json) const override;

  using StoreRepositoryBase::list;
  // The stores of a user ("user_id", sent bare when null), then `params`,
  // whose entries replace one of the same key.
  QCoro::Task<ListResponse<Store>> list(std::optional<QString> userId, Json params, std::optional<CancelToken> token = std::nullopt);

  QCoro::Task<StoreSummary> summary(QString storeId, std::optional<DateTime> from = std::nullopt,
                                    std::optional<DateTime> to = std::nullopt, std::optional<CancelToken> token = std::nullopt);
  // Orders per day, earliest first.
  QCoro::Task<QMap<DateTime, qint64>> chart(QString storeId, std::optional<CancelToken> token = std::nullopt);
  // The reply body as it came, for the lite orders report's reader.
  QCoro::Task<LiteOrdersReport> liteOrdersReport(QString storeId, std::optional<CancelToken> token = std::nullopt);

  // The custom domain; each reply is the server's object as it came.
  QCoro::Task<Json> addCustomDomain(QString name, QString storeId, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<Json> removeCustomDomain(QString storeId, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<Json> verifyCustomDomain(QString storeId, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<Json> checkDnsRecords(QString method, QString storeId, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<Json> getCustomDomainStatus(QString storeId, std::optional<CancelToken> token = std::nullopt);

  // "scopes" goes out whenever a list is given: an empty one clears them.
  // A 422 reply to either is a QuelvaValidationException.
  QCoro::Task<StoreMember> editMember(QString userId, std::optional<QString> name, StoreMemberRole role,
                                      JsonObject metadata, std::optional<QStringList> scopes, QString storeId,
                                      std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<void> removeMember(QString userId, QString storeId, std::optional<CancelToken> token = std::nullopt);

  // A new one at every call.
  [[nodiscard]] StoreInvitesRepository invites() const { return StoreInvitesRepository(client(), resource()); }

 private:
  [[nodiscard]] QString storePath(const QString& storeId, const QString& rest) const {
    return recordPath(storeId) + rest;
  }
  [[nodiscard]] QString memberPath(const QString& storeId, const QString& userId) const {
    return storePath(storeId, QStringLiteral("/members/") + pathSegment(userId));
  }
  QCoro::Task<Json> objectReply(QCoro::Task<HttpResponse> request, QString what);
};

// The platform's plain text of a date-time in a query: "2026-12-01
// 10:00:00.000Z" (six digits of fraction when there are microseconds).
[[nodiscard]] QString platformQueryDateTime(const DateTime& value);

}  // namespace quelva
