#include "quelva_ravureda/src/orders/list/models/order_carrier_selection.h"

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"

#include <QHash>
#include <QSet>

namespace ravureda {

namespace {

QHash<QString, OrderRef> carrierSelectionIndex(const OrderList& visible) {
  QHash<QString, OrderRef> byId;
  byId.reserve(visible.size());
  for (const OrderRef& order : visible)
    if (order) byId.insert(order->id, order);
  return byId;
}

template <typename Keep>
OrderList carrierSelectionFiltered(const OrderList& selected, const std::optional<OrderList>& visible, Keep keep) {
  OrderList kept;
  const OrderList refreshed = refreshedSelection(selected, visible);
  for (const OrderRef& order : refreshed)
    if (keep(*order)) kept.append(order);
  return kept;
}

}  // namespace

OrderList refreshedSelection(const OrderList& selected, const std::optional<OrderList>& visible) {
  if (!visible) return selected;
  const QHash<QString, OrderRef> byId = carrierSelectionIndex(*visible);
  OrderList refreshed;
  refreshed.reserve(selected.size());
  for (const OrderRef& order : selected) {
    if (!order) continue;
    refreshed.append(byId.value(order->id, order));
  }
  return refreshed;
}

OrderList visibleSelection(const OrderList& selected, const std::optional<OrderList>& visible) {
  if (!visible) return {};
  const QHash<QString, OrderRef> byId = carrierSelectionIndex(*visible);
  OrderList shown;
  for (const OrderRef& order : selected) {
    if (!order) continue;
    if (const auto found = byId.constFind(order->id); found != byId.cend()) shown.append(*found);
  }
  return shown;
}

bool orderHasCarrierData(const quelva::Order& order, const QString& service) {
  std::optional<QString> value;
  // A "delivery" that is no object proves no link.
  try {
    if (service == QLatin1String(quelva::carrier_names::kEcotrack))
      value = quelva::ecotrackTrackingId(order);
    else if (service == QLatin1String(quelva::carrier_names::kZrexpress))
      value = quelva::zrexpressParcelId(order);
    else if (service == QLatin1String(quelva::carrier_names::kMaystro))
      value = quelva::maystroDeliveryOrderId(order);
  } catch (const std::exception&) {
    return false;
  }
  return value && !value->isEmpty();
}

OrderList selectedWithCarrierData(const OrderList& selected, const std::optional<OrderList>& visible,
                                  const QString& service) {
  return carrierSelectionFiltered(selected, visible,
                                  [&](const quelva::Order& order) { return orderHasCarrierData(order, service); });
}

OrderList selectedWithoutCarrierData(const OrderList& selected, const std::optional<OrderList>& visible,
                                     const QString& service) {
  return carrierSelectionFiltered(selected, visible,
                                  [&](const quelva::Order& order) { return !orderHasCarrierData(order, service); });
}

QStringList distinctEcotrackTrackings(const OrderList& orders) {
  QStringList trackings;
  QSet<QString> seen;
  for (const OrderRef& order : orders) {
    const std::optional<QString> tracking = quelva::ecotrackTrackingId(*order);
    if (!tracking || tracking->isEmpty() || seen.contains(*tracking)) continue;
    seen.insert(*tracking);
    trackings.append(*tracking);
  }
  return trackings;
}

}  // namespace ravureda
