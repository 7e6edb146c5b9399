/*
 * Sends the order requests and turns their replies into typed results. A list goes from
 * OrderListQuery::toQuery() through listReply() to readOrderListReply(), which sets aside orders
 * that do not read instead of failing. Calculate, assign, assignMany and dispatch build a JSON
 * body and share postOperation(), then check or read the reply in their own way. The generic
 * create, find, update and remove come from the mixins and use the base template instantiated
 * here.
 */
#include "quelva/orders/order_repository.h"

#include "quelva/core/http_client.h"
#include "quelva/core/long_reply.h"
#include "quelva/core/model_repository_impl.h"
#include "quelva/core/quelva_log.h"
#include "quelva/core/record_codec.h"
#include "quelva/core/shared_texts.h"
#include "quelva/core/validation_conversion.h"

#include <QDebug>

#include <functional>

namespace quelva {

// Pairs with the extern template declaration in the header, which keeps other units from
// instantiating the class implicitly. Without this line its members would be missing at link time.
template class ModelRepository<Order, OrderCreate, OrderUpdate>;

namespace {

Json textList(const QStringList& texts) {
  Json out = Json::array();
  for (const QString& text : texts) out.append(text);
  return out;
}

}  // namespace

Json OrderListQuery::toQuery() const {
  Json query = Json::object();
  query.set(QStringLiteral("store_id"), storeId);
  // A given but empty list still sets the key, to an empty array; leave the optional empty to send
  // no status filter.
  if (status) {
    Json texts = Json::array();
    for (const OrderStatus s : *status) texts.append(enumText(s));
    query.set(QStringLiteral("status"), std::move(texts));
  }
  const auto setText = [&](const char* key, const std::optional<QString>& value) {
    if (value) query.set(QString::fromLatin1(key), *value);
  };
  const auto setList = [&](const char* key, const std::optional<QStringList>& value) {
    if (value) query.set(QString::fromLatin1(key), textList(*value));
  };
  setList("tags", tags);
  if (createdBefore) query.set(QStringLiteral("created_before"), createdBefore->toIso8601());
  if (createdAfter) query.set(QStringLiteral("created_after"), createdAfter->toIso8601());
  setText("q", q);
  setText("confirmer", confirmer);
  setList("products", products);
  setText("shippingState", shippingState);
  setText("shippingCity", shippingCity);
  setText("deliveryService", deliveryService);
  if (deliveryStatus) query.set(QStringLiteral("deliveryStatus"), enumText(*deliveryStatus));
  if (paymentStatus) query.set(QStringLiteral("paymentStatus"), enumText(*paymentStatus));
  setText("source", source);
  // Has to come last: the extra params replace filters already set under the same name.
  mergeParams(query, params);
  return query;
}

Json OrderCalculation::toJson() const {
  Json lines = Json::array();
  for (const OrderItem& item : items) {
    // The line is written in full by the record code and then cut down to seven keys, so numbers
    // and addons have the same form here as in an order. Names, photo and sku are left out of the
    // request.
    const Json written = item.toJson();
    Json line = Json::object();
    for (const char* key : {"productId", "quantity", "variantPath", "offerCode", "addons", "price", "discount"})
      line.set(QString::fromLatin1(key), written.value(QString::fromLatin1(key)));
    lines.append(std::move(line));
  }
  Json body = Json::object();
  body.set(QStringLiteral("storeId"), storeId);
  body.set(QStringLiteral("items"), std::move(lines));
  body.set(QStringLiteral("shippingState"), shippingState);
  if (shippingCountry) body.set(QStringLiteral("shippingCountry"), *shippingCountry);
  body.set(QStringLiteral("shippingType"), enumText(shippingType));
  body.set(QStringLiteral("shippingAddress"), shippingAddress);
  return body;
}

OrderRepository::OrderRepository(HttpClient& client) : OrderRepositoryBase(QStringLiteral("orders"), client) {}

OrderRepository::~OrderRepository() = default;

// Used for single orders, here by assign(). List replies call Order::fromJson() directly, so a
// reading step added here must be added in readOrderListReply() as well.
Order OrderRepository::modelFromJson(const Json& json) const { return Order::fromJson(json); }

namespace {

// A reply this long is read on a worker: a store's whole list (fifty
// thousand orders, tens of megabytes) would hold the window for seconds.
// A page of a few dozen orders is read at once.
constexpr qsizetype kWorkerReadBytes = 256 * 1024;

// The orders of a list reply, those that do not read left out, named and
// logged. Reads nothing but its reply: it runs on a worker for a long one.
OrderListPage readOrderListReply(HttpResponse& reply) {
  // Filled through a reference by the refused callback, so it is moved into the page only after
  // the read has finished.
  QList<UnreadableOrder> unreadable;
  const std::function read = [](const Json& json) { return Order::fromJson(json); };
  const std::function refused = [&unreadable](const Json& json, const std::exception& error) {
    // The refused entry may be any JSON value, hence the check before the lookup. {"id":"o7"}
    // without a total is recorded under "o7"; a bare 5 gets an empty id and is logged as "(no
    // id)".
    const Json id = json.isObject() ? json.value(QStringLiteral("id")) : Json();
    UnreadableOrder entry{id.isString() ? id.toString() : QString(), QString::fromUtf8(error.what())};
    qCWarning(lcQuelva).noquote() << "Order not shown" << (entry.id.isEmpty() ? QStringLiteral("(no id)") : entry.id)
                                  << ":" << entry.reason;
    unreadable.append(std::move(entry));
  };
  OrderListPage page;
  {
    // The orders of one page share their repeated texts.
    const SharedTexts texts;
    // The cast assigns just the ListResponse part of the page; the unreadable orders are added
    // separately below.
    static_cast<ListResponse<Order>&>(page) = ListResponse<Order>::fromReplyKeepingReadable(reply, read, refused);
  }
  page.unreadable = std::move(unreadable);
  return page;
}

}  // namespace

// Hides the list() of ModelListMixin, so a call on an OrderRepository gets the tolerant reader.
// The token goes with the request alone; the reading step is not given it.
QCoro::Task<OrderListPage> OrderRepository::list(OrderListQuery query, std::optional<CancelToken> token) {
  ListOptions options{.page = query.page, .limit = query.limit, .params = query.toQuery()};
  HttpResponse reply = co_await listReply(std::move(options), std::move(token));
  QCoro::Task<OrderListPage> reading =
      readLongReplyOnWorker<OrderListPage>(std::move(reply), kWorkerReadBytes, &readOrderListReply);
  OrderListPage page = co_await std::move(reading);
  co_return page;
}

// Common path of the four requests outside the generic operations. The request is wrapped before
// it is awaited, so that convertingValidation() sees its failure and can turn a 422 into the
// validation exception.
QCoro::Task<Json> OrderRepository::postOperation(QString path, Json body, std::optional<CancelToken> token) {
  auto request = client().post(path, std::move(body), std::move(token));
  const HttpResponse reply = co_await convertingValidation(std::move(request));
  const Json data = reply.data();
  co_return data;
}

QCoro::Task<OrderPricing> OrderRepository::calculate(OrderCalculation calculation, std::optional<CancelToken> token) {
  const Json reply = co_await postOperation(collectionPath() + QStringLiteral("/calculate"), calculation.toJson(),
                                            std::move(token));
  const Json pricing = reply.value(QStringLiteral("pricing"));
  // Checked before the record is read, so that {"pricing":[]} or a missing key fails with a
  // message naming "pricing" and not one of its fields.
  if (!pricing.isObject())
    throw FormatException(
        QStringLiteral("A calculation reply must hold an object under \"pricing\", got %1").arg(pricing.kindName()));
  co_return OrderPricing::fromJson(pricing);
}

// The three ids are all QString and the member comes first, so swapped arguments compile without a
// warning. The reply must read as a complete order; otherwise the call throws even though the
// server has already answered the request.
QCoro::Task<Order> OrderRepository::assign(QString memberId, QString orderId, QString storeId,
                                           std::optional<CancelToken> token) {
  Json body = Json::object();
  body.set(QStringLiteral("orderId"), orderId);
  body.set(QStringLiteral("memberId"), memberId);
  body.set(QStringLiteral("storeId"), storeId);
  const Json reply =
      co_await postOperation(collectionPath() + QStringLiteral("/assign"), std::move(body), std::move(token));
  co_return modelFromJson(reply);
}

QCoro::Task<Json> OrderRepository::assignMany(QString memberId, QStringList orderIds, QString storeId,
                                              std::optional<CancelToken> token) {
  Json body = Json::object();
  body.set(QStringLiteral("orderIds"), textList(orderIds));
  body.set(QStringLiteral("memberId"), memberId);
  body.set(QStringLiteral("storeId"), storeId);
  const Json reply =
      co_await postOperation(collectionPath() + QStringLiteral("/assignMany"), std::move(body), std::move(token));
  // The members of the reply are not interpreted; it is only required to be an object, and the
  // text names it in the error.
  co_return requireObject(reply, QStringLiteral("An assignment reply"));
}

QCoro::Task<Json> OrderRepository::dispatch(QStringList orderIds, QString storeId, OrdersDispatchStrategy strategy,
                                            std::optional<CancelToken> token) {
  Json body = Json::object();
  body.set(QStringLiteral("orderIds"), textList(orderIds));
  body.set(QStringLiteral("strategy"), ordersDispatchStrategyToJson(strategy));
  // Unlike the assignments, this request lies under the store's path: the store id is a path
  // segment and is not repeated in the body.
  const Json reply = co_await postOperation(
      QStringLiteral("/stores/") + pathSegment(storeId) + QStringLiteral("/integrations/dispatcher/dispatch"),
      std::move(body), std::move(token));
  co_return requireObject(reply, QStringLiteral("A dispatch reply"));
}

qint64 OrderRepository::dispatchedCount(const Json& reply) {
  const Json count = reply.value(QStringLiteral("dispatchedCount"));
  // A count of 3.9 gives 3, while the text "3" gives 0. A result of 0 therefore does not prove
  // that nothing was dispatched.
  return count.isNumber() ? count.toInt() : 0;
}

}  // namespace quelva

namespace quelva {

QUELVA_DEFINE_RECORD(OrderPricing)

}  // namespace quelva
