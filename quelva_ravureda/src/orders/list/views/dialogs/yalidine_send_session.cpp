/*
 * Holds one Yalidine parcel request while the merchant edits it, then sends it or records the
 * carrier's reply. The request lives in the address matcher's state, so each edit copies the
 * current request with its changes, puts the copy back and emits `changed`. A new wilaya, commune
 * or delivery kind also clears the choices that hung on the old one before fresh communes or
 * centres are loaded. Loads are coroutines, so the session is guarded by a QPointer where it is
 * used after a wait. The overrides near the end give the base send session its carrier, its
 * refusal check, its send and its words.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_send_session.h"

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/core/http_error.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/integrations/yalidine/yalidine_delivery_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_yalidine.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/services/yalidine_states.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_failure.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_default_request.h"

#include <QDebug>
#include <QPointer>

namespace ravureda {

namespace {

const QString kYalidineWord = QString::fromLatin1(quelva::carrier_names::kYalidine);

}  // namespace

// `order` and `store` are moved from before the body runs, so the body reads `this->order()` and
// `store_` instead of the parameters.
YalidineSendSession::YalidineSendSession(quelva::Order order, quelva::Store store,
                                         quelva::YalidineOrderCreateRequest request, quelva::HttpClient& http,
                                         QObject* parent)
    : CarrierSendSession(std::move(order), parent), store_(std::move(store)), http_(http) {
  if (store_.integrations.yalidine) forceFreeShipping_ = store_.integrations.yalidine->forceFreeShipping;
  YalidineMatchingState initial;
  const QString shown = yalidineWilayaCode(request.stateCode.value_or(QString()));
  // 09 is the fallback: the request's own code replaces it only when that code is among the listed
  // wilayas, so the picker never starts on a code it cannot show.
  initial.selectedStateCode = QStringLiteral("09");
  for (const Wilaya& wilaya : getAllStates(AlgeriaScript::arabic))
    if (wilaya.code == shown) initial.selectedStateCode = shown;
  // The request's commune wins over the order's shipping city; when both are empty there is no
  // name to match.
  if (!request.toCommuneName.isEmpty())
    initial.communeNameToMatch = request.toCommuneName;
  else if (this->order().shippingCity && !this->order().shippingCity->isEmpty())
    initial.communeNameToMatch = this->order().shippingCity;
  // Moved last, because the lines above still read the state code and commune from `request`.
  initial.request = std::move(request);
  matcher_ = new YalidineAddressMatcher(this->order(), store_, std::move(initial), YalidineAddressMatcher::Variant::send, http_,
                                        this);
  connect(matcher_, &YalidineAddressMatcher::changed, this, &YalidineSendSession::changed);
}

YalidineSendSession::~YalidineSendSession() = default;

void YalidineSendSession::edit(const quelva::YalidineRequestChanges& changes) {
  matcher_->setRequest(request().copyWith(changes));
  emit changed();
}

// Compares names exactly and returns a copy of the first match, which stays valid if the commune
// list is replaced during a load.
std::optional<YalidineCommune> YalidineSendSession::communeNamed(const QString& name) const {
  for (const YalidineCommune& commune : matching().communes)
    if (commune.name == name) return commune;
  return std::nullopt;
}

QCoro::Task<void> YalidineSendSession::loadInitialCommunes() {
  if (initialLoadStarted_ || matching().communesLoaded || matching().selectedStateCode.isEmpty()) co_return;
  // Set before the first wait, so a second call made while the communes are still loading returns
  // at once.
  initialLoadStarted_ = true;
  const QPointer<YalidineSendSession> self(this);
  const QString code = matching().selectedStateCode;
  co_await matcher_->loadCommunesForState(code);
  if (!self) co_return;
  // Read again after the wait, since the merchant may have edited the request meanwhile. Centres
  // matter only to a stop-desk parcel whose commune is known.
  if (!request().isStopDesk || request().toCommuneName.isEmpty()) co_return;
  if (const std::optional<YalidineCommune> commune = communeNamed(request().toCommuneName)) {
    const YalidineCommune chosen = *commune;
    co_await matcher_->loadCentersForCity(chosen);
  }
}

// Has no once-only guard, unlike the initial load, so it can be repeated after a load that failed.
QCoro::Task<void> YalidineSendSession::reloadCommunes() {
  const QString code = matching().selectedStateCode;
  co_await matcher_->loadCommunesForState(code);
}

void YalidineSendSession::pickWilaya(const QString& code) {
  if (code == matching().selectedStateCode) return;
  matcher_->setSelectedStateCode(code);
  const QString twoDigits = yalidineWilayaCode(code);
  // The lookup takes a number: "09" becomes 9. If no state has that number, the wilaya name is
  // sent as "unknown".
  const std::optional<YalidineState> yalidine = getYalidineStateById(twoDigits.toInt());
  quelva::YalidineRequestChanges changes;
  changes.stateCode = std::optional<QString>(twoDigits);
  changes.toWilayaName = yalidine ? yalidine->name : QStringLiteral("unknown");
  // Commune, centre and city code belong to the old wilaya, so all three go. An explicitly
  // assigned empty optional clears its field, while a field left out of `changes` keeps its value.
  changes.toCommuneName = QString();
  changes.stopDeskId = std::optional<QString>();
  changes.cityCode = std::optional<QString>();
  matcher_->setRequest(request().copyWith(changes));
  emit changed();
  // Runs by itself; the matcher drops it when a newer load or the panel's
  // end overtakes it.
  matcher_->loadCommunesForState(code);
}

QCoro::Task<void> YalidineSendSession::pickCommune(YalidineCommune commune) {
  if (commune.name == request().toCommuneName) co_return;
  quelva::YalidineRequestChanges changes;
  changes.toCommuneName = commune.name;
  // The city code falls back to the commune's name when the commune has no id.
  changes.cityCode = std::optional<QString>(commune.id.isEmpty() ? commune.name : commune.id);
  changes.stopDeskId = std::optional<QString>();
  matcher_->setRequest(request().copyWith(changes));
  emit changed();
  if (request().isStopDesk) co_await matcher_->loadCentersForCity(commune);
}

// Unlike pickCommune, this neither stops when the commune is already chosen nor asks whether stop
// desk is on: the centres are loaded in both cases.
QCoro::Task<void> YalidineSendSession::pickCommuneWithCentre(YalidineCommune commune) {
  quelva::YalidineRequestChanges changes;
  changes.toCommuneName = commune.name;
  changes.cityCode = std::optional<QString>(commune.id.isEmpty() ? commune.name : commune.id);
  changes.stopDeskId = std::optional<QString>();
  matcher_->setRequest(request().copyWith(changes));
  emit changed();
  co_await matcher_->loadCentersForCity(commune);
}

QCoro::Task<void> YalidineSendSession::setStopDesk(bool on) {
  quelva::YalidineRequestChanges changes;
  changes.isStopDesk = on;
  // The centre is dropped in both directions: a home delivery has none, and a stop-desk parcel
  // must have one picked afresh.
  changes.stopDeskId = std::optional<QString>();
  matcher_->setRequest(request().copyWith(changes));
  const QPointer<YalidineSendSession> self(this);
  if (!on) {
    // The matcher empties the centres of a home delivery.
    const YalidineCommune none;
    co_await matcher_->loadCentersForCity(none);
    if (self) emit changed();
    co_return;
  }
  emit changed();
  if (request().toCommuneName.isEmpty()) co_return;
  // A commune name absent from the loaded list starts no centre load.
  if (const std::optional<YalidineCommune> commune = communeNamed(request().toCommuneName)) {
    const YalidineCommune chosen = *commune;
    co_await matcher_->loadCentersForCity(chosen);
  }
}

void YalidineSendSession::setStopDeskId(std::optional<QString> id) {
  quelva::YalidineRequestChanges changes;
  changes.stopDeskId = std::move(id);
  matcher_->setRequest(request().copyWith(changes));
  emit changed();
}

QString YalidineSendSession::carrier() const { return kYalidineWord; }

// No value lets the send go on. A stop-desk parcel with a missing or empty centre id is refused
// here, with the error filed under `stopdesk_id`, and the panel stays open.
std::optional<DispatchSendResult> YalidineSendSession::refusedBeforeSend() {
  const quelva::YalidineOrderCreateRequest& request = this->request();
  if (!request.isStopDesk || (request.stopDeskId && !request.stopDeskId->isEmpty())) return std::nullopt;
  // The words are looked up inside the callable, so they come from the language current when it is
  // called.
  setValidationError(KeptRefusal::wordedBy([]() -> std::optional<LaravelValidationError> {
    const auto& checks = LocaleSettings::instance().currentTranslations().yalidine().validation();
    return LaravelValidationError(checks.pickupPointRequired(),
                                  {{QStringLiteral("stopdesk_id"), QStringList{checks.requiredForPickupPoint()}}});
  }));
  return DispatchSendResult{DispatchOutcome::stayOpen, {}};
}

QCoro::Task<void> YalidineSendSession::sendParcel() {
  quelva::YalidineDeliveryService service(store_.integrations.yalidine.value_or(quelva::YalidineDeliveryIntegration{}),
                                          http_);
  // Order and request are copied into the coroutine, so an edit made during the wait cannot change
  // the parcel being sent.
  const quelva::Order order = this->order();
  const quelva::YalidineOrderCreateRequest request = this->request();
  co_await service.send(order, request);
}

// Works from the reply alone and never calls `send`, so no second parcel is created.
QCoro::Task<void> YalidineSendSession::recordKeptParcel(quelva::Json reply) {
  quelva::YalidineDeliveryService service(store_.integrations.yalidine.value_or(quelva::YalidineDeliveryIntegration{}),
                                          http_);
  const quelva::Order order = this->order();
  co_await service.recordParcel(order, reply);
}

DispatchSendTexts YalidineSendSession::sendTexts() const {
  const auto& texts = LocaleSettings::instance().currentTranslations().yalidine().dialog();
  return {texts.orderSent(), texts.unexpectedError(), texts.parcelNotRecorded()};
}

}  // namespace ravureda

#include "moc_yalidine_send_session.cpp"
