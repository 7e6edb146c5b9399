#include "quelva_ravureda/src/orders/list/views/dialogs/noest_send_session.h"

#include "quelva/core/http_client.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"

namespace ravureda {
namespace {

// A text read as a whole number, else `fallback`.
qint64 noestWholeOr(const std::optional<QString>& text, qint64 fallback) {
  if (!text) return fallback;
  bool ok = false;
  const qint64 value = text->trimmed().toLongLong(&ok);
  return ok ? value : fallback;
}

bool noestHasText(const std::optional<QString>& text) { return text && !text->isEmpty(); }

QUrl& noestWebAddressSetting() {
  static QUrl address(QStringLiteral("https://app.noest-dz.com"));
  return address;
}

}  // namespace

QUrl noestWebAddress() { return noestWebAddressSetting(); }
void setNoestWebAddress(const QUrl& address) { noestWebAddressSetting() = address; }

QUrl noestValidationPage() {
  QUrl page = noestWebAddressSetting();
  QString path = page.path();
  if (path.endsWith(u'/')) path.chop(1);
  page.setPath(path + QStringLiteral("/validation/orders"));
  return page;
}

bool openNoestValidationPage(UrlLauncher& launcher) {
  const QUrl page = noestValidationPage();
  return isWebAddress(page) && launcher.open(page);
}

QString noestItemDescription(const quelva::OrderItem& item) {
  QString text = item.productName;
  if (text.size() > 14) text = text.left(14) + QStringLiteral("...");
  if (noestHasText(item.variantPath)) text += QStringLiteral(" (") + *item.variantPath + u')';
  if (noestHasText(item.offerName)) text += QStringLiteral(" (") + *item.offerName + u')';
  if (item.quantity.toDouble() > 1) text += QStringLiteral(" x") + item.quantity.toText();
  return text;
}

quelva::NoestOrderCreateRequest noestRequestOf(const quelva::Order& order) {
  quelva::NoestOrderCreateRequest request;
  request.reference = order.id;
  request.client = order.customerName.value_or(QStringLiteral("Unknown"));
  request.phone = order.customerPhone.value_or(QString());
  request.adresse = noestHasText(order.shippingAddress) ? *order.shippingAddress : QStringLiteral("unknown");
  // The wilaya menu and the commune table hold 1 to 58 only.
  request.wilayaId = noestWholeOr(order.shippingState, 1);
  if (request.wilayaId < 1 || request.wilayaId > 58) request.wilayaId = 1;
  const qint64 position = noestWholeOr(order.shippingCity, 1);
  const QList<Commune> communes = getCitiesByStateCode(QString::number(request.wilayaId));
  request.commune = position >= 1 && position <= communes.size() ? communes.at(position - 1).name
                                                                 : QStringLiteral("unknown");
  request.montant = order.total.toDouble();
  request.remarque = order.shippingNote ? order.shippingNote : order.customerNote;
  QStringList items;
  for (const quelva::OrderItem& item : order.items) items << noestItemDescription(item);
  request.produit = items.join(QStringLiteral(", "));
  request.stopDesk = order.shippingType == quelva::ShippingType::home ? 0 : 1;
  return request;
}

void noestFillStation(quelva::NoestOrderCreateRequest& request) {
  if (request.stationCode) return;
  const QList<NoestStation> stations = noestStationsOfWilaya(request.wilayaId);
  if (!stations.isEmpty()) request.stationCode = stations.first().code();
}

NoestSendSession::NoestSendSession(quelva::Order order, quelva::Store store, quelva::HttpClient& plainHttp,
                                   QObject* parent)
    : CarrierSendSession(std::move(order), parent),
      store_(std::move(store)),
      plainHttp_(plainHttp),
      request_(noestRequestOf(this->order())) {
  noestFillStation(request_);
}

void NoestSendSession::edit(const std::function<void(quelva::NoestOrderCreateRequest&)>& change) {
  change(request_);
  emit changed();
}

void NoestSendSession::pickWilaya(qint64 wilaya) {
  if (wilaya == request_.wilayaId) return;
  request_.wilayaId = wilaya;
  request_.commune.clear();
  request_.stationCode.reset();
  noestFillStation(request_);
  emit changed();
}

void NoestSendSession::setStopDesk(qint64 stopDesk) {
  request_.stopDesk = stopDesk;
  if (stopDesk == 0) request_.stationCode.reset();
  emit changed();
}

quelva::NoestDeliveryService NoestSendSession::service() const {
  return quelva::NoestDeliveryService(store_.integrations.noest.value_or(quelva::NoestDeliveryIntegration{}),
                                      plainHttp_, noestApiHost());
}

QCoro::Task<void> NoestSendSession::sendParcel() {
  quelva::NoestDeliveryService noest = service();
  const quelva::Order order = this->order();
  const quelva::NoestOrderCreateRequest request = request_;
  co_await noest.send(order, request);
}

QCoro::Task<void> NoestSendSession::recordKeptParcel(quelva::Json reply) {
  quelva::NoestDeliveryService noest = service();
  const quelva::Order order = this->order();
  co_await noest.recordParcel(order, reply);
}

DispatchSendResult NoestSendSession::failureResult(const std::exception_ptr& failure, const DispatchSendTexts&) {
  const auto& texts = LocaleSettings::instance().currentTranslations().app().orders().dialogs().noest();
  return DispatchSendResult{DispatchOutcome::closeWithError,
                            dispatchSnackTextOf(failure, texts.error(), texts.unknownError(), texts.parcelNotRecorded())};
}

DispatchSendTexts NoestSendSession::sendTexts() const {
  const auto& texts = LocaleSettings::instance().currentTranslations().app().orders().dialogs().noest();
  return {texts.orderSentNoestSuccessfully(), texts.unknownError(), texts.parcelNotRecorded()};
}

}  // namespace ravureda

#include "moc_noest_send_session.cpp"
