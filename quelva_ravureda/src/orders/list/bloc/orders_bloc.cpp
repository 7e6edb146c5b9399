#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"

#include "quelva/core/format_error.h"
#include "quelva/core/quelva.h"
#include "quelva/orders/order_repository.h"

#include <QSet>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ravureda {

using quelva::Json;
using quelva::Order;
using quelva::OrderStatus;

std::optional<QList<OrderStatus>> buildStatusList(const Json& value) {
  const auto one = [](const Json& name) -> std::optional<OrderStatus> {
    if (!name.isString()) return std::nullopt;
    return quelva::enumFromText<OrderStatus>(name.toString());
  };
  if (value.isString()) {
    const auto status = one(value);
    if (!status) return std::nullopt;
    return QList<OrderStatus>{*status};
  }
  if (!value.isArray()) return std::nullopt;
  QList<OrderStatus> statuses;
  for (const auto& element : value.raw()) {
    const auto status = one(Json(element));
    if (!status) return std::nullopt;
    statuses.append(*status);
  }
  return statuses;
}

namespace {

// Orders in one reply from which its freed memory is worth giving back.
constexpr qsizetype kLargeOrderPage = 1000;

std::optional<QString> ordersQueryText(const Json& params, const char* key) {
  const Json value = params.value(QString::fromLatin1(key));
  if (value.isNull()) return std::nullopt;
  if (!value.isString()) throw quelva::FormatException(QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
  return value.toString();
}

std::optional<QStringList> ordersQueryTexts(const Json& params, const char* key) {
  const Json value = params.value(QString::fromLatin1(key));
  if (value.isNull()) return std::nullopt;
  if (!value.isArray()) throw quelva::FormatException(QStringLiteral("\"%1\" must be a list").arg(QLatin1String(key)));
  QStringList texts;
  for (const auto& element : value.raw()) texts.append(Json(element).toString());
  return texts;
}

std::optional<quelva::DateTime> ordersQueryDate(const Json& params, const char* key) {
  const Json value = params.value(QString::fromLatin1(key));
  return value.isString() ? quelva::DateTime::tryParse(value.toString()) : std::nullopt;
}

}  // namespace

quelva::OrderListQuery ordersListQuery(const orders_event::Load& load) {
  Json params = load.filters.toQueryParams();
  if (load.q) params.set(QStringLiteral("q"), *load.q);
  if (load.filters.customStatus) params.set(QStringLiteral("customStatus"), *load.filters.customStatus);
  const QString column = QStringLiteral("orderBy[column]");
  const QString direction = QStringLiteral("orderBy[direction]");
  if (params.value(column).isNull()) params.set(column, QStringLiteral("created_at"));
  if (params.value(direction).isNull()) params.set(direction, QStringLiteral("desc"));

  quelva::OrderListQuery query;
  query.page = load.page;
  query.storeId = load.storeId;
  query.status = buildStatusList(params.value(QStringLiteral("status")));
  query.createdAfter = ordersQueryDate(params, "createdAfter");
  query.createdBefore = ordersQueryDate(params, "createdBefore");
  query.q = ordersQueryText(params, "q");
  query.confirmer = ordersQueryText(params, "confirmer");
  query.shippingState = ordersQueryText(params, "shippingState");
  query.shippingCity = ordersQueryText(params, "shippingCity");
  query.tags = ordersQueryTexts(params, "tags");
  query.products = ordersQueryTexts(params, "products");
  if (load.filters.deliveryService) query.deliveryService = quelva::enumText(*load.filters.deliveryService);
  query.deliveryStatus = load.filters.deliveryStatus;
  query.paymentStatus = load.filters.paymentStatus;

  Json extra = Json::object();
  // Several sources go out as a list; the typed query holds one text only.
  // Put first among the extras, a list lands where the single source would.
  const Json source = params.value(QStringLiteral("source"));
  if (source.isString())
    query.source = source.toString();
  else if (source.isArray())
    extra.set(QStringLiteral("source"), source);
  extra.set(column, params.value(column));
  extra.set(direction, params.value(direction));
  const Json customStatus = params.value(QStringLiteral("customStatus"));
  if (!customStatus.isNull()) extra.set(QStringLiteral("customStatus"), customStatus);
  const Json savedQuery = params.value(QStringLiteral("filterator"));
  if (!savedQuery.isNull()) extra.set(QStringLiteral("filterator"), savedQuery);
  query.params = std::move(extra);
  return query;
}

OrdersBloc::OrdersBloc(quelva::OrderRepository* repository, QObject* parent)
    : Bloc(OrdersState::initial(), EventOrder::latestWins, parent), repository_(repository) {}

OrdersBloc::~OrdersBloc() { close(); }

quelva::OrderRepository& OrdersBloc::repository() const { return repository_ ? *repository_ : quelva::qv().orders(); }

bool OrdersBloc::admit(const OrdersEvent& event) {
  if (const auto* add = std::get_if<orders_event::Add>(&event)) {
    putOrder(add->order);
    return false;
  }
  if (const auto* edit = std::get_if<orders_event::Edit>(&event)) {
    putOrder(edit->order);
    return false;
  }
  if (const auto* removal = std::get_if<orders_event::Delete>(&event)) {
    deleteOrder(removal->orderId);
    return false;
  }
  if (const auto* update = std::get_if<orders_event::Update>(&event)) {
    onUpdate(*update, guard());
    return false;
  }
  return true;
}

QCoro::Task<void> OrdersBloc::handle(OrdersEvent event, Run run) {
  if (std::holds_alternative<orders_event::Started>(event)) {
    run.setState(OrdersState::initial());
    co_return;
  }
  if (auto* load = std::get_if<orders_event::Load>(&event)) co_await onLoad(std::move(*load), run);
}

void OrdersBloc::putOrder(const Order& order) {
  if (!state().orders) return;
  OrderList list = *state().orders;
  bool found = false;
  OrderRef shared;
  for (OrderRef& entry : list) {
    if (!entry || entry->id != order.id) continue;
    if (!shared) shared = shareOrder(order);
    entry = shared;
    found = true;
  }
  if (!found) list.prepend(shareOrder(order));
  guard().setState(state().withOrders(std::move(list)));
}

void OrdersBloc::deleteOrder(const QString& orderId) {
  if (!state().orders) return;
  OrderList list = *state().orders;
  list.removeIf([&](const OrderRef& entry) { return entry && entry->id == orderId; });
  guard().setState(state().withOrders(std::move(list)));
}

QCoro::Task<void> OrdersBloc::onLoad(orders_event::Load load, Run run) {
  run.setState(state().withStatus(FetchStatus::loading));
  try {
    const quelva::OrderListQuery query = ordersListQuery(load);
    const std::optional<quelva::DateTime> createdAfter = query.createdAfter;
    auto request = repository().list(query, run.token());
    quelva::ListResponse<Order> reply = co_await std::move(request);
    if (!run) co_return;
    if (reply.currentPage && (!reply.total || !reply.perPage))
      throw quelva::FormatException(QStringLiteral("A paged order list must give its total and page size"));

    OrderList merged;
    qsizetype added = 0;
    if (load.page == 1) {
      merged.reserve(reply.data.size());
      for (Order& order : reply.data) merged.append(shareOrder(std::move(order)));
      added = merged.size();
    } else {
      merged = state().orders.value_or(OrderList{});
      QSet<QString> known;
      known.reserve(merged.size());
      for (const OrderRef& order : std::as_const(merged)) known.insert(order->id);
      for (Order& order : reply.data) {
        if (known.contains(order.id)) continue;
        known.insert(order.id);
        merged.append(shareOrder(std::move(order)));
        ++added;
      }
    }
    qint64 page = 1;
    bool hasMore = true;
    if (reply.currentPage) {
      page = *reply.currentPage;
      hasMore = *reply.currentPage * *reply.perPage < *reply.total;
    } else if (load.page > 1) {
      // A bare list has no paging to follow: a further page that brings
      // nothing new ends the paging instead of asking for it for ever.
      page = load.page;
      hasMore = added > 0;
    }
    const bool large = reply.data.size() >= kLargeOrderPage;
    run.setState(OrdersState::loaded(std::move(merged), page, reply.total.value_or(0), createdAfter, hasMore));
#if defined(__GLIBC__)
    // A large reply leaves its bytes and parse tree freed but resident (the
    // allocator keeps freed pages for later): hand them back to the system.
    if (large) malloc_trim(0);
#endif
  } catch (const std::exception&) {
    if (!run) co_return;
    run.setState(state().withStatus(FetchStatus::error));
  }
}

QCoro::Task<void> OrdersBloc::onUpdate(orders_event::Update update, Run guard) {
  guard.setState(state().withStatus(FetchStatus::loading));
  std::optional<quelva::QuelvaValidationException> failure;
  try {
    auto request = repository().update(update.order, update.orderId, {}, guard.token());
    const Order updated = co_await std::move(request);
    if (!guard) co_return;
    OrdersState next = state().withStatus(FetchStatus::loaded);
    if (next.orders) {
      OrderRef shared;
      for (OrderRef& entry : *next.orders) {
        if (!entry || entry->id != updated.id) continue;
        if (!shared) shared = shareOrder(updated);
        entry = shared;
      }
    }
    guard.setState(std::move(next));
    co_return;
  } catch (const quelva::QuelvaValidationException& error) {
    failure = error;
  } catch (const std::exception& error) {
    failure = quelva::QuelvaValidationException({quelva::QuelvaViolation{QString::fromUtf8(error.what()), {}, {}}});
  }
  if (!guard) co_return;
  OrdersState next = state().withStatus(FetchStatus::error);
  next.exception = failure;
  guard.setState(std::move(next));
}

}  // namespace ravureda
