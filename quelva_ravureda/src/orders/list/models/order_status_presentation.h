#pragma once
// How the orders screen draws an order's status, the same everywhere: the
// colour of each status, its name, a store's custom status over them, and
// the text colour that reads on a given colour.

#include "quelva/orders/order_status.h"
// contrastForeground, which the orders screen used first.
#include "quelva_ravureda/src/config/theme/app_theme.h"

#include <QColor>
#include <QString>

#include <optional>

namespace quelva {
struct CustomStatusMapping;
struct Order;
struct StoreConfigs;
}  // namespace quelva

namespace ravureda {

class Translations;

[[nodiscard]] QColor ordersScreenStatusColor(quelva::OrderStatus status);
[[nodiscard]] QString orderStatusText(quelva::OrderStatus status, const Translations& texts);
// The names of the payment and delivery states, as the order form writes them.
[[nodiscard]] QString orderPaymentStatusText(quelva::PaymentStatus status, const Translations& texts);
[[nodiscard]] QString orderDeliveryStatusText(quelva::DeliveryStatus status, const Translations& texts);

// The first enabled mapping whose name or code is the order's custom status,
// while the store has custom statuses switched on.
[[nodiscard]] std::optional<quelva::CustomStatusMapping> customStatusMappingOf(
    const std::optional<quelva::StoreConfigs>& configs, const quelva::Order& order);

// The mapping's colour when it has one, else the status colour.
[[nodiscard]] QColor orderButtonColor(const quelva::Order& order, const std::optional<quelva::CustomStatusMapping>& mapping);
// The mapping's name, else the status name.
[[nodiscard]] QString orderStatusLabel(const quelva::Order& order, const std::optional<quelva::CustomStatusMapping>& mapping,
                                       const Translations& texts);

}  // namespace ravureda
