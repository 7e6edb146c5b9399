/*
 * Holds one order's Ecotrack request while it is edited, and sends it. Edits change the request in
 * place and emit changed. Picking another wilaya clears the commune and starts loading that
 * wilaya's communes, where a ticket lets only the latest load write its result. Sending works on a
 * copy of the request, so the tag on the note never reaches the one being edited.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_session.h"

#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/ecotrack/ecotrack_delivery_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_request_helpers.h"

#include <QPointer>

namespace ravureda {

std::optional<QString> ecotrackTaggedNote(const std::optional<QString>& note, const QString& userId) {
  // An empty note stays unsent instead of becoming a bare tag. User "abcdefghij" with the note
  // "Call first" gives "@abcdefg", a space, a line break and "Call first"; an id shorter than
  // seven characters is used whole.
  if (!note || note->isEmpty()) return std::nullopt;
  return QStringLiteral("@") + userId.left(7) + QStringLiteral(" \n") + *note;
}

// The country is worked out from the base's order, since the parameter has been moved from by
// then, and from store_, which must stay declared before country_ to be ready in time.
EcotrackSendSession::EcotrackSendSession(quelva::Order order, quelva::Store store,
                                         quelva::EcotrackOrderCreateRequest request, quelva::HttpClient& http,
                                         UserId signedInUserId, QObject* parent)
    : CarrierSendSession(std::move(order), parent),
      store_(std::move(store)),
      request_(std::move(request)),
      http_(http),
      signedInUserId_(std::move(signedInUserId)),
      country_(carrierLookupCountry(this->order(), store_)) {}

bool EcotrackSendSession::showsStock() const {
  return store_.integrations.ecotrack && store_.integrations.ecotrack->parcelStockFieldEnabled();
}

void EcotrackSendSession::edit(const std::function<void(quelva::EcotrackOrderCreateRequest&)>& change) {
  change(request_);
  emit changed();
}

QCoro::Task<void> EcotrackSendSession::loadInitialCommunes() {
  // The flag goes up before the wait, so a second call returns at once. pickWilaya raises it too,
  // so a pick made before this first load is not followed by a second load of the same wilaya.
  if (initialLoadStarted_ || request_.codeWilaya <= 0) co_return;
  initialLoadStarted_ = true;
  co_await loadCommunes(request_.codeWilaya);
}

void EcotrackSendSession::pickWilaya(const QString& code) {
  bool ok = false;
  const qint64 wilaya = code.toLongLong(&ok);
  // Text that is no number counts as 0, meaning no wilaya: "16" gives 16, an empty text gives 0.
  const qint64 picked = ok ? wilaya : 0;
  if (picked == request_.codeWilaya) return;
  initialLoadStarted_ = true;
  request_.codeWilaya = picked;
  // The old commune belongs to the old wilaya and must not be sent with the new code.
  request_.commune.clear();
  emit changed();
  // Runs by itself; a later pick or the panel's end drops its result.
  loadCommunes(picked);
}

void EcotrackSendSession::pickCommune(const QString& name) {
  if (name == request_.commune) return;
  request_.commune = name;
  emit changed();
}

QCoro::Task<void> EcotrackSendSession::loadCommunes(qint64 wilaya) {
  // Taken before the branches, so that even a load that ends at once outdates one still waiting.
  // If wilaya 16 is loading over the network and the choice is then cleared, the late reply cannot
  // refill the list.
  const int ticket = tickets_.take();
  if (wilaya == 0) {
    communes_.clear();
    loading_ = false;
    emit changed();
    co_return;
  }
  const QString stateCode = QString::number(wilaya);
  if (country_ == u"DZ") {
    QList<quelva::places::City> table;
    for (const Commune& commune : getCitiesByStateCode(stateCode)) {
      quelva::places::City city;
      city.countryCode = country_;
      city.stateCode = stateCode;
      city.name = commune.name;
      city.createdAt = quelva::DateTime::now();
      table.append(city);
    }
    communes_ = table;
    loading_ = false;
    emit changed();
    co_return;
  }
  loading_ = true;
  emit changed();
  // The session may be destroyed during the wait, so its members are not touched again until this
  // guard has been tested.
  const QPointer<EcotrackSendSession> self(this);
  const QString country = country_;
  QList<quelva::places::City> listed;
  bool failed = false;
  try {
    listed = co_await listCarrierCities(http_, country, stateCode);
  } catch (...) {
    failed = true;
  }
  // The guard is tested first because tickets_ belongs to the session. An outdated load also
  // leaves loading_ alone, as the newer load now governs it.
  if (!self || !tickets_.isLatest(ticket)) co_return;
  // A failed read ends as an empty list with loading off; the failure is not passed on.
  communes_ = failed ? QList<quelva::places::City>() : listed;
  loading_ = false;
  emit changed();
}

QCoro::Task<void> EcotrackSendSession::sendParcel() {
  // An unset function counts as no user, and the throw comes before anything is sent.
  const std::optional<QString> user = signedInUserId_ ? signedInUserId_() : std::nullopt;
  if (!user) throw quelva::StateError(QStringLiteral("No signed-in user to tag the parcel with"));
  // The working request keeps the note as typed, so each Save tags it once.
  quelva::EcotrackOrderCreateRequest sent = request_;
  sent.remarque = ecotrackTaggedNote(request_.remarque, *user);
  quelva::EcotrackDeliveryService service(store_.integrations.ecotrack.value_or(quelva::EcotrackDeliveryIntegration{}),
                                          http_, store_.id);
  // The order and the sent request live in the coroutine's frame, so edits made during the wait do
  // not alter them.
  const quelva::Order order = this->order();
  co_await service.send(order, sent);
}

QCoro::Task<void> EcotrackSendSession::recordKeptParcel(quelva::Json reply) {
  quelva::EcotrackDeliveryService service(store_.integrations.ecotrack.value_or(quelva::EcotrackDeliveryIntegration{}),
                                          http_, store_.id);
  const quelva::Order order = this->order();
  // Only records the parcel from the reply handed in; send is not called again, so no user or tag
  // is needed.
  co_await service.recordParcel(order, reply);
}

DispatchSendTexts EcotrackSendSession::sendTexts() const {
  const auto& texts = LocaleSettings::instance().currentTranslations().app().orders().dialogs().ecotrack();
  return {texts.orderSentEcotrackSuccessfully(), texts.unknownError(), texts.parcelNotRecorded()};
}

}  // namespace ravureda

#include "moc_ecotrack_send_session.cpp"
