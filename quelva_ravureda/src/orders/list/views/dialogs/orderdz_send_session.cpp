/*
 * Sends one order to OrderDZ through the platform and tells from an order's metadata whether that
 * has already happened. The session supplies the carrier's own steps to CarrierSendSession: the
 * request, the test of its reply and the texts.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/orderdz_send_session.h"

#include "quelva/core/http_client.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"

namespace ravureda {

// Counts as sent only when the entry is an object whose status is exactly "sent"; any other status
// leaves the order open to a send.
bool orderdzIsSent(const quelva::Order& order) {
  const quelva::Json entry = order.metadata.value(QStringLiteral("orderdz"));
  return entry.isObject() && entry.value(QStringLiteral("status")) == quelva::Json(QStringLiteral("sent"));
}

OrderdzSendSession::OrderdzSendSession(quelva::Order order, quelva::Store store, quelva::HttpClient& http,
                                       QObject* parent)
    : CarrierSendSession(std::move(order), parent), store_(std::move(store)), http_(http) {}

// The body, path and ids are locals of the coroutine, so they stay alive until the awaited reply
// arrives.
QCoro::Task<void> OrderdzSendSession::sendParcel() {
  quelva::Json body = quelva::Json::object();
  body.set(QStringLiteral("storeId"), store_.id);
  body.set(QStringLiteral("orderId"), order().id);
  const QString path = quelva::storeIntegrationPath(store_.id, QStringLiteral("orderdz/send"));
  // The client refuses every status outside 2xx; a 201 is as good as a 200.
  // The platform records the dispatch on the order itself and says so with
  // {"success": true}; any other success leaves the outcome unknown.
  const QStringList sentIds{order().id};
  const quelva::CarrierReplyShape accepted = [](const quelva::Json& answer) {
    return answer.value(QStringLiteral("success")) == quelva::Json(true);
  };
  const quelva::CarrierParcelReader parcelReader = quelva::platformRecordedParcels();
  const quelva::HttpResponse reply =
      co_await quelva::postCarrierSend(http_, store_.id, QString::fromLatin1(quelva::carrier_names::kOrderdz), path,
                                       body, sentIds, accepted, parcelReader);
  (void)reply;
}

// Does nothing, since the platform writes the dispatch on the order itself.
QCoro::Task<void> OrderdzSendSession::recordKeptParcel(quelva::Json) { co_return; }

DispatchSendTexts OrderdzSendSession::sendTexts() const {
  const auto& texts = LocaleSettings::instance().currentTranslations().ordersView().dialogs().orderdz();
  // The last two texts are the same: OrderDZ has one message for both.
  return {texts.orderSent(), texts.unexpectedError(), texts.unexpectedError()};
}

}  // namespace ravureda

#include "moc_orderdz_send_session.cpp"
