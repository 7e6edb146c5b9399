#include "quelva/integrations/yalidine/yalidine_delivery_service.h"

#include "quelva/core/http_client.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/quelva_log.h"
#include "quelva/integrations/delivery/bulk_send_result.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"

#include <exception>

namespace quelva {

namespace {

const QString kYalidineFailed = QStringLiteral("Failed to create parcel");
const QString kYalidineInvalidReply = QStringLiteral("Invalid response format from Yalidine API");

std::optional<QString> yalidineText(const Json& object, const char* key) {
  const Json value = object.value(QString::fromLatin1(key));
  if (value.isNull()) return std::nullopt;
  return value.isString() ? value.toString() : value.dumpString();
}

// The parcel's map in a single send's reply, or none.
std::optional<Json> yalidineParcelMap(const Json& body, const QString& orderId) {
  if (!body.isObject()) return std::nullopt;
  if (body.contains(QStringLiteral("success"))) {
    if (body.value(QStringLiteral("success")) == Json(false))
      throw YalidineApiException(yalidineText(body, "error").value_or(kYalidineFailed), orderId);
    return body;
  }
  if (body.contains(orderId)) return body.value(orderId);
  if (body.size() > 0) {
    const Json first(body.raw().begin().value());
    if (first.isObject()) return first;
  }
  return std::nullopt;
}

qint64 yalidineCount(const Json& summary, const char* key, qint64 fallback) {
  const Json value = summary.value(QString::fromLatin1(key));
  return value.isNumber() ? value.toInt() : fallback;
}

}  // namespace

YalidineDeliveryService::YalidineDeliveryService(YalidineDeliveryIntegration integration, HttpClient& client)
    : DeliveryService(std::move(integration), client) {}

QString YalidineDeliveryService::name() const { return QString::fromLatin1(carrier_names::kYalidine); }

QCoro::Task<YalidineSendResult> YalidineDeliveryService::send(Order order, YalidineOrderCreateRequest request) {
  if (const std::optional<QString> existing = yalidineTrackingId(order); existing && !existing->isEmpty())
    throw StateError(QStringLiteral("Order %1 is already sent to Yalidine (tracking: %2)").arg(order.id, *existing));
  Json body = Json::array();
  body.append(yalidineParcelBody(request));
  const QString path = storeIntegrationPath(order.storeId, QStringLiteral("yalidine/send"));
  HttpResponse reply;
  try {
    const QStringList sentIds{order.id};
    // The order's parcel map, a tracking or Yalidine's refusal of it.
    const CarrierReplyShape yalidineReply = [id = order.id](const Json& answer) {
      if (isCarrierRefusalReply(answer)) return true;
      const std::optional<Json> parcel = yalidineParcelMap(answer, id);
      return parcel && (isCarrierRefusalReply(*parcel) || carrierReplyWithText("tracking")(*parcel));
    };
    const CarrierParcelReader parcels = [id = order.id](const Json& answer) {
      QHash<QString, Json> made;
      if (isCarrierRefusalReply(answer)) return made;
      const std::optional<Json> parcel = yalidineParcelMap(answer, id);
      if (parcel && parcel->isObject() && !isCarrierRefusalReply(*parcel)) made.insert(id, *parcel);
      return made;
    };
    reply =
        co_await postCarrierSend(client(), order.storeId, name(), path, std::move(body), sentIds, yalidineReply,
                                 parcels);
  } catch (const HttpError& error) {
    const Json refusal = error.body();
    if (error.statusCode() != 422 || !refusal.isObject()) throw;
    const QMap<QString, QStringList> fields = refusalFieldErrors(refusal);
    if (!refusal.value(QStringLiteral("errors")).isObject())
      throw YalidineApiException(yalidineText(refusal, "message").value_or(QStringLiteral("Validation error")),
                                 order.id);
    QStringList messages;
    for (const QStringList& list : fields) messages << list;
    throw YalidineApiException(QStringLiteral("Validation error: ") + messages.join(QStringLiteral(", ")), order.id,
                               fields);
  }

  Json data;
  try {
    data = reply.data();
  } catch (const std::exception&) {
    throw YalidineApiException(kYalidineInvalidReply, order.id);
  }
  const std::optional<Json> parcel = yalidineParcelMap(data, order.id);
  if (!parcel || !parcel->isObject()) throw YalidineApiException(kYalidineInvalidReply, order.id);
  if (parcel->value(QStringLiteral("success")) == Json(false))
    throw YalidineApiException(yalidineText(*parcel, "message").value_or(kYalidineFailed), order.id);

  YalidineSendResult result;
  result.ticket = yalidineText(*parcel, "label");
  result.tracking = yalidineText(*parcel, "tracking");
  co_await recordParcel(order, *parcel);
  co_return result;
}

QCoro::Task<YalidineBulkSendResult> YalidineDeliveryService::sendMany(QList<Order> orders,
                                                                      QList<YalidineOrderCreateRequest> requests) {
  checkBatchLengths(orders.size(), requests.size());
  YalidineBulkSendResult result;
  QList<Order> toSend;
  Json parcels = Json::array();
  for (qsizetype i = 0; i < orders.size(); ++i) {
    const Order& order = orders.at(i);
    const auto tracking = yalidineTrackingId(order);
    if (tracking && !tracking->isEmpty()) {
      JsonObject row;
      row.set(QStringLiteral("order_id"), order.id);
      row.set(QStringLiteral("reason"), kAlreadySentReason);
      row.set(QStringLiteral("tracking"), *tracking);
      result.skipped << row;
      continue;
    }
    parcels.append(yalidineParcelBody(requests.at(i)));
    toSend << order;
  }
  result.summary.total = orders.size();
  if (toSend.isEmpty()) co_return result;

  Json body = Json::object();
  body.set(QStringLiteral("parcels"), std::move(parcels));
  const QString path = storeIntegrationPath(orders.first().storeId, QStringLiteral("yalidine/sendMany"));
  QStringList ids;
  for (const Order& sent : toSend) ids << sent.id;
  HttpResponse reply;
  try {
    const CarrierReplyShape replyShape = carrierBulkReplyShape();
    const CarrierParcelReader parcelReader = carrierBulkParcels({QStringLiteral("order_id")});
    reply =
        co_await postCarrierSend(client(), orders.first().storeId, name(), path, std::move(body), ids, replyShape,
                                 parcelReader);
  } catch (const HttpError& error) {
    const Json refusal = error.body();
    if (error.statusCode() != 422 || !refusal.isObject()) throw;
    throw YalidineApiException(yalidineText(refusal, "message").value_or(QStringLiteral("Bulk validation error")),
                               std::nullopt, refusalFieldErrors(refusal));
  }
  Json object;
  try {
    object = reply.data();
  } catch (const std::exception&) {
  }
  if (!object.isObject()) throw YalidineApiException(kYalidineInvalidReply);
  const Json data = object.value(QStringLiteral("data"));

  // The created parcels exist at the carrier: record every one before the
  // rest of the reply is read; one failed attach does not stop the others,
  // and the reply stays readable so that no created row is lost.
  for (const JsonObject& row : objectRows(data.value(QStringLiteral("created")))) {
    const Json orderId = row.value(QStringLiteral("order_id"));
    if (!orderId.isString()) continue;
    YalidineBulkCreated created;
    const Json importId = row.value(QStringLiteral("import_id"));
    if (importId.isNumber()) created.importId = importId.toInt();
    created.label = yalidineText(row, "label");
    created.orderId = orderId.toString();
    created.tracking = yalidineText(row, "tracking");
    result.created << created;
    co_await attachToBatchOrder(toSend, created.orderId, row, &result.unrecorded);
  }

  for (const JsonObject& row : objectRows(data.value(QStringLiteral("failed"))))
    result.failed << YalidineBulkFailed{yalidineText(row, "error").value_or(QStringLiteral("Unknown error")),
                                        yalidineText(row, "order_id").value_or(QString())};
  const Json summary = object.value(QStringLiteral("summary"));
  result.summary.total = yalidineCount(summary, "total", toSend.size());
  result.summary.created = yalidineCount(summary, "created", result.created.size());
  result.summary.failed = yalidineCount(summary, "failed", result.failed.size());
  co_return result;
}

QCoro::Task<void> YalidineDeliveryService::detach(Order order) {
  const auto tracking = yalidineTrackingId(order);
  if (tracking && !tracking->isEmpty()) {
    const QString path =
        storeIntegrationPath(order.storeId, QStringLiteral("yalidine/orders/") + pathSegment(*tracking));
    co_await deleteParcelAtCarrier(path);
  }
  co_await clearDispatch(std::move(order));
}

}  // namespace quelva
