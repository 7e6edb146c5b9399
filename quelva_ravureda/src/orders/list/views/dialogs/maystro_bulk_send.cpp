/*
 * Supplies the Maystro parts of a bulk send, whose rows and run belong to the base class. The
 * constructor marks the orders that already have a Maystro id as skipped before it starts from the
 * ledger. buildRequest adds default requests to a list that the address and both ways of sending
 * later read by row number. Each call to the carrier makes its own service from the store's
 * integration, and failures are worded by one set of rules.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/maystro_bulk_send.h"

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/maystro_delivery/maystro_delivery_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"

namespace ravureda {
namespace {

// Looked up at each use and not stored, so the texts follow a change of language.
const auto& maystroBulkTexts() {
  return LocaleSettings::instance().currentTranslations().app().orders().dialogs().maystro();
}

// A store without the integration gets a default one here, so making the service does not depend
// on it being set.
quelva::MaystroDeliveryService maystroBulkService(const quelva::Store& store, quelva::HttpClient& http) {
  return quelva::MaystroDeliveryService(store.integrations.maystroDelivery.value_or(quelva::MaystroDeliveryIntegration{}),
                                        http, store.id);
}

}  // namespace

MaystroBulkSend::MaystroBulkSend(const QList<quelva::Order>& orders, quelva::Store store, quelva::HttpClient& http,
                                 QObject* parent)
    : CarrierBulkSend(orders, std::move(store), QStringLiteral("MaystroBulkSend"), http, parent) {
  requests_.reserve(orders.size());
  for (int i = 0; i < orders.size(); ++i)
    if (quelva::maystroDeliveryOrderId(orders.at(i))) startSkipped(i);
  // Called here and not in the base's constructor, because this class's overrides and requests_
  // exist only from this point on.
  startFromLedger();
}

bool MaystroBulkSend::buildRequest(int row) {
  // Appends, so an index in requests_ equals its row only while rows are built once each, in order
  // from 0. request(), addressOf and the sends all rely on that match.
  requests_.append(quelva::MaystroDeliveryService::buildDefaultRequest(orderOf(row)));
  return true;
}

QString MaystroBulkSend::statusMessage(const CarrierBulkRow& row) const {
  const auto& status = maystroBulkTexts().status();
  return carrierBulkStatusLine(row, status, status.sent(), CarrierBulkSkipLine::generic);
}

DispatchBulkAddress MaystroBulkSend::addressOf(int row) const {
  const quelva::MaystroCreateOrderRequest& r = requests_.at(row);
  return DispatchBulkAddress{r.stateCode, r.deliveryAddress.city, false};
}

QCoro::Task<quelva::DeliveryBulkSendApiResult> MaystroBulkSend::sendMany(QList<int> rows) {
  const QList<quelva::Order> orders = ordersOf(rows);
  QList<quelva::MaystroCreateOrderRequest> requests;
  // Follows the order of rows, so that requests pair by position with the orders taken from the
  // same list: rows 2 and 5 give the requests of 2, then 5.
  for (const int row : std::as_const(rows)) requests << requests_.at(row);
  quelva::MaystroDeliveryService service = maystroBulkService(store(), http());
  quelva::DeliveryBulkSendApiResult result = co_await service.sendMany(orders, requests);
  co_return result;
}

QCoro::Task<std::optional<QString>> MaystroBulkSend::sendOne(int row) {
  // Order and request are copied into the coroutine's frame, so the send does not lean on the row
  // lists while it waits.
  const quelva::Order order = orderOf(row);
  const quelva::MaystroCreateOrderRequest request = requests_.at(row);
  quelva::MaystroDeliveryService service = maystroBulkService(store(), http());
  const quelva::MaystroCreateOrderResponse sent = co_await service.send(order, request);
  std::optional<QString> tracking = sent.trackingNumber;
  co_return tracking;
}

QCoro::Task<std::optional<QString>> MaystroBulkSend::recordOne(int row, quelva::UnrecordedParcel parcel) {
  const quelva::Order order = orderOf(row);
  quelva::MaystroDeliveryService service = maystroBulkService(store(), http());
  co_await service.recordParcel(order, parcel.reply);
  // Read only after the recording has succeeded; a reply that is no object gives no tracking, yet
  // the parcel stays recorded.
  std::optional<QString> tracking = parcel.reply.isObject()
                                        ? carrierBulkReplyText(parcel.reply.value(QStringLiteral("trackingNumber")))
                                        : std::nullopt;
  co_return tracking;
}

std::optional<QString> MaystroBulkSend::createdTracking(const quelva::JsonObject& entry) const {
  return carrierBulkReplyText(entry.value(QStringLiteral("trackingNumber")));
}

QString MaystroBulkSend::noReplyText() const { return maystroBulkTexts().errors().noResponseServer(); }

CarrierFailureRules maystroBulkFailureRules(CarrierBulkSend::FailureOf failure) {
  CarrierFailureRules rules;
  rules.byKind = false;
  rules.other = CarrierFailureRules::Other::quoted;
  // Set for a run's failure only; any other keeps the default. Both functions fetch their text
  // when called, so they speak the language of that moment.
  if (failure == CarrierBulkSend::FailureOf::run) rules.unexpected = [] { return maystroBulkTexts().errors().unexpectedError(); };
  rules.otherLine = [](const QString& text) { return maystroBulkTexts().errors().unexpectedErrorWithError(text); };
  return rules;
}

CarrierFailureRules MaystroBulkSend::failureRules(FailureOf failure) const { return maystroBulkFailureRules(failure); }

}  // namespace ravureda

#include "moc_maystro_bulk_send.cpp"
