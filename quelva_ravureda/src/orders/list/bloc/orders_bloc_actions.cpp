// The holder's actions on orders beyond their fields: carrier links
// cancelled one by one or for the selection, the selection deleted,
// assigned, dispatched and reported to the pixels, and the form-less Zimou
// Express send. Each runs beside the loads, sends its requests one after
// another and ends in one notice; success empties the selection where the
// action worked on it, failure keeps it.

#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"

#include "quelva/actions/actions.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/quelva.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/ecotrack/ecotrack_delivery_service.h"
#include "quelva/integrations/maystro_delivery/maystro_delivery_service.h"
#include "quelva/integrations/noest/noest_delivery_service.h"
#include "quelva/integrations/procolis/procolis_delivery_service.h"
#include "quelva/integrations/yalidine/yalidine_delivery_service.h"
#include "quelva/integrations/zrexpress/zrexpress_delivery_service.h"
#include "quelva/orders/order_repository.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "quelva_ravureda/src/orders/list/models/order_carrier_selection.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_dispatch.h"

#include <cmath>
#include <functional>
#include <memory>

namespace ravureda {

namespace {

// The carrier's service for one detach; none when the store has no record
// of that carrier (the cancel then fails and says so).
std::unique_ptr<quelva::DeliveryServiceBase> ordersDetachService(const quelva::Store& store, const QString& service,
                                                                 quelva::HttpClient& http, quelva::HttpClient& plain) {
  // Each branch needs both the carrier's name and its record in the store. A known name without a
  // record therefore falls through the remaining tests and reaches the null at the end, as an
  // unknown name does. Callers must test the pointer before calling detach.
  const quelva::StoreIntegrations& carriers = store.integrations;
  namespace names = quelva::carrier_names;
  if (service == QLatin1String(names::kYalidine) && carriers.yalidine)
    return std::make_unique<quelva::YalidineDeliveryService>(*carriers.yalidine, http);
  if (service == QLatin1String(names::kEcotrack) && carriers.ecotrack)
    return std::make_unique<quelva::EcotrackDeliveryService>(*carriers.ecotrack, http, store.id);
  if (service == QLatin1String(names::kZrexpress) && carriers.zrexpress)
    return std::make_unique<quelva::ZrexpressDeliveryService>(*carriers.zrexpress, http, store.id);
  if (service == QLatin1String(names::kMaystro) && carriers.maystroDelivery)
    return std::make_unique<quelva::MaystroDeliveryService>(*carriers.maystroDelivery, http, store.id);
  if (service == QLatin1String(names::kProcolis) && carriers.procolis)
    return std::make_unique<quelva::ProcolisDeliveryService>(*carriers.procolis, http);
  // Noest's own API: neither the platform's address nor its token.
  if (service == QLatin1String(names::kNoest) && carriers.noest)
    return std::make_unique<quelva::NoestDeliveryService>(*carriers.noest, plain, noestApiHost());
  return nullptr;
}

// Keeps the order of the list, so the requests built from the selection carry the ids in selection
// order. Callers take the ids before their first co_await, and a selection changed while the
// request runs does not alter what was sent.
QStringList ordersIdsOf(const OrderList& orders) {
  QStringList ids;
  ids.reserve(orders.size());
  for (const OrderRef& order : orders) ids.append(order->id);
  return ids;
}

// Reads a count from a server's reply without trusting its shape: a key that is missing or holds
// something other than a number counts as 0, so an incomplete reply still yields a notice instead
// of an exception. A fraction is cut off by the cast.
qsizetype ordersReplyCount(const quelva::JsonObject& reply, const char* key) {
  const quelva::Json value = reply.value(QString::fromLatin1(key));
  return value.isNumber() ? static_cast<qsizetype>(value.toDouble()) : 0;
}

}  // namespace

// Builds the request body from the order alone, without a form: what the order lacks is filled
// with a fallback or a fixed value. noName stands in as the first name only when the order has no
// customer name; the last name is then an empty string.
quelva::Json zimouDirectSendBody(const quelva::Order& order, const QString& noName) {
  QString first = noName;
  QString last;
  if (order.customerName) {
    // Split at single spaces, the first and last parts are used: "Sara Amrani" gives first "Sara"
    // and last "Amrani", while the single word "Sara" goes into both fields. An empty name still
    // splits into one empty part, so first() and last() have an element to return.
    const QStringList parts = order.customerName->split(QLatin1Char(' '));
    first = parts.first();
    last = parts.last();
  }
  // Stays false when the order has no state, and toLongLong sets it to false when the text is not
  // a whole number. It decides destination_id below: "31" is sent as 31, while an absent state or
  // one written as a word is sent as 16.
  bool number = false;
  const qint64 state = order.shippingState ? order.shippingState->toLongLong(&number) : 0;
  QStringList products;
  for (const quelva::OrderItem& item : order.items) products.append(item.productName);
  quelva::Json body = quelva::Json::object();
  body.set(QStringLiteral("type"), quelva::Json(1));
  body.set(QStringLiteral("name"), order.id);
  body.set(QStringLiteral("client_last_name"), last);
  body.set(QStringLiteral("client_first_name"), first);
  // A missing phone is sent as JSON null, whereas a missing address further down becomes an empty
  // string.
  body.set(QStringLiteral("client_phone"), order.customerPhone ? quelva::Json(*order.customerPhone) : quelva::Json());
  body.set(QStringLiteral("client_phone2"), QString());
  body.set(QStringLiteral("client_address"), order.shippingAddress.value_or(QString()));
  body.set(QStringLiteral("destination_id"), quelva::Json(number ? state : 16));
  body.set(QStringLiteral("product"), products.join(QStringLiteral(", ")));
  // The lines, not the pieces: the carrier counts parcels' contents so.
  body.set(QStringLiteral("quantity"), quelva::Json(static_cast<qint64>(order.items.size())));
  // The total is cut to a whole number toward zero, not rounded: 2499.90 is sent as 2499.
  body.set(QStringLiteral("price"), quelva::Json(static_cast<qint64>(std::trunc(order.total.toDouble()))));
  for (const char* zero : {"freeshipping", "price_in_wilaya", "price_out_wilaya"})
    body.set(QString::fromLatin1(zero), quelva::Json(0));
  body.set(QStringLiteral("weight"), quelva::Json(1));
  for (const char* side : {"length", "width", "height"}) body.set(QString::fromLatin1(side), quelva::Json(10));
  return body;
}

quelva::Actions OrdersBloc::actions() const { return quelva::Actions(http()); }

// An empty QUrl means there is no label to open, either because the store has no Noest record or
// because the order has no Noest tracking id. The service is built for this one call and uses the
// plain client, as it does for a detach.
QUrl OrdersBloc::noestLabelUrl(const quelva::Order& order, const quelva::Store& store) const {
  if (!store.integrations.noest || !quelva::noestTrackingId(order)) return {};
  return quelva::NoestDeliveryService(*store.integrations.noest, plainHttp(), noestApiHost()).getLabelUri(order);
}

// The viewer's callback may be unset, and calling an empty std::function would throw. Both an
// unset callback and a viewer without a store come out as nullopt, so the actions have one case to
// test.
std::optional<quelva::Store> OrdersBloc::currentStore() const {
  return viewer_.currentStore ? viewer_.currentStore() : std::nullopt;
}

// Copies the current state and empties only the selection, so the loaded orders and filters stay
// as they are at this moment. Read the state here, after the awaits, and not at the start of an
// action: an older copy would undo changes made by loads that ran meanwhile.
void OrdersBloc::clearSelection(const Run& run) {
  OrdersState next = state();
  next.selected.clear();
  run.setState(std::move(next));
}

// The parameters are taken by value because the coroutine outlives the call that started it; its
// frame keeps its own copies across each co_await. Both outcomes fill the same notice, which is
// sent once at the end, unless the guard no longer holds.
QCoro::Task<void> OrdersBloc::onCancelLink(OrderRef order, QString service, Run guard) {
  OrdersNotice notice;
  notice.service = service;
  const std::optional<quelva::Store> store = currentStore();
  try {
    if (service == u"ecomanager") {
      // A copy of the order's metadata is edited and sent back whole, so the keys other than
      // "ecomanager" and "history" reach the server unchanged. The shared order itself is not
      // modified.
      quelva::JsonObject metadata = order->metadata;
      metadata.set(QStringLiteral("ecomanager"), nullptr);
      quelva::Json entry = quelva::Json::object();
      entry.set(QStringLiteral("status"), quelva::enumText(order->status));
      entry.set(QStringLiteral("deliveryStatus"), quelva::enumText(order->deliveryStatus));
      entry.set(QStringLiteral("paymentStatus"), quelva::enumText(order->paymentStatus));
      entry.set(QStringLiteral("createdAt"), quelva::DateTime::now().toIso8601());
      entry.set(QStringLiteral("message"), QStringLiteral("Ecomanager link cancelled successfully"));
      entry.set(QStringLiteral("code"), QStringLiteral("order.detach:ecomanager"));
      entry.set(QStringLiteral("userId"), viewer_.signedInUserId ? viewer_.signedInUserId().value_or(QString()) : QString());
      // The new entry goes in first and the old ones follow in their order: a history of [a, b]
      // becomes [new, a, b]. If the old value is absent or not an array, the history starts afresh
      // with the new entry alone.
      quelva::Json history = quelva::Json::array();
      history.append(std::move(entry));
      const quelva::Json old = metadata.value(QStringLiteral("history"));
      if (old.isArray())
        for (const auto& element : old.raw()) history.append(quelva::Json(element));
      metadata.set(QStringLiteral("history"), std::move(history));
      quelva::OrderUpdate update;
      update.storeId = order->storeId;
      update.metadata = std::move(metadata);
      auto request = repository().update(std::move(update), order->id, {}, guard.token());
      (void)co_await std::move(request);
    } else {
      // Without a current store the pointer is null as well, so a missing store and missing
      // carrier settings end in the same error below.
      std::unique_ptr<quelva::DeliveryServiceBase> carrier =
          store ? ordersDetachService(*store, service, http(), plainHttp()) : nullptr;
      if (!carrier) {
        // The confirmation stays open with its general error.
        notice.escapes = true;
        throw quelva::StateError(QStringLiteral("The store has no settings for ") + service);
      }
      // A carrier that refuses to delete its parcel keeps the order linked:
      // that is a failure to report, never a cancelled link.
      co_await carrier->detach(*order);
    }
    // Checked after the await, before anything is reported: a run whose guard no longer holds ends
    // without a notice. The same test follows the awaits of the other actions and also opens their
    // catch blocks, since a failure can arrive just as late.
    if (!guard) co_return;
    notice.kind = OrdersNotice::Kind::linkCancelled;
  } catch (const std::exception&) {
    if (!guard) co_return;
    notice.kind = OrdersNotice::Kind::linkCancelFailed;
    notice.error = std::current_exception();
    // Decides whether the error is also let through as a general one. For Ecotrack it is let
    // through whatever its type, for Noest only when it is neither a validation nor an HTTP error.
    // For the other services escapes keeps the value it had, which is true when the settings were
    // missing.
    bool ownReport = true;
    if (service == QLatin1String(quelva::carrier_names::kEcotrack)) ownReport = false;
    if (service == QLatin1String(quelva::carrier_names::kNoest)) {
      try {
        // Rethrows the exception being handled by the outer block, purely to sort it by type. The
        // two empty handlers must stay ahead of the std::exception one, because the first matching
        // handler is taken.
        throw;
      } catch (const quelva::QuelvaValidationException&) {
      } catch (const quelva::HttpError&) {
      } catch (const std::exception&) {
        ownReport = false;
      }
    }
    if (!ownReport) notice.escapes = true;
  }
  notify(guard, std::move(notice));
}

QCoro::Task<void> OrdersBloc::onCancelSelectedLinks(QString service, Run guard) {
  // The orders to work on are fixed here, before the first await, from the selected ones that
  // carry this carrier's data. With none of them, or without a store, the action ends without a
  // notice and leaves the selection alone.
  const OrderList linked = selectedWithCarrierData(state().selected, state().visible, service);
  const std::optional<quelva::Store> store = currentStore();
  OrdersNotice notice;
  notice.service = service;
  if (linked.isEmpty() || !store) co_return;
  if (service == QLatin1String(quelva::carrier_names::kEcotrack)) {
    try {
      if (!store->integrations.ecotrack)
        throw quelva::StateError(QStringLiteral("The store has no settings for ") + service);
      quelva::EcotrackDeliveryService carrier(*store->integrations.ecotrack, http(), store->id);
      // Several orders can share one tracking, so the request is made from the distinct trackings
      // and the counts in the reply need not match the number of orders.
      const QStringList trackings = distinctEcotrackTrackings(linked);
      const quelva::JsonObject reply = co_await carrier.deleteManyOrders(trackings);
      if (!guard) co_return;
      const quelva::Json summary = reply.value(QStringLiteral("summary"));
      // Parcels the carrier could not delete do not make the action fail. A summary with succeeded
      // 3 and failed 1 gives count 3 and failed 1 under selectedLinksCancelled, and the selection
      // is emptied. Without a summary object both counts keep their starting values.
      if (summary.isObject()) {
        const quelva::JsonObject counts(summary);
        notice.count = ordersReplyCount(counts, "succeeded");
        notice.failed = ordersReplyCount(counts, "failed");
      }
      notice.kind = OrdersNotice::Kind::selectedLinksCancelled;
    } catch (const std::exception&) {
      if (!guard) co_return;
      notice.kind = OrdersNotice::Kind::selectedLinksCancelFailed;
      notice.error = std::current_exception();
      notify(guard, std::move(notice));
      // Leaves before clearSelection below, so the orders stay selected and the action can be
      // repeated.
      co_return;
    }
  } else {
    for (const OrderRef& order : linked) {
      // Turns true only after detach has returned. A thrown error and a null carrier both leave it
      // false, so both count as failed and the loop goes on to the next order. With three orders
      // of which the second throws, the notice carries count 2 and failed 1.
      bool detached = false;
      try {
        std::unique_ptr<quelva::DeliveryServiceBase> carrier = ordersDetachService(*store, service, http(), plainHttp());
        if (carrier) {
          co_await carrier->detach(*order);
          detached = true;
        }
      } catch (const std::exception&) {
      }
      if (!guard) co_return;
      ++(detached ? notice.count : notice.failed);
    }
    notice.kind = OrdersNotice::Kind::selectedLinksCancelled;
  }
  clearSelection(guard);
  notify(guard, std::move(notice));
}

QCoro::Task<void> OrdersBloc::onDeleteSelected(Run guard) {
  // A copy of the selection, since the state may change while a deletion is awaited and the loop
  // must not walk a list that changes under it.
  const OrderList orders = state().selected;
  OrdersNotice notice;
  for (const OrderRef& order : orders) {
    try {
      auto request = repository().remove(order->id);
      co_await std::move(request);
    } catch (const std::exception&) {
      notice.error = std::current_exception();
    }
    if (!guard) co_return;
    // Ends at the first failure with the count of orders deleted so far. If the third of four
    // fails, count is 2, the fourth is not tried and all four stay selected, although the first
    // two are already gone from the server.
    if (notice.error) {
      notice.kind = OrdersNotice::Kind::selectedDeleteFailed;
      notify(guard, std::move(notice));
      co_return;
    }
    ++notice.count;
  }
  clearSelection(guard);
  notice.kind = OrdersNotice::Kind::selectedDeleted;
  notify(guard, std::move(notice));
}

QCoro::Task<void> OrdersBloc::onAssign(OrderRef single, QString memberId, Run guard) {
  const std::optional<quelva::Store> store = currentStore();
  if (!store) co_return;
  // A given order takes precedence and the selection is then ignored; a null one means the
  // selection is assigned.
  const QStringList ids = single ? QStringList{single->id} : ordersIdsOf(state().selected);
  if (ids.isEmpty()) co_return;
  OrdersNotice notice;
  try {
    // The request is chosen by the number of ids, but the notice by where they came from: a
    // selection of one order uses the single request and still reports selectedAssigned.
    if (ids.size() == 1) {
      auto request = repository().assign(memberId, ids.first(), store->id, guard.token());
      (void)co_await std::move(request);
    } else {
      auto request = repository().assignMany(memberId, ids, store->id, guard.token());
      (void)co_await std::move(request);
    }
    if (!guard) co_return;
    notice.kind = single ? OrdersNotice::Kind::orderAssigned : OrdersNotice::Kind::selectedAssigned;
    notice.count = ids.size();
    // Assigning one order from its own row must not drop a selection the user has built up
    // elsewhere in the list.
    if (!single) clearSelection(guard);
  } catch (const std::exception&) {
    if (!guard) co_return;
    notice.kind = single ? OrdersNotice::Kind::orderAssignFailed : OrdersNotice::Kind::selectedAssignFailed;
    notice.error = std::current_exception();
  }
  notify(guard, std::move(notice));
}

QCoro::Task<void> OrdersBloc::onDispatch(quelva::OrdersDispatchStrategy strategy, Run guard) {
  const std::optional<quelva::Store> store = currentStore();
  const QStringList ids = ordersIdsOf(state().selected);
  if (!store || ids.isEmpty()) co_return;
  OrdersNotice notice;
  try {
    auto request = repository().dispatch(ids, store->id, std::move(strategy), guard.token());
    const quelva::Json reply = co_await std::move(request);
    if (!guard) co_return;
    notice.kind = OrdersNotice::Kind::selectedDispatched;
    // The number comes from the server's reply, not from ids.size(), so the notice tells how many
    // orders were really shared out.
    notice.count = quelva::OrderRepository::dispatchedCount(reply);
    clearSelection(guard);
  } catch (const std::exception&) {
    if (!guard) co_return;
    notice.kind = OrdersNotice::Kind::selectedDispatchFailed;
    notice.error = std::current_exception();
  }
  notify(guard, std::move(notice));
}

QCoro::Task<void> OrdersBloc::onPixelEvents(orders_event::SendSelectedPixelEvents send, Run guard) {
  const std::optional<quelva::Store> store = currentStore();
  const QStringList ids = ordersIdsOf(state().selected);
  if (!store || ids.isEmpty()) co_return;
  OrdersNotice notice;
  notice.eventName = send.eventName;
  // Held here: the requests refer to it until they end.
  quelva::Actions pixelActions = actions();
  try {
    quelva::JsonObject reply;
    // The event arrives as a plain int, and meta tells which enumeration it belongs to. The two
    // must be set together by the sender of the event: the casts accept any int and would turn a
    // value of the other pixel's enumeration into a different event.
    if (send.meta) {
      auto request = pixelActions.sendEventsToMetaPixel(
          static_cast<quelva::SendEventToMetaPixelActionEvents>(send.event), ids, store->id, guard.token());
      reply = co_await std::move(request);
    } else {
      auto request = pixelActions.sendEventsToTiktokPixel(
          static_cast<quelva::SendEventToTiktokPixelActionEvents>(send.event), ids, store->id, guard.token());
      reply = co_await std::move(request);
    }
    if (!guard) co_return;
    notice.kind = OrdersNotice::Kind::pixelEventsSent;
    // Orders whose event failed are only counted: totals of 5 orders, 4 successful and 1 failed
    // still give pixelEventsSent and empty the selection. Only an exception leads to
    // pixelEventsFailed.
    notice.count = ordersReplyCount(reply, "totalSuccessfulEvents");
    notice.failed = ordersReplyCount(reply, "totalFailedEvents");
    notice.total = ordersReplyCount(reply, "totalOrders");
    clearSelection(guard);
  } catch (const std::exception&) {
    if (!guard) co_return;
    notice.kind = OrdersNotice::Kind::pixelEventsFailed;
    notice.error = std::current_exception();
  }
  notify(guard, std::move(notice));
}

QCoro::Task<void> OrdersBloc::onSendToZimou(OrderRef order, QString noName, Run guard) {
  OrdersNotice notice;
  // The mark is what tells a sent order: without this check every press
  // would create one more parcel at the carrier.
  if (zimouIsSent(*order) || zimouSent_.contains(order->id)) {
    notice.kind = OrdersNotice::Kind::zimouAlreadySent;
    notify(guard, std::move(notice));
    co_return;
  }
  // Set before the first co_await, so a second press during the request finds the id and is
  // refused; the mark on the order itself appears only once the parcel is recorded. A reported
  // send failure takes the id out again to allow another try.
  zimouSent_.insert(order->id);
  const std::optional<quelva::Store> store = currentStore();
  const QString storeId = store ? store->id : state().storeId;
  try {
    // Through the send journal, as every carrier send: a parcel of this
    // order that exists unrecorded is recorded, never sent again; one of
    // unknown outcome, at another carrier or on a damaged journal makes the
    // send refuse (DispatchBlockedError) so that the screen asks first.
    const std::optional<quelva::UnrecordedParcel> kept =
        dispatchIsElsewhere(order->id, QString::fromLatin1(quelva::carrier_names::kZimou))
            ? std::nullopt
            : quelva::DispatchLedger::current().unrecorded(order->id);
    quelva::Json entry;
    if (kept) {
      // The reply kept from the earlier send takes the place of a new one: no request goes out,
      // and the recording below runs as if the carrier had just answered.
      entry = kept->reply;
    } else {
      // Tells an accepted parcel from any other answer: either a "data" object or a
      // "tracking_code" text is enough.
      const quelva::CarrierReplyShape shape = [](const quelva::Json& answer) {
        return quelva::carrierReplyWithObject("data")(answer) || quelva::carrierReplyWithText("tracking_code")(answer);
      };
      const QStringList sentIds{order->id};
      const quelva::CarrierParcelReader parcelReader = zimouParcelOf(order->id);
      const QString path = quelva::storeIntegrationPath(storeId, QStringLiteral("zimou/send"));
      const quelva::HttpResponse reply =
          co_await quelva::postCarrierSend(http(), storeId, QString::fromLatin1(quelva::carrier_names::kZimou), path,
                                           zimouDirectSendBody(*order, noName), sentIds, shape, parcelReader);
      entry = zimouEntryOf(reply.data());
    }
    if (!guard) co_return;
    // Recording has its own try so that its failure does not reach the outer catch. That one would
    // remove the id from zimouSent_ and report zimouSendFailed, inviting a second send of a parcel
    // that already exists. Here the notice stays zimouSent and carries the error beside it.
    try {
      const quelva::Order sent = *order;
      co_await recordZimouParcel(storeId, sent, entry, http());
    } catch (const std::exception&) {
      // The parcel exists: the send succeeded, the mark's failure is told.
      if (!guard) co_return;
      notice.error = std::current_exception();
    }
    if (!guard) co_return;
    notice.kind = OrdersNotice::Kind::zimouSent;
  } catch (const std::exception&) {
    if (!guard) co_return;
    zimouSent_.remove(order->id);
    notice.kind = OrdersNotice::Kind::zimouSendFailed;
    notice.error = std::current_exception();
  }
  notify(guard, std::move(notice));
}

// Unlike the actions above, this one sends no notice: failures reach the awaiting caller as
// exceptions. Ecotrack finds the label from the order, ZR Express and Maystro from trackingNumber.
// A service other than these three ends in the same error as missing settings.
QCoro::Task<QUrl> OrdersBloc::carrierLabelUrl(quelva::Order order, QString service, QString trackingNumber) const {
  const std::optional<quelva::Store> store = currentStore();
  namespace names = quelva::carrier_names;
  const std::function missing = [&] {
    return quelva::StateError(QStringLiteral("The store has no settings for ") + service);
  };
  if (!store) throw missing();
  if (service == QLatin1String(names::kEcotrack)) {
    if (!store->integrations.ecotrack) throw missing();
    quelva::EcotrackDeliveryService carrier(*store->integrations.ecotrack, http(), store->id);
    const QUrl address = co_await carrier.downloadLabelUri(std::move(order));
    co_return address;
  }
  if (service == QLatin1String(names::kZrexpress)) {
    if (!store->integrations.zrexpress) throw missing();
    quelva::ZrexpressDeliveryService carrier(*store->integrations.zrexpress, http(), store->id);
    const QStringList numbers{trackingNumber};
    const quelva::ZrexpressIndividualLabelsResponse reply = co_await carrier.getIndividualLabels(store->id, numbers);
    // A reply without label files gives an empty QUrl, not an exception, so callers must check the
    // address before opening it. When files are present, the first is used, as only one number was
    // asked for.
    QUrl address = reply.parcelLabelFiles.isEmpty() ? QUrl() : QUrl(reply.parcelLabelFiles.first().fileUrl);
    co_return address;
  }
  if (service == QLatin1String(names::kMaystro)) {
    if (!store->integrations.maystroDelivery) throw missing();
    quelva::MaystroDeliveryService carrier(*store->integrations.maystroDelivery, http(), store->id);
    const QStringList numbers{trackingNumber};
    const quelva::MaystroIndividualLabelsResponse reply = co_await carrier.getIndividualLabels(store->id, numbers);
    QUrl address = reply.parcelLabelFiles.isEmpty() ? QUrl() : QUrl(reply.parcelLabelFiles.first().fileUrl);
    co_return address;
  }
  throw missing();
}

// Asks for all the numbers in one request and returns the address of the single file that covers
// them, where carrierLabelUrl handles one parcel. Missing store or settings throw before any
// request is made.
QCoro::Task<QUrl> OrdersBloc::zrexpressLabelsUrl(QStringList trackingNumbers) const {
  const std::optional<quelva::Store> store = currentStore();
  if (!store || !store->integrations.zrexpress)
    throw quelva::StateError(QStringLiteral("The store has no settings for zrexpress"));
  quelva::ZrexpressDeliveryService carrier(*store->integrations.zrexpress, http(), store->id);
  const quelva::ZrexpressLabelsResponse reply = co_await carrier.getLabels(store->id, std::move(trackingNumbers));
  QUrl address(reply.fileUrl);
  co_return address;
}

}  // namespace ravureda
