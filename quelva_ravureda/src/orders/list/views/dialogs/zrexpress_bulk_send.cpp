/*
 * Builds, checks, sends and records ZR Express parcels for a batch of orders, on top of the
 * CarrierBulkSend base. requests_ runs parallel to the rows: buildRequest() fills it,
 * updateOrderRequest() replaces an entry, and validation, address display and both sends read it
 * by row index. Network work goes through a ZrexpressDeliveryService made anew for each call from
 * the store's integration. Bulk reply entries and kept parcels share zrexpressBulkRowTracking() to
 * find their tracking number.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_bulk_send.h"

#include "quelva/core/http_error.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/zrexpress/zrexpress_delivery_service.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_zrexpress.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_default_request.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_error_texts.h"

namespace ravureda {
namespace {

const Translations& zrexpressBulkTexts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace

std::optional<QString> zrexpressBulkRowTracking(const quelva::JsonObject& row) {
  if (auto tracking = carrierBulkReplyText(row.value(QStringLiteral("trackingNumber")))) return tracking;
  if (auto tracking = carrierBulkReplyText(row.value(QStringLiteral("tracking")))) return tracking;
  // A provider that is missing or is not a map ends the search with none. A row holding just
  // {"provider": {"trackingNumber": "ZR7"}} fails the two lookups above and yields ZR7 here.
  const quelva::Json provider = row.value(QStringLiteral("provider"));
  if (provider.isObject()) return carrierBulkReplyText(provider.value(QStringLiteral("trackingNumber")));
  return std::nullopt;
}

QCoro::Task<std::unique_ptr<ZrexpressBulkSend>> ZrexpressBulkSend::create(QList<quelva::Order> orders,
                                                                           quelva::Store store,
                                                                           quelva::HttpClient& http) {
  auto made = std::make_unique<ZrexpressBulkSend>(orders, std::move(store), http);
  // Handing the object out before this completes would let request(row) index a list that is not
  // filled yet.
  co_await made->whenPrepared();
  co_return made;
}

ZrexpressBulkSend::ZrexpressBulkSend(const QList<quelva::Order>& orders, quelva::Store store, quelva::HttpClient& http)
    : CarrierBulkSend(orders, std::move(store), QStringLiteral("ZrexpressBulkSend"), http) {
  requests_.reserve(orders.size());
  // An order that already has a parcel id starts skipped, so the run does not create a second
  // parcel for it. The reason is passed as a function, not as text, so it can be worded at the
  // time of showing.
  for (int i = 0; i < orders.size(); ++i)
    if (quelva::zrexpressParcelId(orders.at(i)))
      startSkipped(i, [] { return zrexpressBulkTexts().zrexpress().status().skipped(); });
  startFromLedger();
}

bool ZrexpressBulkSend::buildRequest(int row) {
  // Appending makes the position in requests_ equal to the row only if rows are built once each,
  // in ascending order from 0. Skipped rows need an entry too, since leaving one out would shift
  // the later rows onto another order's request.
  requests_.append(buildBulkZrexpressRequest(orderOf(row)));
  return true;
}

QString ZrexpressBulkSend::statusMessage(const CarrierBulkRow& row) const {
  const auto& status = zrexpressBulkTexts().zrexpress().status();
  return carrierBulkStatusLine(row, status, status.success(), CarrierBulkSkipLine::reason);
}

// Every rule is evaluated, so one pass reports all failing fields instead of stopping at the
// first. An empty result means that the request passed.
LaravelValidationError::FieldErrors ZrexpressBulkSend::checkRequest(const quelva::ZrexpressParcelCreateRequest& r,
                                                                    const QString& orderId) const {
  const auto& texts = zrexpressBulkTexts().zrexpress().validation();
  LaravelValidationError::FieldErrors errors;
  const auto rule = [&](bool fails, const char* key, const QString& message) {
    if (fails) errors.append({QString::fromLatin1(key), {message}});
  };
  rule(r.customer.name.isEmpty(), "customer.name", texts.customerNameRequired());
  rule(r.customer.name.size() > 100, "customer.name", texts.customerNameTooLong());
  rule(r.customer.phone.number1.isEmpty(), "customer.phone.number1", texts.phoneRequired());
  rule(r.deliveryAddress.street.isEmpty(), "deliveryAddress.street", texts.addressRequired());
  rule(r.deliveryAddress.street.size() > 200, "deliveryAddress.street", texts.addressTooLong());
  rule(r.deliveryAddress.city.isEmpty(), "deliveryAddress.city", texts.cityRequired());
  // buildBulkZrexpressRequest() pads the digits of the state to two, so a state without digits
  // arrives as "00" and counts as missing.
  rule(r.stateCode.isEmpty() || r.stateCode == QLatin1String("00"), "stateCode", texts.stateRequired());
  rule(!r.cityCode || r.cityCode->isEmpty(), "cityCode", texts.cityCodeRequired());
  // The description is optional: absent or empty counts as 0 and passes, 1 character is too short,
  // 2 to 250 pass and 251 is too long.
  const qsizetype description = r.description ? r.description->size() : 0;
  rule(description > 0 && description < 2, "description", texts.descriptionTooShort());
  rule(description > 250, "description", texts.descriptionTooLong());
  rule(r.amount < 0, "amount", texts.amountNotNegative());
  rule(r.orderedProducts.isEmpty(), "orderedProducts", texts.atLeastOneProduct());
  if (!errors.isEmpty()) {
    QStringList keys;
    for (const auto& [key, messages] : errors) keys << key;
    log(QStringLiteral("Validation errors for order %1: %2").arg(orderId, keys.join(QStringLiteral(", "))));
  }
  return errors;
}

LaravelValidationError::FieldErrors ZrexpressBulkSend::validate(int row) const {
  return checkRequest(requests_.at(row), orderOf(row).id);
}

std::optional<QString> ZrexpressBulkSend::rowTotal(const CarrierBulkRow& row) const {
  return moneyText(MoneyForm::carrierBulkRowTotal, row.order->total, zrexpressBulkTexts().zrexpress().order().dzd());
}

DispatchBulkAddress ZrexpressBulkSend::addressOf(int row) const {
  const quelva::ZrexpressParcelCreateRequest& r = requests_.at(row);
  // The padded "00" is shown as no state, in line with checkRequest(). Any delivery type other
  // than home sets the last flag.
  return DispatchBulkAddress{r.stateCode == QLatin1String("00") ? QString() : r.stateCode, r.deliveryAddress.city,
                             r.deliveryType != quelva::ZrexpressDeliveryType::home};
}

void ZrexpressBulkSend::updateOrderRequest(int row, quelva::ZrexpressParcelCreateRequest request) {
  replaceRequest(requests_, row, std::move(request), QStringLiteral("Updating request for order "));
}

QCoro::Task<quelva::DeliveryBulkSendApiResult> ZrexpressBulkSend::sendMany(QList<int> rows) {
  // Both lists are collected in the order of rows, so entry n of one belongs to entry n of the
  // other. Rows 4 and 1 give order 4 with request 4, then order 1 with request 1.
  const QList<quelva::Order> orders = ordersOf(rows);
  QList<quelva::ZrexpressParcelCreateRequest> requests;
  for (const int row : std::as_const(rows)) requests << requests_.at(row);
  log(QStringLiteral("Sending %1 orders to ZR Express").arg(orders.size()));
  quelva::ZrexpressDeliveryService service(
      store().integrations.zrexpress.value_or(quelva::ZrexpressDeliveryIntegration{}), http(),
      store().id);
  quelva::DeliveryBulkSendApiResult result = co_await service.sendMany(orders, requests);
  co_return result;
}

QCoro::Task<std::optional<QString>> ZrexpressBulkSend::sendOne(int row) {
  // Copies are taken because the call suspends: updateOrderRequest() may replace the row's request
  // meanwhile, and a reference into requests_ could then change or dangle under the service.
  const quelva::Order order = orderOf(row);
  const quelva::ZrexpressParcelCreateRequest request = requests_.at(row);
  quelva::ZrexpressDeliveryService service(
      store().integrations.zrexpress.value_or(quelva::ZrexpressDeliveryIntegration{}), http(),
      store().id);
  const quelva::ZrexpressParcelCreateResponse sent = co_await service.send(order, request);
  std::optional<QString> tracking = sent.trackingNumber;
  co_return tracking;
}

QCoro::Task<std::optional<QString>> ZrexpressBulkSend::recordOne(int row, quelva::UnrecordedParcel parcel) {
  const quelva::Order order = orderOf(row);
  quelva::ZrexpressDeliveryService service(
      store().integrations.zrexpress.value_or(quelva::ZrexpressDeliveryIntegration{}), http(),
      store().id);
  co_await service.recordParcel(order, parcel.reply);
  // The parcel has already been recorded at this point; a reply that is not an object just leaves
  // the row without a tracking number.
  std::optional<QString> tracking = parcel.reply.isObject()
                                        ? zrexpressBulkRowTracking(quelva::JsonObject(parcel.reply))
                                        : std::nullopt;
  co_return tracking;
}

std::optional<QString> ZrexpressBulkSend::createdTracking(const quelva::JsonObject& entry) const {
  return zrexpressBulkRowTracking(entry);
}

CarrierBulkSend::RowFailure ZrexpressBulkSend::failedEntry(const quelva::JsonObject& entry) const {
  // The base reads the entry first, since its text is captured below before message is
  // overwritten. The capture holds that unformatted text, so each showing formats it afresh rather
  // than reworking an already translated line.
  RowFailure failure = CarrierBulkSend::failedEntry(entry);
  // The carrier's words, cleaned and their fields named in the language of
  // each showing.
  failure.message = CarrierLine::wordedBy(
      [came = failure.message.text()] { return formatZrexpressErrorMessage(came, zrexpressBulkTexts()); });
  return failure;
}

QString ZrexpressBulkSend::skippedReason() const { return zrexpressBulkTexts().zrexpress().status().skipped(); }

QString ZrexpressBulkSend::noReplyText() const { return zrexpressBulkTexts().zrexpress().errors().noResponse(); }

CarrierFailureRules zrexpressBulkRunFailureRules() {
  // A run's request: whatever failed, as the carrier quotes it, without its
  // "Exception: ".
  CarrierFailureRules rules;
  rules.byKind = false;
  rules.other = CarrierFailureRules::Other::quoted;
  // remove() takes out every occurrence, not just a leading one: "Exception: Exception: No stock"
  // becomes "No stock".
  rules.otherLine = [](QString text) { return text.remove(QStringLiteral("Exception: ")); };
  return rules;
}

CarrierFailureRules ZrexpressBulkSend::failureRules(FailureOf failure) const {
  return failure == FailureOf::run ? zrexpressBulkRunFailureRules() : zrexpressFailureRules();
}

CarrierBulkSummaryWords ZrexpressBulkSend::summaryWords() const {
  return carrierBulkCountWords([](const QString& sent) { return zrexpressBulkTexts().zrexpress().results().allSent(sent); },
                                [](const QString& sent, const QString& failed) {
                                  return zrexpressBulkTexts().zrexpress().results().sentWithFailures(sent, failed);
                                });
}

}  // namespace ravureda

#include "moc_zrexpress_bulk_send.cpp"
