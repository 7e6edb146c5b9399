/*
 * Picks out of a selection the orders that a carrier action concerns, and collects their
 * trackings. A hash of the visible list, built anew in each call that gets one, swaps selected
 * orders for their visible copies by id; the carrier test then reads the metadata of those copies.
 * One payload key per service decides what counts as carrier data, and the lists with and without
 * data use the same test, so they split the refreshed selection between them.
 */
#include "quelva_ravureda/src/orders/list/models/order_carrier_selection.h"

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"

#include <QHash>
#include <QSet>

#include <string>
#include <unordered_set>

namespace ravureda {

namespace {

// Null rows are skipped, and a later row replaces an earlier one of the same id. The hash holds
// shared pointers, so no order is copied.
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
// `service`; absent otherwise. Read where it lies: the selection bar asks
// this of thousands of orders at a press, and reading each dispatch tree to
// read one text cost more than a frame.
quelva::PackedJsonValue carrierSelectionPayloadText(const quelva::Order& order, const QString& service,
                                                    const char* key) {
  const quelva::PackedJsonValue delivery = order.metadata.member("delivery");
  // A payload left under another service is ignored, even if it has a key of the same name.
  if (!delivery.member("service").isText(service)) return {};
  const quelva::PackedJsonValue value = delivery.member("payload").member(key);
  // Only a string counts: a parcelId of "42" is returned, the number 42 is treated as absent.
  return value.kind() == quelva::Json::Kind::String ? value : quelva::PackedJsonValue();
}

bool carrierSelectionHasData(const quelva::Order& order, const QString& service, const char* key) {
  // A service without a proof key never has data, so selectedWithCarrierData gives an empty list
  // for it and selectedWithoutCarrierData the whole refreshed selection.
  if (!key) return false;
  const quelva::PackedJsonValue text = carrierSelectionPayloadText(order, service, key);
  return !text.isAbsent() && !text.isText(QStringView());
}

// Refreshes before testing, so an order that gained its tracking after it was selected is judged
// by its visible copy. `keep` sees the orders in selection order.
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
    // The selected order is the fallback for an id that is not visible. With A (old) and C
    // selected and A (new) and B visible, the result is A (new), C.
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
    // No fallback here: the same example gives A (new) alone. The walk follows the selection, so
    // the result keeps its order, not that of the screen.
    if (const auto found = byId.constFind(order->id); found != byId.cend()) shown.append(*found);
  }
  return shown;
}

bool orderHasCarrierData(const quelva::Order& order, const QString& service) {
  return carrierSelectionHasData(order, service, carrierSelectionProofKey(service));
}

OrderList selectedWithCarrierData(const OrderList& selected, const std::optional<OrderList>& visible,
                                  const QString& service) {
  const char* key = carrierSelectionProofKey(service);
  return carrierSelectionFiltered(selected, visible,
                                  [&](const quelva::Order& order) { return carrierSelectionHasData(order, service, key); });
}

OrderList selectedWithoutCarrierData(const OrderList& selected, const std::optional<OrderList>& visible,
                                     const QString& service) {
  // Looked up once for the whole pass, since it depends on the service alone.
  const char* key = carrierSelectionProofKey(service);
  return carrierSelectionFiltered(selected, visible, [&](const quelva::Order& order) {
    return !carrierSelectionHasData(order, service, key);
  });
}

// Trackings T1, T2, T1 and an empty one give T1, T2: the set drops repeats while the list keeps
// the order of first sight.
QStringList distinctEcotrackTrackings(const OrderList& orders) {
  QStringList trackings;
  std::unordered_set<std::string> seen;
  const QString ecotrack = QString::fromLatin1(quelva::carrier_names::kEcotrack);
  for (const OrderRef& order : orders) {
    std::string tracking = carrierSelectionPayloadText(*order, ecotrack, "tracking").text();
    if (tracking.empty()) continue;
    // Converted before the next line moves the string into the set, after which its content can no
    // longer be relied on.
    const QString shown = QString::fromStdString(tracking);
    if (seen.insert(std::move(tracking)).second) trackings.append(shown);
  }
  return trackings;
}

}  // namespace ravureda
