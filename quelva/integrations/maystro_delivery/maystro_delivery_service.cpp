/*
 * Turns orders into Maystro parcels, posts them through the platform singly or as a batch, and
 * hands the replies on to be recorded on the orders. Both ways of sending build the parcel with
 * the same function, and both look for an order id from an earlier send first: the single send
 * throws, the batch skips the order. Deletion depends on that recorded id as well, and the
 * dispatch is cleared only once the carrier's parcel is gone.
 */
#include "quelva/integrations/maystro_delivery/maystro_delivery_service.h"

#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/core/quelva_log.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"

#include <QRegularExpression>

namespace quelva {

namespace {

// The reply object of a send; anything else is refused.
Json maystroReplyObject(const HttpResponse& reply, const QString& what) {
  // Stays null when the body cannot be read, so an unreadable reply and one of the wrong kind end
  // in the same DeliveryException.
  Json data;
  try {
    data = reply.data();
  } catch (const std::exception&) {
  }
  if (!data.isObject())
    throw DeliveryException(QStringLiteral("Unexpected response format from Maystro %1: %2")
                                .arg(what, QString::fromLatin1(data.kindName())));
  return data;
}

}  // namespace

// Empty or unset parts are mostly left out of the body rather than sent blank. Street and country
// are sent even when empty, and a product without a SKU carries an explicit null.
Json maystroParcelBody(const MaystroCreateOrderRequest& r) {
  Json body = Json::object();
  body.set(QStringLiteral("externalId"), r.externalId);
  Json customer = Json::object();
  customer.set(QStringLiteral("name"), r.customer.name);
  customer.set(QStringLiteral("phone"), r.customer.phone);
  body.set(QStringLiteral("customer"), std::move(customer));

  const MaystroDeliveryAddress& a = r.deliveryAddress;
  Json address = Json::object();
  address.set(QStringLiteral("street"), a.street);
  if (!a.city.isEmpty()) address.set(QStringLiteral("city"), a.city);
  if (!a.district.isEmpty()) address.set(QStringLiteral("district"), a.district);
  if (!a.postalCode.isEmpty()) address.set(QStringLiteral("postalCode"), a.postalCode);
  address.set(QStringLiteral("country"), a.country);
  if (a.communeId) address.set(QStringLiteral("communeId"), *a.communeId);
  if (a.wilayaId) address.set(QStringLiteral("wilayaId"), *a.wilayaId);
  body.set(QStringLiteral("deliveryAddress"), std::move(address));

  Json products = Json::array();
  for (const MaystroOrderedProduct& p : r.orderedProducts) {
    Json line = Json::object();
    line.set(QStringLiteral("productName"), p.productName);
    line.set(QStringLiteral("quantity"), p.quantity);
    line.set(QStringLiteral("unitPrice"), p.unitPrice);
    line.set(QStringLiteral("productSku"), p.productSku ? Json(*p.productSku) : Json());
    products.append(std::move(line));
  }
  body.set(QStringLiteral("orderedProducts"), std::move(products));
  body.set(QStringLiteral("amount"), r.amount);
  if (r.description) body.set(QStringLiteral("description"), *r.description);
  body.set(QStringLiteral("stateCode"), r.stateCode);
  if (r.cityCode) body.set(QStringLiteral("cityCode"), *r.cityCode);
  return body;
}

MaystroDeliveryService::MaystroDeliveryService(MaystroDeliveryIntegration integration, HttpClient& client,
                                               QString storeId)
    : DeliveryService(std::move(integration), client), storeId_(std::move(storeId)) {}

QString MaystroDeliveryService::name() const { return QString::fromLatin1(carrier_names::kMaystro); }

// Blanks go first, so that a leading one cannot hide the prefix. Then "0555 12" becomes
// "+21355512", "555 12" becomes the same, and "+213 555" only loses its blank. A missing or empty
// phone gives an empty string.
QString MaystroDeliveryService::formatPhone(const std::optional<QString>& phone) {
  if (!phone || phone->isEmpty()) return {};
  static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
  QString digits = *phone;
  digits.remove(kBlanks);
  if (digits.startsWith(QLatin1Char('0'))) return QStringLiteral("+213") + digits.mid(1);
  if (digits.startsWith(QLatin1Char('+'))) return digits;
  return QStringLiteral("+213") + digits;
}

MaystroCreateOrderRequest MaystroDeliveryService::buildDefaultRequest(const Order& order) {
  MaystroCreateOrderRequest request;
  for (const OrderItem& item : order.items) {
    MaystroOrderedProduct line;
    line.productName = item.productName;
    // "Shirt" with the variant "Red" is sent as "Shirt - Red".
    if (item.variantPath && !item.variantPath->isEmpty()) line.productName += QStringLiteral(" - ") + *item.variantPath;
    line.quantity = item.quantity.toInt();
    line.unitPrice = item.price.toDouble();
    // The product id stands in only when the SKU is absent; an empty SKU is kept.
    line.productSku = item.sku ? *item.sku : item.productId;
    request.orderedProducts << line;
  }
  QString stateCode = order.shippingState.value_or(QString());
  static const QRegularExpression kNotDigit(QStringLiteral("[^0-9]"));
  // Keeps the digits and pads them to two: "DZ-9" gives "09", a missing state gives "00", and a
  // longer code is not cut.
  stateCode.remove(kNotDigit);
  stateCode = stateCode.rightJustified(2, QLatin1Char('0'));
  const bool hasCountry = order.shippingCountry && !order.shippingCountry->isEmpty();

  request.customer.name = order.customerName.value_or(QStringLiteral("Client"));
  request.customer.phone = formatPhone(order.customerPhone);
  request.deliveryAddress.street = order.shippingAddress.value_or(QStringLiteral("Unknown"));
  // Without a country these three are not filled in, and empty ones are left out of the body. The
  // city still travels in cityCode below. With state "16" the postal code is "16000".
  if (hasCountry) {
    request.deliveryAddress.city = order.shippingCity.value_or(QString());
    request.deliveryAddress.district = order.shippingState.value_or(QString());
    request.deliveryAddress.postalCode = stateCode + QStringLiteral("000");
  }
  request.deliveryAddress.country = order.shippingCountry.value_or(QStringLiteral("algeria"));
  request.externalId = order.id;
  request.amount = order.total.toDouble();
  // The customer's note wins over the shipping note; with neither, the body has no description.
  request.description = order.customerNote ? order.customerNote : order.shippingNote;
  request.stateCode = stateCode;
  request.cityCode = order.shippingCity;
  return request;
}

QCoro::Task<MaystroCreateOrderResponse> MaystroDeliveryService::send(Order order, MaystroCreateOrderRequest request) {
  // Checked before anything is posted, so a repeated call on a recorded order creates no second
  // parcel.
  if (maystroDeliveryOrderId(order))
    throw StateError(QStringLiteral("Order %1 is already sent to Maystro").arg(order.id));
  const QString path = storeIntegrationPath(storeId_, QStringLiteral("maystroDelivery/send"));
  const QStringList sentIds{order.id};
  // The carrier's id may come as text under either name; one of them is enough.
  const CarrierReplyShape maystroReply = [](const Json& answer) {
    return carrierReplyWithText("orderId")(answer) || carrierReplyWithText("id")(answer);
  };
  const CarrierParcelReader parcelReader = carrierSingleParcel(order.id);
  const HttpResponse reply =
      co_await postCarrierSend(client(), storeId_, name(), path, maystroParcelBody(request), sentIds, maystroReply,
                               parcelReader);
  // A reply of another kind would record a dispatch without the carrier's
  // id, and the order could then be sent a second time.
  const Json data = maystroReplyObject(reply, QStringLiteral("send"));
  const Json orderId = data.contains(QStringLiteral("orderId")) ? data.value(QStringLiteral("orderId"))
                                                                : data.value(QStringLiteral("id"));
  MaystroCreateOrderResponse response;
  response.orderId = orderId.isString() ? orderId.toString() : QString();
  const Json tracking = data.value(QStringLiteral("trackingNumber"));
  if (tracking.isString()) response.trackingNumber = tracking.toString();
  // Taken from the request, not from the reply.
  response.externalId = request.externalId;
  response.success = true;
  // Passes on the reply as received rather than the few fields copied into the response.
  co_await recordParcel(order, data);
  co_return response;
}

QCoro::Task<DeliveryBulkSendApiResult> MaystroDeliveryService::sendMany(QList<Order> orders,
                                                                        QList<MaystroCreateOrderRequest> requests) {
  // Requests pair with orders by position, so the lengths must agree before requests.at(i) is read
  // in the loop.
  checkBatchLengths(orders.size(), requests.size());
  DeliveryBulkSendApiResult result;
  QList<Order> toSend;
  Json parcels = Json::array();
  for (qsizetype i = 0; i < orders.size(); ++i) {
    const Order& order = orders.at(i);
    const auto data = maystroData(order);
    const Json payload = data ? data->value(QStringLiteral("payload")) : Json();
    const Json sentId = payload.value(QStringLiteral("orderId"));
    if (!sentId.isNull()) {
      // An id of another kind stops the whole batch while nothing has been posted yet. Taking the
      // order for unsent instead could create a second parcel.
      if (!sentId.isString())
        throw TypeError(QStringLiteral("metadata.delivery.payload.orderId: expected a string, got %1")
                            .arg(QString::fromLatin1(sentId.kindName())));
      JsonObject row;
      row.set(QStringLiteral("externalId"), order.id);
      row.set(QStringLiteral("reason"), kAlreadySentReason);
      row.set(QStringLiteral("orderId"), sentId);
      const auto tracking = maystroTrackingNumber(order);
      row.set(QStringLiteral("trackingNumber"), tracking ? Json(*tracking) : Json());
      result.skipped << row;
      continue;
    }
    // An order and its parcel are added together, so toSend holds just the orders that are in the
    // request.
    parcels.append(maystroParcelBody(requests.at(i)));
    toSend << order;
  }
  // Reached with an empty batch or when all orders were skipped; no request is made.
  if (toSend.isEmpty()) co_return result;

  Json body = Json::object();
  body.set(QStringLiteral("parcels"), std::move(parcels));
  const QString path = storeIntegrationPath(storeId_, QStringLiteral("maystroDelivery/sendMany"));
  QStringList ids;
  for (const Order& sent : toSend) ids << sent.id;
  HttpResponse reply;
  // Carries the refusal's text out of the handler, so that the DeliveryException is thrown after
  // the HttpError has been dealt with.
  std::optional<QString> refusal;
  try {
    const CarrierReplyShape replyShape = carrierBulkReplyShape();
    const CarrierParcelReader parcelReader = carrierBulkParcels({QStringLiteral("reference"), QStringLiteral("externalId")});
    reply = co_await postCarrierSend(client(), storeId_, name(), path, std::move(body), ids, replyShape, parcelReader);
  } catch (const DispatchOutcomeUnknown&) {
    // No answer to read: the caller tells the merchant so.
    throw;
  } catch (const HttpError& error) {
    // The platform's own message comes first, then the error's, then a fixed text.
    const Json message = error.body().value(QStringLiteral("message"));
    refusal = message.isString() ? message.toString() : error.message().value_or(QStringLiteral("Send failed"));
  }
  if (refusal) throw DeliveryException(*refusal);

  const Json object = maystroReplyObject(reply, QStringLiteral("bulk send"));
  const Json inner = object.value(QStringLiteral("data"));
  // The lists may sit under "data" or at the top level: {"data": {"created": []}} and {"created":
  // []} read alike.
  const Json data = inner.isObject() ? inner : object;
  // All three are checked before any is used, so a list of the wrong kind fails the call before
  // the loop below attaches a row. A missing or null list is accepted.
  for (const char* key : {"created", "failed", "skipped"}) {
    const Json list = data.value(QString::fromLatin1(key));
    if (!list.isNull() && !list.isArray())
      throw TypeError(QStringLiteral("%1: expected a list, got %2")
                          .arg(QString::fromLatin1(key), QString::fromLatin1(list.kindName())));
  }
  result.created = objectRows(data.value(QStringLiteral("created")));
  result.failed = objectRows(data.value(QStringLiteral("failed")));
  // Appended, because result.skipped already holds the orders left out before the request.
  result.skipped << objectRows(data.value(QStringLiteral("skipped")));

  // Never a parcel that is not the order's own: only a row naming an order
  // of this batch is recorded, on that order.
  for (const JsonObject& row : result.created) {
    // A row with no text under either name stays in result.created but is attached to no order.
    Json reference = row.value(QStringLiteral("reference"));
    if (reference.isNull()) reference = row.value(QStringLiteral("externalId"));
    if (!reference.isString()) continue;
    co_await attachToBatchOrder(toSend, reference.toString(), row, &result.unrecorded);
  }
  co_return result;
}

// Works with the storeId argument and the client of qv(), not with the instance's own store and
// client. A reply that is not an object is read as an empty one instead of being refused as in the
// sends.
QCoro::Task<MaystroIndividualLabelsResponse> MaystroDeliveryService::getIndividualLabels(QString storeId,
                                                                                        QStringList trackingNumbers) {
  const QString path = storeIntegrationPath(storeId, QStringLiteral("maystroDelivery/labelIndividual"));
  const HttpResponse reply = co_await qv().client().post(path, labelRequestBody(trackingNumbers));
  const Json data = reply.data();
  MaystroIndividualLabelsResponse labels =
      MaystroIndividualLabelsResponse::fromJson(data.isObject() ? data : Json::object());
  co_return labels;
}

QCoro::Task<void> MaystroDeliveryService::detach(Order order) {
  const auto orderId = maystroDeliveryOrderId(order);
  // An empty id is treated like a missing one, since the deletion needs an id to name the parcel.
  if (!orderId || orderId->isEmpty()) throw DeliveryException(QStringLiteral("Order has no Maystro order ID"));
  const QString path = storeIntegrationPath(storeId_, QStringLiteral("maystroDelivery/orders"));
  // The order of these two steps matters: if the deletion throws, the dispatch is not cleared and
  // the order keeps the id needed to try again.
  co_await deleteParcelAtCarrier(path, parcelIdsBody(*orderId));
  co_await clearDispatch(std::move(order));
}

}  // namespace quelva
