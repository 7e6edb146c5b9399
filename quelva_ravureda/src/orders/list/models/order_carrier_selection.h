#pragma once
// Which of the selected orders a bulk carrier action works on. A selected
// order may be older than its row on screen (realtime changed it since it
// was selected), so each is first replaced by the visible order of its id.

#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"

#include <QList>
#include <QString>

#include <optional>

namespace quelva {
struct Order;
}

namespace ravureda {

// The selection with each order replaced by the visible order of the same
// id (the last row of that id wins); an order that is not visible stays as
// selected. Without a visible list, the selection as it is.
[[nodiscard]] OrderList refreshedSelection(const OrderList& selected, const std::optional<OrderList>& visible);

// The selection replaced by the visible copies, leaving out every order
// that is not visible (none at all without a visible list).
[[nodiscard]] OrderList visibleSelection(const OrderList& selected, const std::optional<OrderList>& visible);

// Whether the order holds the data of `service` ("ecotrack": a tracking,
// "zrexpress": a parcel id, "maystroDelivery": a Maystro order id), each a
// non-empty text under a "delivery" naming that service.
[[nodiscard]] bool orderHasCarrierData(const quelva::Order& order, const QString& service);

// The refreshed selection, keeping the orders with (or without) the data.
[[nodiscard]] OrderList selectedWithCarrierData(const OrderList& selected, const std::optional<OrderList>& visible,
                                                const QString& service);
[[nodiscard]] OrderList selectedWithoutCarrierData(const OrderList& selected, const std::optional<OrderList>& visible,
                                                   const QString& service);

// The distinct non-empty Ecotrack trackings of the orders, first seen first.
[[nodiscard]] QStringList distinctEcotrackTrackings(const OrderList& orders);

}  // namespace ravureda
