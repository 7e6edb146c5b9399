#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_session.h"

#include "quelva/core/quelva.h"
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
#include <memory>

namespace ravureda {
namespace {

const Translations& yalidineBulkTexts() { return LocaleSettings::instance().currentTranslations(); }

quelva::YalidineDeliveryService yalidineBulkService(const quelva::Store& store) {
  return quelva::YalidineDeliveryService(store.integrations.yalidine.value_or(quelva::YalidineDeliveryIntegration{}),
                                         quelva::qv().client());
}

QList<DispatchBulkRow> yalidineNeutralRows(const QList<YalidineBulkOrderState>& rows) {
  QList<DispatchBulkRow> neutral;
  neutral.reserve(rows.size());
  for (const YalidineBulkOrderState& row : rows)
    neutral.append(DispatchBulkRow{std::make_shared<const quelva::Order>(row.order), yalidineBulkAddress(row.request), row.validationError, row.statusMessage,
                                   row.isSuccess, row.isSending});
  return neutral;
}

QString yalidineReplyText(const quelva::Json& reply, const QString& key) {
  const quelva::Json value = reply.value(key);
  return value.isString() ? value.toString() : QString();
}

}  // namespace

DispatchBulkAddress yalidineBulkAddress(const quelva::YalidineOrderCreateRequest& request) {
  return DispatchBulkAddress{request.toWilayaName, request.toCommuneName, request.isStopDesk};
}

YalidineBulkSession::YalidineBulkSession(const QList<YalidineBulkOrderState>& rows, quelva::Store store, QObject* parent)
    : DispatchBulkSession(yalidineNeutralRows(rows), store,
                          store.integrations.yalidine && store.integrations.yalidine->forceFreeShipping, parent) {
  requests_.reserve(rows.size());
  for (const YalidineBulkOrderState& row : rows) requests_.append(row.request);
  // Parcels created earlier whose recording failed: their resend records them.
  const quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  for (int i = 0; i < state().rows.size(); ++i)
    if (const std::optional<quelva::UnrecordedParcel> kept = ledger.unrecorded(state().rows.at(i).order->id))
      markResendFailed(i, LaravelValidationError(yalidineBulkTexts().yalidine().bulkSend().parcelNotRecorded(
                                                     yalidineReplyText(kept->reply, QStringLiteral("tracking"))),
                                                 {}));
}

YalidineBulkSession::~YalidineBulkSession() = default;

bool YalidineBulkSession::resendRecordsOnly(int row) const {
  return quelva::DispatchLedger::current().standing(state().rows.at(row).order->id) ==
         quelva::DispatchStanding::unrecorded;
}

quelva::YalidineOrderCreateRequest YalidineBulkSession::outgoing(const quelva::YalidineOrderCreateRequest& request) const {
  if (!forceFreeShipping()) return request;
  quelva::YalidineRequestChanges changes;
  changes.freeShipping = true;
  return request.copyWith(changes);
}

void YalidineBulkSession::startRematching() {
  const quint64 serial = ++rematchSerial_;
  rematching_ = true;
  rematchLimit_ = timing::clock().singleShot(kRematchLimit, this, [this, serial] {
    if (serial != rematchSerial_ || !rematching_) return;
    rematching_ = false;
    qDebug().noquote() << QStringLiteral("City matching timeout, proceeding without city matching");
  });
  rematch(serial);
}

QCoro::Task<void> YalidineBulkSession::rematch(quint64 serial) {
  const QPointer<YalidineBulkSession> self(this);
  QList<quelva::Order> orders;
  for (const DispatchBulkRow& row : state().rows) orders.append(*row.order);
  const quelva::Store shop = store();
  const quelva::YalidineDeliveryIntegration integration =
      shop.integrations.yalidine.value_or(quelva::YalidineDeliveryIntegration{});
  QList<YalidineBulkOrderState> fresh;
  try {
    fresh = co_await initializeOrderStatesWithCityMatching(orders, shop, integration);
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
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
  const qsizetype both = std::min(fresh.size(), requests_.size());
  for (qsizetype i = 0; i < both; ++i) {
    const quelva::YalidineOrderCreateRequest& found = fresh.at(i).request;
    if (found.toCommuneName.isEmpty()) continue;
    // A request the merchant saved while the matching ran is the one to
    // send: the matching only ever guessed.
    if (saved_.contains(state().rows.at(i).order->id)) continue;
    requests_[i] = found;
    setAddress(static_cast<int>(i), yalidineBulkAddress(found));
  }
  emit rematchSettled(true);
}

DispatchBulkNotice YalidineBulkSession::saveEdit(int row, quelva::YalidineOrderCreateRequest request) {
  const QString orderId = state().rows.at(row).order->id;
  saved_.insert(orderId);
  requests_[row] = std::move(request);
  markEdited(row, yalidineBulkAddress(requests_.at(row)));
  return DispatchBulkNotice{DispatchBulkNotice::Kind::info,
                            yalidineBulkTexts().ordersView().dialogs().ecotrack().changesSaved(orderId)};
}

QCoro::Task<DispatchBulkNotice> YalidineBulkSession::resend(int row,
                                                            std::optional<quelva::YalidineOrderCreateRequest> request) {
  const quelva::Order order = *state().rows.at(row).order;
  const QString orderId = order.id;
  const std::optional<quelva::UnrecordedParcel> kept = quelva::DispatchLedger::current().unrecorded(orderId);
  if (!kept && !request) co_return DispatchBulkNotice{};
  if (request) {
    saved_.insert(orderId);
    requests_[row] = *request;
  }
  markResending(row, yalidineBulkAddress(requests_.at(row)));

  const QPointer<YalidineBulkSession> self(this);
  quelva::YalidineDeliveryService service = yalidineBulkService(store());
  QString tracking;
  std::exception_ptr failure;
  try {
    if (kept) {
      // The parcel exists at the carrier: record it, never send it again.
      const quelva::Json reply = kept->reply;
      co_await service.recordParcel(order, reply);
      tracking = yalidineReplyText(reply, QStringLiteral("tracking"));
    } else {
      const quelva::YalidineOrderCreateRequest sent = outgoing(requests_.at(row));
      const quelva::YalidineSendResult result = co_await service.send(order, sent);
      tracking = result.tracking.value_or(QString());
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return DispatchBulkNotice{};
  const auto& texts = yalidineBulkTexts().ordersView().dialogs().ecotrack();
  if (!failure) {
    markResent(row, texts.sentWithTracking(tracking));
    co_return DispatchBulkNotice{DispatchBulkNotice::Kind::success, texts.orderResent(orderId)};
  }
  LaravelValidationError shown = readCarrierFailure(failure, dispatchBulkFailureRules()).asError();
  try {
    std::rethrow_exception(failure);
  } catch (const quelva::ParcelRecordingError& recording) {
    const QString parcelTracking = yalidineReplyText(recording.parcel().reply, QStringLiteral("tracking"));
    shown = LaravelValidationError(yalidineBulkTexts().yalidine().bulkSend().parcelNotRecorded(parcelTracking), {});
  } catch (...) {
  }
  markResendFailed(row, shown);
  co_return DispatchBulkNotice{DispatchBulkNotice::Kind::error, texts.resendFailed(shown.message())};
}

QCoro::Task<DispatchBulkSession::RunOutcome> YalidineBulkSession::sendAll() {
  QList<quelva::Order> orders;
  QList<quelva::YalidineOrderCreateRequest> requests;
  for (int i = 0; i < state().rows.size(); ++i) {
    // The rows the run took: not those whose order the ledger holds.
    if (!state().rows.at(i).isSending) continue;
    orders.append(*state().rows.at(i).order);
    // The rows keep their own value; only what goes out is forced.
    requests.append(outgoing(requests_.at(i)));
  }
  quelva::YalidineDeliveryService service = yalidineBulkService(store());
  const quelva::YalidineBulkSendResult result = co_await service.sendMany(orders, requests);

  const Translations& texts = yalidineBulkTexts();
  RunOutcome outcome;
  for (const quelva::YalidineBulkCreated& created : result.created) {
    const QString tracking = created.tracking.value_or(created.label.value_or(texts.yalidine().bulkSend().unavailable()));
    outcome.created.insert(created.orderId, texts.yalidine().status().sentWithTracking(tracking));
  }
  // Orders that already had a parcel were not sent again: they stand as sent.
  for (const quelva::JsonObject& skipped : result.skipped) {
    const QString orderId = skipped.value(QStringLiteral("order_id")).toString();
    outcome.created.insert(orderId, texts.yalidine().status().sentWithTracking(
                                        yalidineReplyText(quelva::Json(skipped), QStringLiteral("tracking"))));
  }
  for (const quelva::YalidineBulkFailed& failed : result.failed) {
    quelva::JsonObject row;
    row.set(QStringLiteral("reference"), failed.orderId);
    row.set(QStringLiteral("order_id"), failed.orderId);
    row.set(QStringLiteral("message"), failed.error);
    row.set(QStringLiteral("error"), failed.error);
    outcome.failed.insert(failed.orderId, quelva::deliveryBulkFailedUserMessage(quelva::deliveryBulkFailedItemFromMap(row)));
  }
  for (const quelva::UnrecordedParcel& parcel : result.unrecorded) {
    outcome.unrecorded.insert(parcel.orderId, texts.yalidine().bulkSend().parcelNotRecorded(
                                                  yalidineReplyText(parcel.reply, QStringLiteral("tracking"))));
  }
  co_return outcome;
}

QString YalidineBulkSession::runResultText(int sent, int failed) const {
  return yalidineBulkTexts().yalidine().results().sentWithFailures(QString::number(sent), QString::number(failed));
}

QString YalidineBulkSession::allSentText(int count) const {
  return yalidineBulkTexts().yalidine().results().allSent(QString::number(count));
}

QString YalidineBulkSession::missingFromReplyText() const {
  return yalidineBulkTexts().yalidine().bulkSend().orderNotInResponse();
}

}  // namespace ravureda

#include "moc_yalidine_bulk_session.cpp"
