#include "quelva_ravureda/src/orders/list/views/dialogs/maystro_send_session.h"

#include "quelva/integrations/maystro_delivery/maystro_delivery_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_request_helpers.h"

#include <QPointer>

namespace ravureda {
namespace {

const QString kMaystroMetadata = QStringLiteral("maystro");

}  // namespace

std::optional<QString> maystroCommuneId(const quelva::places::City& city) {
  return carrierIdOf(city.metadata, kMaystroMetadata,
                     {QStringLiteral("communeId"), QStringLiteral("territoryId"), QStringLiteral("cid")});
}

std::optional<QString> maystroWilayaId(const quelva::places::City& city) {
  return carrierIdOf(city.metadata, kMaystroMetadata,
                     {QStringLiteral("wilayaId"), QStringLiteral("districtTerritoryId"), QStringLiteral("sid")});
}

MaystroSendSession::MaystroSendSession(quelva::Order order, quelva::Store store,
                                       quelva::MaystroCreateOrderRequest request, quelva::HttpClient& http,
                                       QObject* parent)
    : CarrierSendSession(std::move(order), parent),
      store_(std::move(store)),
      request_(std::move(request)),
      http_(http),
      country_(carrierLookupCountry(this->order(), store_)) {
  if (!request_.description || request_.description->size() < 2) request_.description = QStringLiteral("—");
  bool ok = false;
  const qint64 wilaya = request_.stateCode.toLongLong(&ok);
  wilayaId_ = ok ? wilaya : 0;
  communeName_ = request_.deliveryAddress.city;
}

void MaystroSendSession::edit(const std::function<void(quelva::MaystroCreateOrderRequest&)>& change) {
  change(request_);
  emit changed();
}

QCoro::Task<void> MaystroSendSession::loadInitialCommunes() {
  if (initialLoadStarted_ || wilayaId_ <= 0) co_return;
  initialLoadStarted_ = true;
  co_await loadCommunes(wilayaId_);
}

void MaystroSendSession::pickWilaya(const QString& code, const QString& name) {
  bool ok = false;
  const qint64 wilaya = code.toLongLong(&ok);
  const qint64 picked = ok ? wilaya : 0;
  if (picked == wilayaId_) return;
  initialLoadStarted_ = true;
  wilayaId_ = picked;
  communeName_.clear();
  loaded_ = false;
  request_.stateCode = code;
  request_.deliveryAddress.city.clear();
  request_.deliveryAddress.district = name;
  request_.deliveryAddress.communeId.reset();
  request_.deliveryAddress.wilayaId.reset();
  emit changed();
  // Runs by itself; a later pick or the panel's end drops its result.
  loadCommunes(picked);
}

void MaystroSendSession::applyCommune(const quelva::places::City& city) {
  communeName_ = city.name;
  request_.deliveryAddress.city = city.name;
  request_.deliveryAddress.communeId = maystroCommuneId(city);
  request_.deliveryAddress.wilayaId = maystroWilayaId(city);
}

void MaystroSendSession::pickCommune(const QString& name) {
  if (name == communeName_) return;
  for (const quelva::places::City& city : communes_) {
    if (city.name != name) continue;
    applyCommune(city);
    request_.cityCode = cityIndexText(city).value_or(city.name);
    emit changed();
    return;
  }
}

QCoro::Task<void> MaystroSendSession::loadCommunes(qint64 wilaya) {
  const int ticket = tickets_.take();
  if (wilaya == 0) {
    communes_.clear();
    loading_ = false;
    communeName_.clear();
    emit changed();
    co_return;
  }
  loading_ = true;
  emit changed();
  const QPointer<MaystroSendSession> self(this);
  const QString country = country_;
  const QString stateCode = QStringLiteral("%1").arg(wilaya, 2, 10, QLatin1Char('0'));
  QList<quelva::places::City> listed;
  bool failed = false;
  try {
    listed = co_await listCarrierCities(http_, country, stateCode);
  } catch (...) {
    failed = true;
  }
  if (!self || !tickets_.isLatest(ticket)) co_return;
  loading_ = false;
  if (failed) {
    // Counted as not read: the next wilaya choice reads again, nothing else.
    communes_.clear();
    emit changed();
    co_return;
  }
  communes_ = listed;
  loaded_ = true;
  std::optional<qsizetype> found;
  if (const std::optional<qint64> number = communeNumberOf(request_.cityCode.value_or(QString()))) {
    const QString wanted = QString::number(*number - 1);
    for (qsizetype i = 0; i < communes_.size() && !found; ++i)
      if (cityIndexText(communes_[i]) == wanted) found = i;
  }
  if (!found && !communeName_.isEmpty()) {
    const QString lower = communeName_.toLower();
    for (qsizetype i = 0; i < communes_.size() && !found; ++i)
      if (communes_[i].name.toLower() == lower) found = i;
  }
  if (found) applyCommune(communes_[*found]);
  emit changed();
}

QCoro::Task<void> MaystroSendSession::sendParcel() {
  quelva::MaystroDeliveryService service(store_.integrations.maystroDelivery.value_or(quelva::MaystroDeliveryIntegration{}),
                                         http_, store_.id);
  const quelva::Order order = this->order();
  const quelva::MaystroCreateOrderRequest request = request_;
  co_await service.send(order, request);
}

QCoro::Task<void> MaystroSendSession::recordKeptParcel(quelva::Json reply) {
  quelva::MaystroDeliveryService service(store_.integrations.maystroDelivery.value_or(quelva::MaystroDeliveryIntegration{}),
                                         http_, store_.id);
  const quelva::Order order = this->order();
  co_await service.recordParcel(order, reply);
}

DispatchSendTexts MaystroSendSession::sendTexts() const {
  const auto& texts = LocaleSettings::instance().currentTranslations().app().orders().dialogs().maystro();
  return {texts.orderSentMaystroSuccessfully(), texts.unknownError(), texts.parcelNotRecorded()};
}

}  // namespace ravureda

#include "moc_maystro_send_session.cpp"
