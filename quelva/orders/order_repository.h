#pragma once
#include "quelva/core/date_time.h"
#include "quelva/core/model_repository.h"
#include "quelva/mixins/model_create_mixin.h"
#include "quelva/mixins/model_delete_mixin.h"
#include "quelva/mixins/model_find_mixin.h"
#include "quelva/mixins/model_list_mixin.h"
#include "quelva/mixins/model_update_mixin.h"
#include "quelva/orders/order.h"
#include "quelva/orders/orders_dispatch_strategy.h"

namespace quelva {

// What the platform prices an order at, before it is placed.
struct OrderPricing {
  Number subtotal;
  std::optional<Number> shippingPrice;
  Number calculatedTotal;

  QUELVA_RECORD(OrderPricing, QF(subtotal), QF(shippingPrice), QF(calculatedTotal))
};

// The filters of an order list. Each is sent only when given, in this order
// after "store_id"; the extra `params` go over them, a key of the same name
// replacing a filter (the orders screen adds its "orderBy[column]",
// "orderBy[direction]", "customStatus" and "filterator" there).
struct OrderListQuery {
  std::optional<qint64> page;
  std::optional<qint64> limit;
  Json params;
  QString storeId;
  std::optional<QList<OrderStatus>> status;
  std::optional<QStringList> tags;
  // Sent as their ISO 8601 text: a local time without a zone, a UTC one
  // with "Z", as the platform reads them.
  std::optional<DateTime> createdBefore;
  std::optional<DateTime> createdAfter;
  std::optional<QString> q;
  std::optional<QString> confirmer;
  std::optional<QStringList> products;
  std::optional<QString> shippingState;
  std::optional<QString> shippingCity;
  std::optional<QString> deliveryService;
  std::optional<DeliveryStatus> deliveryStatus;
  std::optional<PaymentStatus> paymentStatus;
  std::optional<QString> source;

  // The query parameters after "page" and "limit".
  [[nodiscard]] Json toQuery() const;
};

// An order of a list reply that did not read: its id when it has one, and
// the reader's message.
struct UnreadableOrder {
  QString id;
  QString reason;
  bool operator==(const UnreadableOrder&) const = default;
};

// One page of orders, read order by order: one order the reader refuses (an
// unknown status, a missing total) must not cost the merchant the others.
struct OrderListPage : ListResponse<Order> {
  QList<UnreadableOrder> unreadable;
};

// What `calculate` prices: the lines and where and how they go.
struct OrderCalculation {
  QList<OrderItem> items;
  QString shippingAddress;
  std::optional<QString> shippingCountry;
  QString shippingState;
  ShippingType shippingType = ShippingType::home;
  QString storeId;

  // The request body; "shippingCountry" only when given.
  [[nodiscard]] Json toJson() const;
};

extern template class ModelRepository<Order, OrderCreate, OrderUpdate>;

using OrderRepositoryBase = Compose<ModelRepository<Order, OrderCreate, OrderUpdate>, ModelCreateMixin,
                                    ModelFindMixin, ModelListMixin, ModelUpdateMixin, ModelDeleteMixin>;

// The client's orders over "orders": the generic operations, the filtered
// list, and the pricing, assignment and dispatch requests. Those four
// announce nothing; a 422 reply to any of them is a
// QuelvaValidationException, other failures pass unchanged.
class OrderRepository final : public OrderRepositoryBase {
 public:
  explicit OrderRepository(HttpClient& client);
  ~OrderRepository() override;

  [[nodiscard]] Order modelFromJson(const Json& json) const override;

  // GET "/orders" with "page", "limit" and the filters. The orders are read
  // one by one: those that do not read are left out, listed in the page's
  // `unreadable` and logged with their id; a reply that is not a list page
  // fails as a whole.
  QCoro::Task<OrderListPage> list(OrderListQuery query = {}, std::optional<CancelToken> token = std::nullopt);

  // POST "/orders/calculate"; the reply's "pricing" object.
  QCoro::Task<OrderPricing> calculate(OrderCalculation calculation, std::optional<CancelToken> token = std::nullopt);

  // POST "/orders/assign": one order to one member; the updated order.
  QCoro::Task<Order> assign(QString memberId, QString orderId, QString storeId,
                            std::optional<CancelToken> token = std::nullopt);

  // POST "/orders/assignMany"; the reply object as it came.
  QCoro::Task<Json> assignMany(QString memberId, QStringList orderIds, QString storeId,
                               std::optional<CancelToken> token = std::nullopt);

  // POST "/stores/storeId/integrations/dispatcher/dispatch": the platform
  // shares the orders out by the strategy; the reply object as it came.
  QCoro::Task<Json> dispatch(QStringList orderIds, QString storeId, OrdersDispatchStrategy strategy,
                             std::optional<CancelToken> token = std::nullopt);

  // How many orders a dispatch reply says were dispatched: its
  // "dispatchedCount" truncated, 0 when absent or not a number.
  [[nodiscard]] static qint64 dispatchedCount(const Json& reply);

 private:
  // POST of an operation of its own, 422 made a validation error.
  QCoro::Task<Json> postOperation(QString path, Json body, std::optional<CancelToken> token);
};

}  // namespace quelva
