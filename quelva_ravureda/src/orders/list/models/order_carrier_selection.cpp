#include "quelva_ravureda/src/orders/list/models/order_carrier_selection.h"

#include "quelva/core/json_raw.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"

#include <QHash>
#include <QSet>

#include <string>
#include <unordered_set>

namespace ravureda {

namespace {

QHash<QString, OrderRef> carrierSelectionIndex(const OrderList& visible) {
  QHash<QString, OrderRef> byId;
  byId.reserve(visible.size());
  for (const OrderRef& order : visible)
    if (order) byId.insert(order->id, order);
  return byId;
}

// The payload key that proves a link with the carrier; null for a carrier
// that keeps none.
const char* carrierSelectionProofKey(const QString& service) {
  if (service == QLatin1String(quelva::carrier_names::kEcotrack)) return "tracking";
  if (service == QLatin1String(quelva::carrier_names::kZrexpress)) return "parcelId";
  if (service == QLatin1String(quelva::carrier_names::kMaystro)) return "orderId";
  return nullptr;
}

// The text under `key` of the dispatch's payload when "delivery" names
// `service`; null otherwise. Read in place: the selection bar asks this of
// thousands of orders at a press, and copying each dispatch tree to read
// one text cost more than a frame.
const std::string* carrierSelectionPayloadText(const quelva::Order& order, const std::string& service, const char* key) {
  const quelva::Json::Raw& metadata = order.metadata.raw();
  const auto delivery = metadata.find("delivery");
  if (delivery == metadata.end() || !delivery->is_object()) return nullptr;
  const auto name = delivery->find("service");
  if (name == delivery->end() || !name->is_string() || name->get_ref<const std::string&>() != service) return nullptr;
  const auto payload = delivery->find("payload");
  if (payload == delivery->end() || !payload->is_object()) return nullptr;
  const auto value = payload->find(key);
  if (value == payload->end() || !value->is_string()) return nullptr;
  return &value->get_ref<const std::string&>();
}

bool carrierSelectionHasData(const quelva::Order& order, const std::string& service, const char* key) {
  const std::string* text = key ? carrierSelectionPayloadText(order, service, key) : nullptr;
  return text && !text->empty();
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
  return carrierSelectionHasData(order, service.toStdString(), carrierSelectionProofKey(service));
}

OrderList selectedWithCarrierData(const OrderList& selected, const std::optional<OrderList>& visible,
                                  const QString& service) {
  const std::string name = service.toStdString();
  const char* key = carrierSelectionProofKey(service);
  return carrierSelectionFiltered(selected, visible,
                                  [&](const quelva::Order& order) { return carrierSelectionHasData(order, name, key); });
}

OrderList selectedWithoutCarrierData(const OrderList& selected, const std::optional<OrderList>& visible,
                                     const QString& service) {
  const std::string name = service.toStdString();
  const char* key = carrierSelectionProofKey(service);
  return carrierSelectionFiltered(selected, visible,
                                  [&](const quelva::Order& order) { return !carrierSelectionHasData(order, name, key); });
}

QStringList distinctEcotrackTrackings(const OrderList& orders) {
  QStringList trackings;
  std::unordered_set<std::string> seen;
  const std::string ecotrack(quelva::carrier_names::kEcotrack);
  for (const OrderRef& order : orders) {
    const std::string* tracking = carrierSelectionPayloadText(*order, ecotrack, "tracking");
    if (!tracking || tracking->empty() || !seen.insert(*tracking).second) continue;
    trackings.append(QString::fromStdString(*tracking));
  }
  return trackings;
}

}  // namespace ravureda
