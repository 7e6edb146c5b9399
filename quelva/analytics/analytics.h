#pragma once
// A store's order figures, computed by the platform's analytics actions:
// orders per wilaya, orders over time by status, money over time.
#include "quelva/core/cancel_token.h"
#include "quelva/core/record.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quelva {

class HttpClient;

// The analytics view's filter; the period goes out as ISO 8601 text of the
// values as held, without conversion to another zone.
struct AnalyticsFilter {
  QString storeId;
  DateTime from;
  DateTime to;
  std::optional<QString> productId;
  std::optional<QString> status;
  std::optional<QString> tags;
  std::optional<QString> confirmerId;
};

struct OrdersCountByField {
  // State code, as the server names it, to its number of orders.
  QMap<QString, qint64> counts;
  QString field;
  std::optional<DateTime> from;
  std::optional<DateTime> to;
  qint64 limit = 0;
  QString storeId;
  qint64 total = 0;
  // The server cut the list at the limit.
  bool truncated = false;

  QUELVA_RECORD(OrdersCountByField, QF(counts), QF(field), QF(from), QF(to), QF(limit), QF(storeId), QF(total),
                QF(truncated))
};

struct OrdersTimelineData {
  QMap<QString, qint64> statusCounts;
  qint64 totalOrders = 0;

  // The whole reply is checked ("timeline", "from", "to", "storeId",
  // "groupBy", "step" included) though only the two figures are kept.
  [[nodiscard]] static OrdersTimelineData fromJson(const Json& json);
  bool operator==(const OrdersTimelineData&) const = default;
};

struct FinancialTotals {
  double revenues = 0;
  double costs = 0;
  double profits = 0;
  qint64 orders = 0;

  QUELVA_RECORD(FinancialTotals, QF(revenues).orDefault(), QF(costs).orDefault(), QF(profits).orDefault(),
                QF(orders).orDefault())
};

struct FinancialTimelineData {
  // Time-bucket key to amount; a null amount reads as 0.
  QMap<QString, double> revenues;
  QMap<QString, double> costs;
  QMap<QString, double> profits;
  FinancialTotals totals;

  [[nodiscard]] static FinancialTimelineData fromJson(const Json& json);
  bool operator==(const FinancialTimelineData&) const = default;
};

class Analytics final {
 public:
  // Wilayas asked for at most.
  static constexpr int kCountLimit = 60;
  // One day, in seconds.
  static constexpr int kDayStep = 86400;

  explicit Analytics(HttpClient& client) : client_(&client) {}
  [[nodiscard]] HttpClient& client() const noexcept { return *client_; }

  // Each logs a line on failure and lets the error pass unchanged; a reply
  // of the wrong shape fails like an HTTP error.
  QCoro::Task<OrdersCountByField> getStoreOrdersCountByField(AnalyticsFilter filter,
                                                             std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<OrdersTimelineData> getOrdersTimeline(AnalyticsFilter filter,
                                                    std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<FinancialTimelineData> getFinancialTimeline(AnalyticsFilter filter,
                                                          std::optional<CancelToken> token = std::nullopt);

 private:
  HttpClient* client_;
};

}  // namespace quelva
