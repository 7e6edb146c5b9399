/*
 * Sends orders to Ecotrack singly or in batches, and later deletes parcels or finds their labels.
 * Both send paths first turn away orders that already have a tracking id, clean the product text,
 * post through postCarrierSend and check the reply before recording it on the orders. That
 * recorded tracking id then drives the rest: it blocks a second send and is what downloadLabelUri
 * and detach need. The sends use the client passed in, while deletions and label requests use
 * qv().client().
 */
#include "quelva/integrations/ecotrack/ecotrack_delivery_service.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/core/quelva_log.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/delivery/parcel.h"
#include "quelva/orders/order.h"

namespace quelva {

namespace {


QString errorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

// The reply object of a send or bulk send; anything else is refused before
// an order is touched.
Json ecotrackReplyObject(const HttpResponse& reply, const QString& lead) {
  Json data;
  try {
    // Reading the body can itself throw; the error is turned into a DeliveryException that opens
    // with the caller's lead, as for a reply of the wrong kind.
    data = reply.data();
  } catch (const std::exception& error) {
    throw DeliveryException(lead + errorText(error));
  }
  if (!data.isObject())
    throw DeliveryException(lead + QStringLiteral("the reply is %1, not an object").arg(QString::fromLatin1(data.kindName())));
  return data;
}

}  // namespace

EcotrackDeliveryService::EcotrackDeliveryService(EcotrackDeliveryIntegration integration, HttpClient& client,
                                                 QString storeId)
    : DeliveryService(std::move(integration), client), storeId_(std::move(storeId)) {}

// The same constant that the Ecotrack readers compare with "service".
QString EcotrackDeliveryService::name() const { return QString::fromLatin1(carrier_names::kEcotrack); }

QCoro::Task<EcotrackSendResult> EcotrackDeliveryService::send(Order order, EcotrackOrderCreateRequest request) {
  // The test passes only with a non-empty tracking id, so the dereference in the message has a
  // value.
  if (isSentToEcotrack(order))
    throw StateError(QStringLiteral("Order %1 is already sent to Ecotrack (tracking: %2)")
                         .arg(order.id, *ecotrackTrackingId(order)));
  request.produit = removeEmojis(request.produit);
  const QString path = storeIntegrationPath(storeId_, QStringLiteral("ecotrack/send"));
  const QStringList sentIds{order.id};
  // Either test is enough: a reply counts as Ecotrack's when it is a refusal or when it carries
  // "tracking" as text.
  const CarrierReplyShape ecotrackReply = [](const Json& answer) {
    return isCarrierRefusalReply(answer) || carrierReplyWithText("tracking")(answer);
  };
  const CarrierParcelReader parcelReader = carrierSingleParcel(order.id);
  const HttpResponse reply =
      co_await postCarrierSend(client(), storeId_, name(), path, request.toJson(), sentIds, ecotrackReply,
                               parcelReader);
  const Json data = ecotrackReplyObject(reply, QStringLiteral("Unexpected reply from Ecotrack: "));
  const Json tracking = data.value(QStringLiteral("tracking"));
  // Checked before the order is recorded, so a reply without the id leaves the order's metadata as
  // it was.
  if (!tracking.isString())
    throw DeliveryException(QStringLiteral("Unexpected reply from Ecotrack: no text \"tracking\" in the reply"));

  // The customer's record of earlier parcels goes with the dispatch; it is a
  // hint for the merchant, so its failure never fails the send.
  Order recorded = order;
  if (order.customerPhone && !order.customerPhone->isEmpty()) {
    const QString phone = *order.customerPhone;
    QStringList phones;
    phones << phone;
    const QMap<QString, EcotrackPhoneScore> scores = co_await getScoring(phones, storeId_);
    // A phone missing from the map gives a default-constructed score.
    const EcotrackPhoneScore score = scores.value(phone);
    const qint64 total = score.delivered + score.failed;
    // Without earlier parcels neither key is written, which also avoids a division by zero. The
    // stored score is the delivered share: 8 delivered and 2 failed give 0.8, with a total of 10.
    if (total > 0) {
      recorded.metadata.set(QStringLiteral("riskOfReturnScoreInEcotrack"),
                            static_cast<double>(score.delivered) / static_cast<double>(total));
      recorded.metadata.set(QStringLiteral("totalPreviousOrdersInEcotrack"), total);
    }
  } else {
    deliveryLog(QStringLiteral("Ecotrack scoring skipped: order %1 has no phone").arg(order.id));
  }
  // Passes the copy, so that the score and the parcel's data are recorded together.
  co_await recordParcel(recorded, data);
  EcotrackSendResult sent;
  sent.tracking = tracking.toString();
  co_return sent;
}

QCoro::Task<DeliveryBulkSendApiResult> EcotrackDeliveryService::sendMany(QList<Order> orders,
                                                                        QList<EcotrackOrderCreateRequest> requests) {
  // Orders and requests are paired by index, so both lists must have the same length; at() below
  // needs every index to exist.
  checkBatchLengths(orders.size(), requests.size());
  DeliveryBulkSendApiResult result;
  QList<Order> toSend;
  Json bodies = Json::array();
  for (qsizetype i = 0; i < orders.size(); ++i) {
    const Order& order = orders.at(i);
    // An order already sent becomes a skipped row and does not stop the batch, unlike in send,
    // where it throws. Of three orders with one already sent, two bodies go out.
    if (isSentToEcotrack(order)) {
      JsonObject row;
      row.set(QStringLiteral("reference"), order.id);
      row.set(QStringLiteral("reason"), kAlreadySentReason);
      row.set(QStringLiteral("message"), QStringLiteral("هذا الطلب مرسل مسبقاً إلى Ecotrack"));
      row.set(QStringLiteral("tracking"), *ecotrackTrackingId(order));
      result.skipped << row;
      continue;
    }
    EcotrackOrderCreateRequest request = requests.at(i);
    request.produit = removeEmojis(request.produit);
    Json body = request.toJson();
    // Replaces any reference the request had. The reply's rows name their parcel by this value,
    // and only the order's id leads back to the order in toSend.
    body.set(QStringLiteral("reference"), order.id);
    bodies.append(std::move(body));
    toSend << order;
  }
  // When every order was skipped, or none was given, no request is made.
  if (toSend.isEmpty()) co_return result;

  Json payload = Json::object();
  payload.set(QStringLiteral("orders"), std::move(bodies));
  const QString path = storeIntegrationPath(storeId_, QStringLiteral("ecotrack/sendMany"));
  QStringList ids;
  // Only the orders really being sent are listed, in the order of their bodies.
  for (const Order& sent : toSend) ids << sent.id;
  const CarrierReplyShape replyShape = carrierBulkReplyShape();
  const CarrierParcelReader parcelReader = carrierBulkParcels({QStringLiteral("reference")});
  const HttpResponse reply =
      co_await postCarrierSend(client(), storeId_, name(), path, std::move(payload), ids, replyShape, parcelReader);

  const QString lead = QStringLiteral("Failed to send orders to Ecotrack: ");
  const Json object = ecotrackReplyObject(reply, lead);
  const Json data = object.value(QStringLiteral("data"));
  // A missing or null "data" is let through; any other value that is not an object fails the whole
  // call.
  if (!data.isNull() && !data.isObject())
    throw DeliveryException(lead + QStringLiteral("\"data\" is %1, not an object").arg(QString::fromLatin1(data.kindName())));

  // The created parcels exist at the carrier: record them before anything
  // else, so that a retry of the batch skips them instead of sending again.
  result.created = objectRows(data.value(QStringLiteral("created")));
  for (const JsonObject& row : result.created) {
    const Json reference = row.value(QStringLiteral("reference"));
    // A row without a text reference cannot be matched to an order, so it is not attached, but it
    // stays in result.created for the caller to see.
    if (!reference.isString()) continue;
    // Awaited one at a time. result.unrecorded is passed along to be filled, so it must stay alive
    // through each await, as the local result does.
    co_await attachToBatchOrder(toSend, reference.toString(), row, &result.unrecorded);
  }
  result.failed = objectRows(data.value(QStringLiteral("failed")));
  // Appended, because the list may already hold the orders skipped above without a request.
  result.skipped << objectRows(data.value(QStringLiteral("skipped")));
  co_return result;
}

QCoro::Task<QMap<QString, EcotrackPhoneScore>> EcotrackDeliveryService::getScoring(QStringList phones,
                                                                                  QString storeId) {
  // Uses the store id given as argument, not storeId_; send passes its own.
  co_return co_await ecotrackScoring(client(), std::move(phones), std::move(storeId));
}

QCoro::Task<JsonObject> EcotrackDeliveryService::deleteManyOrders(QStringList trackings) {
  QStringList ids;
  // Blank ids are dropped and the others trimmed: "A1", " " and "B2 " leave "A1" and "B2".
  // Repeated ids are kept.
  for (const QString& tracking : trackings)
    if (!tracking.trimmed().isEmpty()) ids << tracking.trimmed();
  // With nothing to delete, a report with no results and zero counts is built here. This comes
  // before the store id check, so an empty list succeeds even without a store.
  if (ids.isEmpty()) {
    JsonObject empty;
    empty.set(QStringLiteral("results"), Json::array());
    Json summary = Json::object();
    summary.set(QStringLiteral("total"), 0);
    summary.set(QStringLiteral("succeeded"), 0);
    summary.set(QStringLiteral("failed"), 0);
    empty.set(QStringLiteral("summary"), std::move(summary));
    co_return empty;
  }
  if (storeId_.isEmpty())
    throw StateError(QStringLiteral("EcotrackDeliveryService.storeId is required for deleteManyOrders"));
  Json body = Json::object();
  body.set(QStringLiteral("trackings"), jsonTextList(ids));
  const QString path = storeIntegrationPath(storeId_, QStringLiteral("ecotrack/orders/deleteMany"));
  const HttpResponse reply = co_await qv().client().post(path, std::move(body));
  JsonObject report(reply.data());
  co_return report;
}

QCoro::Task<QUrl> EcotrackDeliveryService::downloadLabelUri(Order order) {
  const auto tracking = ecotrackTrackingId(order);
  // isSentToEcotrack applies the same rule, so an order it rejects has no label to ask for.
  if (!tracking || tracking->isEmpty())
    throw StateError(QStringLiteral("Order %1 has no Ecotrack tracking id").arg(order.id));
  // The id goes through pathSegment because it becomes one part of the path.
  const QString path = storeIntegrationPath(
      storeId_, QStringLiteral("ecotrack/orders/") + pathSegment(*tracking) + QStringLiteral("/label"));
  const HttpResponse reply = co_await qv().client().get(path);
  // Only the label's address is returned; fetching the label itself is left to the caller.
  const QUrl url(reply.data().value(QStringLiteral("url")).toString());
  co_return url;
}

QCoro::Task<void> EcotrackDeliveryService::detach(Order order) {
  const auto tracking = ecotrackTrackingId(order);
  if (!tracking || tracking->isEmpty())
    throw StateError(QStringLiteral("Order %1 has no Ecotrack tracking id").arg(order.id));
  const QString path =
      storeIntegrationPath(storeId_, QStringLiteral("ecotrack/orders/") + pathSegment(*tracking));
  // The parcel is deleted before the order's dispatch is cleared. If the deletion throws, the
  // order keeps its tracking id and detach can be called again; the other way round, the id needed
  // for it would be gone.
  co_await qv().client().deleteResource(path);
  // The order may be moved here because tracking is a copy of its own and the order is not read
  // afterwards.
  co_await clearDispatch(std::move(order));
}

}  // namespace quelva
