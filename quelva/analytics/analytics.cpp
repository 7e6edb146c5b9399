/*
 * Fetches a store's order and money figures by posting a filter to three analytics actions and
 * decoding the replies. Each request is a coroutine that builds its JSON body, awaits the post and
 * decodes inside one try block, so network errors and malformed replies take the same path:
 * logged, then rethrown. The timeline replies are first decoded whole into the detail records and
 * then reduced to the public data types.
 */
#include "quelva/analytics/analytics.h"

#include "quelva/core/http_client.h"
#include "quelva/core/quelva_log.h"
#include "quelva/core/record_codec.h"

namespace quelva {

// The whole replies, checked member by member; outside an anonymous
// namespace so that their generated codecs are not flagged as unused.
namespace analytics_detail {

// The reply of the orders timeline as the server sends it; only its figures
// are kept, but a reply that lacks any member is refused.
struct OrdersTimelineReply {
  // Decoded only so that a wrong shape inside it fails the reply; fromJson drops it afterwards.
  QMap<QString, QMap<QString, qint64>> timeline;
  QMap<QString, qint64> statusCounts;
  qint64 totalOrders = 0;
  QString from;
  QString to;
  QString storeId;
  QString groupBy;
  qint64 step = 0;

  QUELVA_RECORD(OrdersTimelineReply, QF(timeline), QF(statusCounts), QF(totalOrders), QF(from), QF(to),
                QF(storeId), QF(groupBy), QF(step))
};

// The amounts and order counts are optional because the server may send null for a time bucket.
// The orders map is checked like the rest but not passed on; the overall count survives in totals.
struct FinancialTimelineReply {
  QMap<QString, std::optional<double>> revenues;
  QMap<QString, std::optional<double>> costs;
  QMap<QString, std::optional<double>> profits;
  QMap<QString, std::optional<qint64>> orders;
  FinancialTotals totals;
  QString from;
  QString to;
  QString storeId;
  qint64 step = 0;

  QUELVA_RECORD(FinancialTimelineReply, QF(revenues), QF(costs), QF(profits), QF(orders), QF(totals), QF(from),
                QF(to), QF(storeId), QF(step))
};

}  // namespace analytics_detail

using analytics_detail::FinancialTimelineReply;
using analytics_detail::OrdersTimelineReply;

namespace {

// Keeps the key of a null amount, so no time bucket disappears: 12.5 and null under two keys
// become 12.5 and 0.
QMap<QString, double> amountsOrZero(const QMap<QString, std::optional<double>>& amounts) {
  QMap<QString, double> out;
  for (auto it = amounts.cbegin(); it != amounts.cend(); ++it) out.insert(it.key(), it.value().value_or(0));
  return out;
}

// The part shared by the two timeline requests; the count by field builds its own body, which has
// a field and a limit but no step.
Json analyticsBody(const AnalyticsFilter& filter) {
  Json body = Json::object();
  body.set(QStringLiteral("storeId"), filter.storeId);
  body.set(QStringLiteral("from"), filter.from.toIso8601());
  body.set(QStringLiteral("to"), filter.to.toIso8601());
  return body;
}

// Sends a filter when it is present, even if its text is empty. To leave one out, the caller must
// leave the optional unset.
void addOptionalFilters(Json& body, const AnalyticsFilter& filter) {
  if (filter.productId) body.set(QStringLiteral("productId"), *filter.productId);
  if (filter.status) body.set(QStringLiteral("status"), *filter.status);
  if (filter.tags) body.set(QStringLiteral("tags"), *filter.tags);
  if (filter.confirmerId) body.set(QStringLiteral("confirmerId"), *filter.confirmerId);
}

// Prefix and message are joined before streaming, since the stream would otherwise put a space
// between them; noquote keeps quotation marks off the text.
void logAnalyticsFailure(const char* prefix, const std::exception& error) {
  qCInfo(lcQuelva).noquote() << QLatin1String(prefix) + QString::fromUtf8(error.what());
}

}  // namespace

QUELVA_DEFINE_RECORD(OrdersCountByField)
QUELVA_DEFINE_RECORD(FinancialTotals)
namespace analytics_detail {
QUELVA_DEFINE_RECORD(OrdersTimelineReply)
QUELVA_DEFINE_RECORD(FinancialTimelineReply)
}  // namespace analytics_detail

OrdersTimelineData OrdersTimelineData::fromJson(const Json& json) {
  const OrdersTimelineReply reply = OrdersTimelineReply::fromJson(json);
  // Filled by position, so the order must follow the member order of OrdersTimelineData.
  return {reply.statusCounts, reply.totalOrders};
}

FinancialTimelineData FinancialTimelineData::fromJson(const Json& json) {
  const FinancialTimelineReply reply = FinancialTimelineReply::fromJson(json);
  // The three maps have the same type and are filled by position; swapping two of them would still
  // compile and silently exchange, say, costs and profits.
  return {amountsOrZero(reply.revenues), amountsOrZero(reply.costs), amountsOrZero(reply.profits), reply.totals};
}

// The filter and token are taken by value so that they live in the coroutine frame while the
// request is pending; references could dangle once the caller moves on.
QCoro::Task<OrdersCountByField> Analytics::getStoreOrdersCountByField(AnalyticsFilter filter,
                                                                      std::optional<CancelToken> token) {
  try {
    Json body = Json::object();
    body.set(QStringLiteral("storeId"), filter.storeId);
    body.set(QStringLiteral("field"), QStringLiteral("shipping_state"));
    body.set(QStringLiteral("from"), filter.from.toIso8601());
    body.set(QStringLiteral("to"), filter.to.toIso8601());
    // At most 60 states are asked for; the reply's truncated flag tells when that cut the list.
    body.set(QStringLiteral("limit"), kCountLimit);
    addOptionalFilters(body, filter);
    const HttpResponse reply =
        co_await client_->post(QStringLiteral("/actions/analytics/getOrdersCountByField"), std::move(body), token);
    // Decoded inside the try block, so that a reply of the wrong shape is logged too.
    co_return OrdersCountByField::fromJson(reply.data());
  } catch (const std::exception& error) {
    logAnalyticsFailure("Error fetching store orders count by field: ", error);
    throw;
  }
}

// Asks for buckets of 86400 seconds grouped by status, then keeps only the counts per status and
// the total.
QCoro::Task<OrdersTimelineData> Analytics::getOrdersTimeline(AnalyticsFilter filter, std::optional<CancelToken> token) {
  try {
    Json body = analyticsBody(filter);
    body.set(QStringLiteral("step"), kDayStep);
    body.set(QStringLiteral("groupBy"), QStringLiteral("status"));
    addOptionalFilters(body, filter);
    const HttpResponse reply =
        co_await client_->post(QStringLiteral("/actions/analytics/getOrdersTimeline"), std::move(body), token);
    co_return OrdersTimelineData::fromJson(reply.data());
  } catch (const std::exception& error) {
    logAnalyticsFailure("Error fetching orders timeline: ", error);
    throw;
  }
}

QCoro::Task<FinancialTimelineData> Analytics::getFinancialTimeline(AnalyticsFilter filter,
                                                                   std::optional<CancelToken> token) {
  try {
    Json body = analyticsBody(filter);
    body.set(QStringLiteral("step"), kDayStep);
    addOptionalFilters(body, filter);
    // The body is moved into the request and must not be used after this call.
    const HttpResponse reply =
        co_await client_->post(QStringLiteral("/actions/analytics/getFinancialTimeline"), std::move(body), token);
    co_return FinancialTimelineData::fromJson(reply.data());
  } catch (const std::exception& error) {
    logAnalyticsFailure("Error fetching financial timeline: ", error);
    throw;
  }
}

}  // namespace quelva
