/*
 * Runs the bulk send of orders to Yalidine on top of CarrierBulkSend, filling in the address
 * check, the sends and the texts. requests_ runs parallel to the base's rows and a row index ties
 * the two together, so neither may be reordered alone. Requests arrive built, can be replaced by a
 * merchant's edit or by the background re-matching, and pass through outgoing() just before a
 * send. The carrier's replies are then rewritten into the common bulk result. saved_,
 * rematchSerial_ and rematching_ decide whether a re-matching that comes back late may still
 * change requests_.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_session.h"

#include "quelva/integrations/delivery/bulk_send_result.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/integrations/yalidine/yalidine_delivery_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_yalidine.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace ravureda {
namespace {

const Translations& yalidineBulkTexts() { return LocaleSettings::instance().currentTranslations(); }

// A store without the integration yields a service with default settings instead of an exception
// here.
quelva::YalidineDeliveryService yalidineBulkService(const quelva::Store& store, quelva::HttpClient& http) {
  return quelva::YalidineDeliveryService(store.integrations.yalidine.value_or(quelva::YalidineDeliveryIntegration{}),
                                         http);
}

QList<quelva::Order> yalidineBulkOrders(const QList<YalidineBulkOrderState>& rows) {
  QList<quelva::Order> orders;
  orders.reserve(rows.size());
  for (const YalidineBulkOrderState& row : rows) orders.append(row.order);
  return orders;
}

// A missing key or a value that is not a string reads as an empty string, so a numeric tracking
// would be lost here.
QString yalidineReplyText(const quelva::Json& reply, const QString& key) {
  const quelva::Json value = reply.value(key);
  return value.isString() ? value.toString() : QString();
}

quelva::JsonObject yalidineReplyRow(const QString& orderId) {
  quelva::JsonObject row;
  row.set(QStringLiteral("reference"), orderId);
  return row;
}

}  // namespace

DispatchBulkAddress yalidineBulkAddress(const quelva::YalidineOrderCreateRequest& request) {
  return DispatchBulkAddress{request.toWilayaName, request.toCommuneName, request.isStopDesk};
}

// One order can stand in both lists: with A lacking both parts and B lacking only the city, the
// first line names A and the second names A, B. The ids keep the order of the rows.
std::optional<QString> dispatchBulkMissingAddress(const QList<DispatchBulkRow>& rows) {
  QStringList noState;
  QStringList noCity;
  for (const DispatchBulkRow& row : rows) {
    if (!row.hasState()) noState << row.order->id;
    if (!row.hasCity()) noCity << row.order->id;
  }
  if (noState.isEmpty() && noCity.isEmpty()) return std::nullopt;
  const auto& texts = yalidineBulkTexts().ordersView().dialogs();
  QStringList lines;
  if (!noState.isEmpty()) lines << texts.ordersMissingState(noState.join(QStringLiteral(", ")));
  if (!noCity.isEmpty()) lines << texts.ordersMissingCity(noCity.join(QStringLiteral(", ")));
  return lines.join(u'\n');
}

// The store is handed to the base without a move because the next initializer still reads it. Both
// the base's orders and requests_ are filled from the same `rows`, which is what makes index i
// mean one order in both.
YalidineBulkSession::YalidineBulkSession(const QList<YalidineBulkOrderState>& rows, quelva::Store store,
                                         quelva::HttpClient& http, QObject* parent)
    : CarrierBulkSend(yalidineBulkOrders(rows), store, QStringLiteral("YalidineBulkSend"), http, parent),
      forceFreeShipping_(store.integrations.yalidine && store.integrations.yalidine->forceFreeShipping) {
  // requests_ has to be complete before the two base calls below, since addressOf() reads it by
  // row index.
  requests_.reserve(rows.size());
  for (const YalidineBulkOrderState& row : rows) requests_.append(row.request);
  takeBuiltRequests();
  // Sends of unknown outcome wait for their check; parcels created earlier
  // whose recording failed are recorded by their resend.
  startFromLedger();
}

YalidineBulkSession::~YalidineBulkSession() = default;

// Either sign is enough: the flag on the row, or the ledger's standing for the order id, which
// does not depend on this session's rows.
bool YalidineBulkSession::resendRecordsOnly(int row) const {
  return rows().at(row).unrecorded || quelva::DispatchLedger::current().standing(rows().at(row).order->id) ==
                                          quelva::DispatchStanding::unrecorded;
}

QString YalidineBulkSession::statusMessage(const CarrierBulkRow& row) const {
  const Translations& texts = yalidineBulkTexts();
  switch (row.status) {
    case CarrierBulkStatus::success:
    case CarrierBulkStatus::skipped:
      // A resend reads as the single send does; a run's row as the bulk reply.
      if (row.sentAlone) return texts.ordersView().dialogs().ecotrack().sentWithTracking(row.trackingNumber.value_or(QString()));
      // A run's row without a tracking number still reads as sent, with the "unavailable" text in
      // its place; a row sent alone shows an empty string there.
      return texts.yalidine().status().sentWithTracking(
          row.trackingNumber.value_or(texts.yalidine().bulkSend().unavailable()));
    case CarrierBulkStatus::failed:
      return row.errorMessage().value_or(texts.ordersView().dialogs().unknownError());
    case CarrierBulkStatus::pending:
    case CarrierBulkStatus::validating:
    case CarrierBulkStatus::sending:
      break;
  }
  return {};
}

std::optional<QString> YalidineBulkSession::pendingLine(const CarrierBulkRow& row) const {
  const auto& texts = yalidineBulkTexts().ordersView().dialogs();
  // An edit outranks the spent run: a row edited after a run says its changes were not sent, not
  // merely that it is pending.
  if (row.edited) return texts.ecotrack().updatedNotSent();
  if (runSpent()) return texts.bulk().pending();
  return std::nullopt;
}

std::optional<QString> YalidineBulkSession::selectionCheck() const {
  QList<DispatchBulkRow> shown;
  shown.reserve(rows().size());
  // Addresses are read from requests_ at the time of the check, so saved edits and re-matched
  // communes count, not the addresses the rows were opened with.
  for (int i = 0; i < rows().size(); ++i) shown << DispatchBulkRow{rows().at(i).order, addressOf(i)};
  return dispatchBulkMissingAddress(shown);
}

DispatchBulkAddress YalidineBulkSession::addressOf(int row) const { return yalidineBulkAddress(requests_.at(row)); }

// Works on a copy: with forcing on, a request holding freeShipping = false goes out as true while
// requests_ keeps false. Only that one field is set in the changes.
quelva::YalidineOrderCreateRequest YalidineBulkSession::outgoing(const quelva::YalidineOrderCreateRequest& request) const {
  if (!forceFreeShipping_) return request;
  quelva::YalidineRequestChanges changes;
  changes.freeShipping = true;
  return request.copyWith(changes);
}

void YalidineBulkSession::startRematching() {
  // Numbers the attempts so that an older one cannot act for a newer one. If attempt 1 is still
  // running when attempt 2 starts, its timer and its result both compare 1 with 2 and leave the
  // state alone.
  const quint64 serial = ++rematchSerial_;
  rematching_ = true;
  // Expiry only clears the flag; the lookups keep running. rematchSettled(false) follows when the
  // preparation itself comes back and finds the flag down.
  rematchLimit_ = timing::clock().singleShot(kRematchLimit, this, [this, serial] {
    if (serial != rematchSerial_ || !rematching_) return;
    rematching_ = false;
    qDebug().noquote() << QStringLiteral("City matching timeout, proceeding without city matching");
  });
  // Started last because a QCoro task runs at once, up to its first suspension: the serial, the
  // flag and the timer must already be in place if it ends early. The task is not awaited here.
  rematch(serial);
}

QCoro::Task<void> YalidineBulkSession::rematch(quint64 serial) {
  // The dialog can close while the lookups run and take the session with it. Members may be
  // touched after the await only once this pointer has been checked.
  const QPointer<YalidineBulkSession> self(this);
  const QList<quelva::Order> orders = ordersOf([&] {
    QList<int> all;
    for (int i = 0; i < rows().size(); ++i) all << i;
    return all;
  }());
  // The store and the orders are copied into the coroutine before it suspends, so the preparation
  // does not lean on the session's own data.
  const quelva::Store shop = store();
  const quelva::YalidineDeliveryIntegration integration =
      shop.integrations.yalidine.value_or(quelva::YalidineDeliveryIntegration{});
  QList<YalidineBulkOrderState> fresh;
  try {
    fresh = co_await initializeOrderStatesWithCityMatching(orders, shop, integration, http());
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    // An older attempt that fails must not lower the flag or cancel the timer of the newer one.
    // The signal below is still emitted for it, with false.
    if (self && serial == rematchSerial_) {
      rematching_ = false;
      rematchLimit_.cancel();
    }
    qDebug().noquote() << QStringLiteral("Background city matching failed: ") + errorLogText(failure);
    if (self) emit self->rematchSettled(false);
    co_return;
  }
  if (!self) co_return;
  // Past the limit (or behind a newer matching) the result is dropped.
  if (serial != rematchSerial_ || !rematching_) {
    emit rematchSettled(false);
    co_return;
  }
  rematching_ = false;
  rematchLimit_.cancel();
  // Pairs the results with the requests by index and stays within the shorter list.
  const qsizetype both = std::min(fresh.size(), requests_.size());
  for (qsizetype i = 0; i < both; ++i) {
    const quelva::YalidineOrderCreateRequest& found = fresh.at(i).request;
    // The default build falls back to the order's own city text, so an empty commune means the
    // order names no city. Such a row keeps the request it has.
    if (found.toCommuneName.isEmpty()) continue;
    // A request the merchant saved while the matching ran is the one to
    // send: the matching only ever guessed.
    if (saved_.contains(rows().at(i).order->id)) continue;
    requests_[i] = found;
  }
  // Announced after the whole loop, so that listeners see the requests in their final state, and
  // before the settled signal.
  addressChanged();
  emit rematchSettled(true);
}

DispatchBulkNotice YalidineBulkSession::saveEdit(int row, quelva::YalidineOrderCreateRequest request) {
  const QString orderId = rows().at(row).order->id;
  // Marked before the request is replaced, so a re-matching still under way skips this order when
  // it finishes.
  saved_.insert(orderId);
  replaceRequest(requests_, row, std::move(request), QStringLiteral("Updating request for order "));
  return DispatchBulkNotice{DispatchBulkNotice::Kind::info,
                            yalidineBulkTexts().ordersView().dialogs().ecotrack().changesSaved(orderId)};
}

QCoro::Task<DispatchBulkNotice> YalidineBulkSession::resend(int row,
                                                            std::optional<quelva::YalidineOrderCreateRequest> request) {
  // No request for a row that needs one means there is nothing to send: an empty notice is
  // returned and the row stays as it was.
  if (!request && !resendRecordsOnly(row)) co_return DispatchBulkNotice{};
  if (request) {
    saved_.insert(rows().at(row).order->id);
    replaceRequest(requests_, row, std::move(*request), QStringLiteral("Updating request for order "));
  }
  // The base gets a guarded pointer since the session may be deleted during the send. After this
  // await only the local notice is used; reading a member here would need a check first.
  const DispatchBulkNotice notice = co_await resendCarrierBulkRow(QPointer<CarrierBulkSend>(this), row);
  co_return notice;
}

// Sends the given rows in one service call and translates its three lists: created and skipped
// orders both land in `created`, failed ones in `failed`. An exception from the service passes to
// the caller.
QCoro::Task<quelva::DeliveryBulkSendApiResult> YalidineBulkSession::sendMany(QList<int> rows) {
  const QList<quelva::Order> orders = ordersOf(rows);
  QList<quelva::YalidineOrderCreateRequest> requests;
  // The rows keep their own value; only what goes out is forced.
  for (const int row : std::as_const(rows)) requests.append(outgoing(requests_.at(row)));
  quelva::YalidineDeliveryService service = yalidineBulkService(store(), http());
  const quelva::YalidineBulkSendResult result = co_await service.sendMany(orders, requests);

  quelva::DeliveryBulkSendApiResult read;
  for (const quelva::YalidineBulkCreated& created : result.created) {
    quelva::JsonObject row = yalidineReplyRow(created.orderId);
    // The label stands in when the reply has no tracking. With neither, the key is left out
    // altogether.
    if (const std::optional<QString> tracking = created.tracking ? created.tracking : created.label)
      row.set(QStringLiteral("tracking"), *tracking);
    read.created.append(std::move(row));
  }
  // Orders that already had a parcel were not sent again: they stand as sent.
  for (const quelva::JsonObject& skipped : result.skipped) {
    quelva::JsonObject row = yalidineReplyRow(skipped.value(QStringLiteral("order_id")).toString());
    row.set(QStringLiteral("tracking"), yalidineReplyText(quelva::Json(skipped), QStringLiteral("tracking")));
    read.created.append(std::move(row));
  }
  for (const quelva::YalidineBulkFailed& failed : result.failed) {
    quelva::JsonObject row = yalidineReplyRow(failed.orderId);
    // The id goes under two keys and the error text under two as well, so a reader that looks for
    // either name finds it.
    row.set(QStringLiteral("order_id"), failed.orderId);
    row.set(QStringLiteral("message"), failed.error);
    row.set(QStringLiteral("error"), failed.error);
    read.failed.append(std::move(row));
  }
  // Parcels that exist but were not recorded travel on unchanged beside the created and failed
  // rows.
  read.unrecorded = result.unrecorded;
  co_return read;
}

QCoro::Task<std::optional<QString>> YalidineBulkSession::sendOne(int row) {
  // The order and the outgoing request are taken as copies before the await, so an edit made
  // during the send does not alter what is being sent.
  const quelva::Order order = orderOf(row);
  const quelva::YalidineOrderCreateRequest sent = outgoing(requests_.at(row));
  quelva::YalidineDeliveryService service = yalidineBulkService(store(), http());
  const quelva::YalidineSendResult result = co_await service.send(order, sent);
  co_return result.tracking;
}

QCoro::Task<std::optional<QString>> YalidineBulkSession::recordOne(int row, quelva::UnrecordedParcel parcel) {
  const quelva::Order order = orderOf(row);
  quelva::YalidineDeliveryService service = yalidineBulkService(store(), http());
  // The parcel exists at the carrier: record it, never send it again.
  co_await service.recordParcel(order, parcel.reply);
  // The tracking number comes from the reply kept with the parcel, since recording is not a send
  // and its result is not used.
  co_return carrierBulkReplyText(parcel.reply.value(QStringLiteral("tracking")));
}

QString YalidineBulkSession::noReplyText() const { return yalidineBulkTexts().yalidine().bulkSend().orderNotInResponse(); }

std::optional<QString> YalidineBulkSession::ownUnrecordedText(const quelva::UnrecordedParcel& parcel) const {
  return yalidineBulkTexts().yalidine().bulkSend().parcelNotRecorded(
      yalidineReplyText(parcel.reply, QStringLiteral("tracking")));
}

// The kind of failure is ignored: the same rules serve them all.
CarrierFailureRules YalidineBulkSession::failureRules(FailureOf) const { return dispatchBulkFailureRules(); }

CarrierBulkSend::RunFailureReader YalidineBulkSession::runFailureReader() const {
  // Every row of the run shows the failure, with its field messages.
  return [](const std::exception_ptr& failure) {
    return rowsFailWith(failure, dispatchBulkFailureRules());
  };
}

CarrierBulkSummaryWords YalidineBulkSession::summaryWords() const {
  // The third argument of the mixed result is dropped because Yalidine's sentence takes only the
  // sent and the failed part.
  return carrierBulkSelectionWords(
      [](const QString& rows) { return yalidineBulkTexts().yalidine().results().allSent(rows); },
      [](const QString& sent, const QString& failed, const QString&) {
        return yalidineBulkTexts().yalidine().results().sentWithFailures(sent, failed);
      });
}

}  // namespace ravureda

#include "moc_yalidine_bulk_session.cpp"
