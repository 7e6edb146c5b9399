#pragma once
// The carriers an order or a selection can be handed to, in the order an
// order's carrier section lists their sends, each with what opens its send
// for one order (the section) and for many (the selection bar's carrier
// menu). A carrier appears where it has an opener and the store has its
// integration switched on.
//
// A new send dialog registers itself by filling its carrier's `sendOne` or
// `sendMany` in carrierDispatches() (order_carrier_dispatch.cpp); nothing
// else of the screen changes.

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"

#include <qcorotask.h>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quelva {
class HttpClient;
struct StoreIntegrations;
}  // namespace quelva

namespace ravureda {

class Translations;

// What a send opens with: where its dialog opens, the store as the menu was
// built, the signed-in member (the Ecotrack note names them), and the
// orders holder's clients every request of the send goes through: the
// platform's, and the plain one for a carrier's own host (Noest).
struct CarrierDispatchContext {
  QWidget* context = nullptr;
  quelva::Store store;
  std::function<std::optional<QString>()> signedInUserId;
  quelva::HttpClient& http;
  quelva::HttpClient& plainHttp;
};

// Opens the send of one order; runs by itself (the dialog sends and closes
// on its own).
using CarrierSendOne = std::function<void(const CarrierDispatchContext&, const quelva::Order&)>;
// Opens the send of many orders; completes once its dialog is done (at once
// when it did not open).
using CarrierSendMany = std::function<QCoro::Task<void>(CarrierDispatchContext, QList<quelva::Order>)>;

// Which selected orders the bulk send gets: the visible copies (a selected
// order not on screen is left out), or the refreshed selection without the
// carrier's own data. Either way orders another carrier holds are left out:
// a second send would overwrite their "delivery" and orphan the parcel.
enum class CarrierBulkOrders { visibleCopies, withoutOwnData };
// When the bar's selection empties: as the dialog opens, or once it is done.
enum class CarrierBulkClear { atOpen, afterDialog };

struct CarrierDispatch {
  // The "delivery" service name, or the metadata key of a carrier that
  // keeps its own ("ecomanager").
  QString service;
  // The object name of the carrier section's entry; the bar's entry is
  // "bulk" + the same name with its first letter in upper case.
  QString entryName;
  std::function<bool(const quelva::StoreIntegrations&)> active;
  std::function<QString(const Translations&)> sendText;
  CarrierSendOne sendOne;
  CarrierSendMany sendMany;
  CarrierBulkOrders bulkOrders = CarrierBulkOrders::visibleCopies;
  CarrierBulkClear bulkClear = CarrierBulkClear::atOpen;
  // Shown instead when the bulk send has no order to act on; empty: nothing.
  std::function<QString(const Translations&)> nothingToSend;
  // The place of the bar's entry: its carrier menu lists ZR Express and
  // Maystro after Ecomanager.
  int barRank = 0;
};

// Every carrier, in the carrier section's order.
[[nodiscard]] const QList<CarrierDispatch>& carrierDispatches();
// The ones with a bulk send, in the carrier menu's order.
[[nodiscard]] QList<const CarrierDispatch*> carrierBulkDispatches();

[[nodiscard]] QString carrierBulkEntryName(const CarrierDispatch& dispatch);

// The orders a bulk send of `dispatch` gets from the selection.
[[nodiscard]] QList<quelva::Order> carrierBulkOrders(const CarrierDispatch& dispatch, const OrderList& selected,
                                                     const std::optional<OrderList>& visible);

}  // namespace ravureda
