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

YalidineSendSession::YalidineSendSession(quelva::Order order, quelva::Store store,
                                         quelva::YalidineOrderCreateRequest request, quelva::HttpClient& http,
                                         QObject* parent)
    : QObject(parent), order_(std::move(order)), store_(std::move(store)), http_(http) {
  if (store_.integrations.yalidine) forceFreeShipping_ = store_.integrations.yalidine->forceFreeShipping;
  YalidineMatchingState initial;
  const QString shown = yalidineWilayaCode(request.stateCode.value_or(QString()));
  initial.selectedStateCode = QStringLiteral("09");
  for (const Wilaya& wilaya : getAllStates(AlgeriaScript::arabic))
    if (wilaya.code == shown) initial.selectedStateCode = shown;
  if (!request.toCommuneName.isEmpty())
    initial.communeNameToMatch = request.toCommuneName;
  else if (order_.shippingCity && !order_.shippingCity->isEmpty())
    initial.communeNameToMatch = order_.shippingCity;
  initial.request = std::move(request);
  matcher_ = new YalidineAddressMatcher(order_, store_, std::move(initial), YalidineAddressMatcher::Variant::send, http_,
                                        this);
  connect(matcher_, &YalidineAddressMatcher::changed, this, &YalidineSendSession::changed);
  // What an earlier panel left of the order's send.
  if (const std::optional<QString> standing = dispatchStandingText(
          order_.id, kYalidineWord, LocaleSettings::instance().currentTranslations().yalidine().dialog().parcelNotRecorded()))
    validationError_ = LaravelValidationError(*standing, {});
}

YalidineSendSession::~YalidineSendSession() = default;

bool YalidineSendSession::hasUnrecordedParcel() const {
  return quelva::DispatchLedger::current().standing(order_.id) == quelva::DispatchStanding::unrecorded &&
         !dispatchIsElsewhere(order_.id, kYalidineWord);
}

void YalidineSendSession::edit(const quelva::YalidineRequestChanges& changes) {
  matcher_->setRequest(request().copyWith(changes));
  emit changed();
}

std::optional<YalidineCommune> YalidineSendSession::communeNamed(const QString& name) const {
  for (const YalidineCommune& commune : matching().communes)
    if (commune.name == name) return commune;
  return std::nullopt;
}

QCoro::Task<void> YalidineSendSession::loadInitialCommunes() {
  if (initialLoadStarted_ || matching().communesLoaded || matching().selectedStateCode.isEmpty()) co_return;
  initialLoadStarted_ = true;
  const QPointer<YalidineSendSession> self(this);
  const QString code = matching().selectedStateCode;
  co_await matcher_->loadCommunesForState(code);
  if (!self) co_return;
  if (!request().isStopDesk || request().toCommuneName.isEmpty()) co_return;
  if (const std::optional<YalidineCommune> commune = communeNamed(request().toCommuneName)) {
    const YalidineCommune chosen = *commune;
    co_await matcher_->loadCentersForCity(chosen);
  }
}

QCoro::Task<void> YalidineSendSession::reloadCommunes() {
  const QString code = matching().selectedStateCode;
  co_await matcher_->loadCommunesForState(code);
}

void YalidineSendSession::pickWilaya(const QString& code) {
  if (code == matching().selectedStateCode) return;
  matcher_->setSelectedStateCode(code);
  const QString twoDigits = yalidineWilayaCode(code);
  const std::optional<YalidineState> yalidine = getYalidineStateById(twoDigits.toInt());
  quelva::YalidineRequestChanges changes;
  changes.stateCode = std::optional<QString>(twoDigits);
  changes.toWilayaName = yalidine ? yalidine->name : QStringLiteral("unknown");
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
  changes.cityCode = std::optional<QString>(commune.id.isEmpty() ? commune.name : commune.id);
  changes.stopDeskId = std::optional<QString>();
  matcher_->setRequest(request().copyWith(changes));
  emit changed();
  if (request().isStopDesk) co_await matcher_->loadCentersForCity(commune);
}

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

void YalidineSendSession::setValidationError(std::optional<LaravelValidationError> error) {
  validationError_ = std::move(error);
  emit changed();
}

QCoro::Task<YalidineSendSession::SendResult> YalidineSendSession::send() {
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  const quelva::YalidineOrderCreateRequest request = this->request();
  if (request.isStopDesk && (!request.stopDeskId || request.stopDeskId->isEmpty())) {
    const LaravelValidationError missing(texts.yalidine().validation().pickupPointRequired(),
                                         {{QStringLiteral("stopdesk_id"),
                                           QStringList{texts.yalidine().validation().requiredForPickupPoint()}}});
    setValidationError(missing);
    co_return SendResult{Outcome::stayOpen, {}};
  }
  const DispatchGate gate = dispatchGateOf(order_.id, kYalidineWord, sent_);
  if (gate.stop) {
    const SendResult stopped = *gate.stop;
    co_return stopped;
  }
  setValidationError(std::nullopt);
  const QPointer<YalidineSendSession> self(this);
  quelva::YalidineDeliveryService service(store_.integrations.yalidine.value_or(quelva::YalidineDeliveryIntegration{}),
                                          http_);
  std::exception_ptr failure;
  try {
    if (gate.kept) {
      // The parcel exists at the carrier: record it, never send it again.
      const quelva::Json reply = gate.kept->reply;
      co_await service.recordParcel(order_, reply);
    } else {
      co_await service.send(order_, request);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return SendResult{Outcome::closeWithError, {}};
  if (!failure) {
    sent_ = true;
    const SendResult sent{Outcome::sent, texts.yalidine().dialog().orderSent()};
    co_return sent;
  }
  if (isDispatchOutcomeUnknown(failure)) {
    setValidationError(LaravelValidationError(dispatchOutcomeUnknownText(), {}));
    const SendResult unknown{Outcome::stayOpen, {}};
    co_return unknown;
  }
  const CarrierFailure shown = readCarrierFailure(
      failure, carrierSendFailureRules(texts.yalidine().dialog().unexpectedError(),
                                       texts.yalidine().dialog().parcelNotRecorded()));
  // A failed recording stays in the form whatever its cause, so that the
  // kept reply is recorded by the next Save.
  if (shown.correctable) {
    setValidationError(shown.asError());
    co_return SendResult{Outcome::stayOpen, {}};
  }
  co_return SendResult{Outcome::closeWithError, shown.text};
}

}  // namespace ravureda

#include "moc_yalidine_send_session.cpp"
