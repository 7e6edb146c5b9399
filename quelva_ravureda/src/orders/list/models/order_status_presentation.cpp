/*
 * Turns an order's status, payment state and delivery state into the text and colour shown for
 * them. The functions keep no state, and the wording comes from the Translations passed in. For a
 * custom status, customStatusMappingOf runs first and its result goes to orderButtonColor and
 * orderStatusLabel, which fall back to the built-in status without one.
 */
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"

#include "quelva/orders/order.h"
#include "quelva/stores/store_configs.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_create_or_update_order_form.h"


namespace ravureda {

using quelva::OrderStatus;

// Accepted and completed share one green, so colour alone does not tell them apart.
QColor ordersScreenStatusColor(OrderStatus status) {
  switch (status) {
    case OrderStatus::draft: return QColor::fromRgba(0xFF9E9E9E);
    case OrderStatus::pending: return QColor::fromRgba(0xFFFF9800);
    case OrderStatus::review: return QColor::fromRgba(0xFF009688);
    case OrderStatus::accepted: return QColor::fromRgba(0xFF4CAF50);
    case OrderStatus::processing: return QColor::fromRgba(0xFF2196F3);
    case OrderStatus::completed: return QColor::fromRgba(0xFF4CAF50);
    case OrderStatus::cancelled: return QColor::fromRgba(0xFFF44336);
  }
  // Reached only by a value outside the cases above, which gets the draft grey.
  return QColor::fromRgba(0xFF9E9E9E);
}

// Text keys do not always follow the enumerator: pending reads new_, processing reads delivery,
// cancelled reads failed.
QString orderStatusText(OrderStatus status, const Translations& texts) {
  const auto& t = texts.app().orders().status();
  switch (status) {
    case OrderStatus::draft: return t.draft();
    case OrderStatus::pending: return t.new_();
    case OrderStatus::review: return t.review();
    case OrderStatus::accepted: return t.confirmed();
    case OrderStatus::processing: return t.delivery();
    case OrderStatus::completed: return t.done();
    case OrderStatus::cancelled: return t.failed();
  }
  return {};
}

QString orderPaymentStatusText(quelva::PaymentStatus status, const Translations& texts) {
  const auto& t = texts.createOrUpdateOrderForm().control().paymentStatus();
  switch (status) {
    case quelva::PaymentStatus::unpaid: return t.unpaid();
    case quelva::PaymentStatus::paid: return t.paid();
    case quelva::PaymentStatus::received: return t.received();
  }
  return {};
}

QString orderDeliveryStatusText(quelva::DeliveryStatus status, const Translations& texts) {
  const auto& t = texts.createOrUpdateOrderForm().control().deliveryStatus();
  switch (status) {
    case quelva::DeliveryStatus::pending: return t.pending();
    case quelva::DeliveryStatus::delivering: return t.delivering();
    case quelva::DeliveryStatus::delivered: return t.delivered();
    case quelva::DeliveryStatus::returned: return t.returned();
  }
  return {};
}

std::optional<quelva::CustomStatusMapping> customStatusMappingOf(const std::optional<quelva::StoreConfigs>& configs,
                                                                 const quelva::Order& order) {
  if (!configs || !configs->customStatusEnabled || !order.customStatus) return std::nullopt;
  // The first match wins, so list order matters: an earlier mapping matching by code beats a later
  // one matching by name.
  for (const quelva::CustomStatusMapping& mapping : configs->customStatusMappings)
    if (mapping.enabled && (mapping.name == *order.customStatus || mapping.code == *order.customStatus)) return mapping;
  return std::nullopt;
}

QColor orderButtonColor(const quelva::Order& order, const std::optional<quelva::CustomStatusMapping>& mapping) {
  // The top byte is alpha: 0xFF0000FF gives opaque blue, 0x000000FF a fully transparent one. A
  // mapping without a colour keeps its name in the label but takes the status colour here.
  if (mapping && mapping->color) return QColor::fromRgba(static_cast<QRgb>(static_cast<quint32>(*mapping->color)));
  return ordersScreenStatusColor(order.status);
}

QString orderStatusLabel(const quelva::Order& order, const std::optional<quelva::CustomStatusMapping>& mapping,
                         const Translations& texts) {
  // An order matched by code still shows the mapping's name.
  return mapping ? mapping->name : orderStatusText(order.status, texts);
}

}  // namespace ravureda
