#pragma once
// The send entries of an order's carrier section: one per carrier the store
// has switched on, for an order no carrier holds yet. Each opens that
// carrier's send panel over the orders screen.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quelva {
struct Order;
struct Store;
}  // namespace quelva

namespace ravureda {

struct CarrierDispatchContext;

// Whether any carrier holds the order ("delivery", "ecomanager" or a
// "zimou" mark of a sent parcel in its metadata).
[[nodiscard]] bool orderHeldByCarrier(const quelva::Order& order);

// The entries, each closing the menu first; none for a held order or a
// store without carriers. Each send opens with `dispatch` (its store is the
// one whose carriers are listed). A store whose Zimou Express is in silent
// mode sends through `sendSilently`, with no form; without it that entry is
// left out.
[[nodiscard]] QList<QWidget*> carrierSendEntries(const CarrierDispatchContext& dispatch, const quelva::Order& order,
                                                 std::function<void()> closeMenu,
                                                 std::function<void(const quelva::Order&)> sendSilently = {});

}  // namespace ravureda
