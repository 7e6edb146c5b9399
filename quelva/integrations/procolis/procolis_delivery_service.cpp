/*
 * Sends one order to Procolis through a store path of the platform and records the reply on the
 * order. The steps run as guard, post, record, then reading the tracking, so a reply object that
 * lacks tracking is still kept on the order.
 */
#include "quelva/integrations/procolis/procolis_delivery_service.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"

namespace quelva {

ProcolisDeliveryService::ProcolisDeliveryService(ProcolisDeliveryIntegration integration, HttpClient& client)
    : DeliveryService(std::move(integration), client) {}

QString ProcolisDeliveryService::name() const { return QString::fromLatin1(carrier_names::kProcolis); }

QCoro::Task<ProcolisSendResult> ProcolisDeliveryService::send(Order order) {
  // The presence of Procolis data is enough to refuse, whether or not it has a tracking number.
  if (procolisData(order)) throw StateError(QStringLiteral("Order %1 is already sent to Procolis").arg(order.id));
  Json body = Json::object();
  body.set(QStringLiteral("key"), integration().key);
  body.set(QStringLiteral("token"), integration().token);
  body.set(QStringLiteral("orderId"), order.id);
  const QString path = storeIntegrationPath(order.storeId, QStringLiteral("procolis/send"));
  const QStringList sentIds{order.id};
  // The shape handed to postCarrierSend is stricter than the object check below: "Colis" must be a
  // list with at least one entry.
  const CarrierReplyShape procolisReply = [](const Json& answer) {
    const Json parcels = answer.value(QStringLiteral("Colis"));
    return parcels.isArray() && parcels.size() > 0;
  };
  const CarrierParcelReader parcelReader = carrierSingleParcel(order.id);
  const HttpResponse reply =
      co_await postCarrierSend(client(), order.storeId, name(), path, std::move(body), sentIds, procolisReply,
                               parcelReader);
  // If reading throws, data keeps its initial null, so an unreadable reply and one that is not an
  // object fail at the same check.
  Json data;
  try {
    data = reply.data();
  } catch (const std::exception&) {
  }
  if (!data.isObject()) throw DeliveryException(QStringLiteral("Unexpected response format from Procolis send"));
  co_await recordParcel(order, data);
  const Json parcels = data.value(QStringLiteral("Colis"));
  if (!parcels.isArray() || parcels.size() == 0)
    throw DeliveryException(QStringLiteral("Procolis reply without \"Colis\": the parcel is recorded without tracking"));
  ProcolisSendResult result;
  // One order was sent, so the first entry is read. A "Tracking" of "A1" is returned; a missing
  // one or a number leaves the result empty, and the send still succeeds.
  const Json tracking = parcels.at(0).value(QStringLiteral("Tracking"));
  if (tracking.isString()) result.tracking = tracking.toString();
  co_return result;
}

}  // namespace quelva
