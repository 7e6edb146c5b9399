/*
 * Builds the parcel bodies for ZR Express, posts them through the platform and writes the parcels
 * that come back onto their orders. An order that already holds a non-empty parcel id is not
 * posted again: the single send throws, the bulk send turns it into a skipped row. The bulk send
 * then sorts its outcome into created, failed and skipped rows, and the helpers at the top reshape
 * a 422 refusal into the same kind of failed row that a 400 gives. Detaching runs the other way,
 * with the carrier's deletion ahead of the change to the order.
 */
#include "quelva/integrations/zrexpress/zrexpress_delivery_service.h"

#include "quelva/core/http_client.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/quelva.h"
#include "quelva/core/quelva_log.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"

#include <QRegularExpression>

namespace quelva {

namespace {

// Text passes as it is, without JSON quotes; any other value becomes its JSON text, so the number
// 5 gives "5".
QString zrexpressText(const Json& value) { return value.isString() ? value.toString() : value.dumpString(); }

// A text member, trimmed; empty when absent or no text.
QString zrexpressTrimmed(const Json& object, const char* key) {
  const Json value = object.value(QString::fromLatin1(key));
  return value.isString() ? value.toString().trimmed() : QString();
}

// No value leaves the key out. A value that is set but empty is written as "" unless alsoNonEmpty
// is true, which is how the single and bulk bodies come to differ.
void setWhenGiven(Json& body, const char* key, const std::optional<QString>& value, bool alsoNonEmpty) {
  if (value && (!alsoNonEmpty || !value->isEmpty())) body.set(QString::fromLatin1(key), *value);
}

void setWhenNonEmpty(Json& body, const char* key, const QString& value) {
  if (!value.isEmpty()) body.set(QString::fromLatin1(key), value);
}

// The order id goes under both keys, so a reader that looks at either one finds the order. "error"
// and "message" carry the same text for the same reason.
Json failedRow(const QString& orderId, const QString& message, Json details) {
  Json row = Json::object();
  row.set(QStringLiteral("reference"), orderId);
  row.set(QStringLiteral("externalId"), orderId);
  row.set(QStringLiteral("error"), message);
  row.set(QStringLiteral("message"), message);
  row.set(QStringLiteral("details"), std::move(details));
  return row;
}

Json errorsDetails(Json errors) {
  Json details = Json::object();
  details.set(QStringLiteral("errors"), std::move(errors));
  return details;
}

// The failed rows of a 422 refusal, or none when the body cannot be read so.
std::optional<QList<JsonObject>> zrexpress422Rows(const Json& reply, const QString& fallback,
                                                  const QList<Order>& sent) {
  // First step: bring every kind of reply to an object. A list ["a"] becomes {"errors": ["a"],
  // "message": fallback}, and a bare text "x" becomes {"errors": {"general": ["x"]}, "message":
  // fallback}.
  Json body;
  if (reply.isObject()) {
    body = reply;
  } else if (reply.isArray()) {
    body = Json::object();
    body.set(QStringLiteral("errors"), reply);
    body.set(QStringLiteral("message"), fallback);
  } else {
    Json general = Json::array();
    general.append(zrexpressText(reply));
    Json errors = Json::object();
    errors.set(QStringLiteral("general"), std::move(general));
    body = Json::object();
    body.set(QStringLiteral("message"), fallback);
    body.set(QStringLiteral("errors"), std::move(errors));
  }

  // Second step: make "errors" an object of key to messages. A list or a lone value goes under
  // "general"; a null or absent one leaves an empty object, which leads to the message-only rows
  // below.
  Json errors = body.value(QStringLiteral("errors"));
  if (errors.isArray()) {
    Json general = Json::array();
    for (const auto& entry : errors.raw()) general.append(zrexpressText(Json(entry)));
    errors = Json::object();
    errors.set(QStringLiteral("general"), std::move(general));
  } else if (!errors.isObject()) {
    Json general = Json::array();
    if (!errors.isNull()) general.append(zrexpressText(errors));
    errors = Json::object();
    if (general.size() > 0) errors.set(QStringLiteral("general"), std::move(general));
  }

  // "parcels.2.customer.name" splits into index 2 and field "customer.name". A key without both
  // parts, such as "parcels.2", counts as a general error.
  static const QRegularExpression kParcelKey(QStringLiteral(R"(^parcels\.(\d+)\.(.+)$)"));
  // QMap sorts by index, so this list keeps the order in which the keys first named each parcel;
  // the failed rows follow it.
  QList<int> parcelOrder;
  QMap<int, Json> parcelErrors;
  Json generalErrors = Json::object();
  for (const QString& key : errors.keys()) {
    const Json value = errors.value(key);
    Json texts = Json::array();
    if (value.isArray()) {
      for (const auto& entry : value.raw()) {
        // One entry that is not text gives up the whole reading, and sendMany then throws a
        // DeliveryException instead of returning rows.
        if (!entry.is_string()) return std::nullopt;
        texts.append(Json(entry));
      }
    } else {
      texts.append(zrexpressText(value));
    }
    const auto match = kParcelKey.match(key);
    if (!match.hasMatch()) {
      generalErrors.set(key, std::move(texts));
      continue;
    }
    const int index = match.captured(1).toInt();
    // The index counts posted parcels, so it must be read against `sent`, not against the caller's
    // full list of orders. An index past the end is dropped.
    if (index < 0 || index >= sent.size()) continue;
    if (!parcelErrors.contains(index)) {
      parcelOrder << index;
      parcelErrors.insert(index, Json::object());
    }
    parcelErrors[index].set(match.captured(2), std::move(texts));
  }

  QList<JsonObject> rows;
  // The row's message is the first text under the group's first key; there is none when that key
  // has no texts.
  auto firstText = [](const Json& group) -> std::optional<QString> {
    const Json first = group.value(group.keys().value(0));
    if (!first.isArray() || first.size() == 0) return std::nullopt;
    return first.at(0).toString();
  };
  // Without any usable key, each order fails with the reply's own message, or the fallback when
  // that is not text, and with empty errors.
  if (parcelOrder.isEmpty() && generalErrors.size() == 0) {
    const Json message = body.value(QStringLiteral("message"));
    const QString text = message.isString() ? message.toString() : fallback;
    for (const Order& order : sent) rows << JsonObject(failedRow(order.id, text, errorsDetails(Json::object())));
  } else if (parcelOrder.isEmpty()) {
    // General errors name no parcel, so each order gets the same text and the same details.
    const auto text = firstText(generalErrors);
    if (!text) return std::nullopt;
    for (const Order& order : sent) rows << JsonObject(failedRow(order.id, *text, errorsDetails(generalErrors)));
  } else {
    for (const int index : parcelOrder) {
      const auto text = firstText(parcelErrors.value(index));
      if (!text) return std::nullopt;
      rows << JsonObject(failedRow(sent.at(index).id, *text, errorsDetails(parcelErrors.value(index))));
    }
    // Orders that no key names count as failed too. With three parcels and errors only at index 1,
    // the row of order 1 comes first with its own text, then orders 0 and 2 follow as "Batch
    // failure".
    Json batch = Json::object();
    Json retry = Json::array();
    retry.append(QStringLiteral("Fix and retry"));
    batch.set(QStringLiteral("batch"), std::move(retry));
    for (int i = 0; i < sent.size(); ++i)
      if (!parcelErrors.contains(i))
        rows << JsonObject(failedRow(sent.at(i).id, QStringLiteral("Batch failure"), errorsDetails(batch)));
  }
  // On this path each sent order has exactly one row, whichever branch built them.
  return rows;
}

}  // namespace

// The bulk body leaves out optional fields that are set but empty, while the single body posts
// them as "". The customer's customerId and a product's productSku are not written in either form,
// even when set.
Json zrexpressParcelBody(const ZrexpressParcelCreateRequest& r, bool bulk) {
  Json body = Json::object();
  body.set(QStringLiteral("externalId"), r.externalId);
  // sendMany looks for "reference" first when it matches created rows to orders, so it must hold
  // the same id as "externalId".
  if (bulk) body.set(QStringLiteral("reference"), r.externalId);

  Json phone = Json::object();
  phone.set(QStringLiteral("number1"), r.customer.phone.number1);
  setWhenGiven(phone, "number2", r.customer.phone.number2, bulk);
  Json customer = Json::object();
  customer.set(QStringLiteral("name"), r.customer.name);
  customer.set(QStringLiteral("phone"), std::move(phone));
  body.set(QStringLiteral("customer"), std::move(customer));

  const ZrexpressDeliveryAddress& a = r.deliveryAddress;
  Json address = Json::object();
  address.set(QStringLiteral("street"), a.street);
  // These three are plain strings in which empty means not given, so both forms omit them when
  // empty. Street and country are written even when empty.
  setWhenNonEmpty(address, "city", a.city);
  setWhenNonEmpty(address, "district", a.district);
  setWhenNonEmpty(address, "postalCode", a.postalCode);
  address.set(QStringLiteral("country"), a.country);
  setWhenGiven(address, "cityTerritoryId", a.cityTerritoryId, bulk);
  setWhenGiven(address, "districtTerritoryId", a.districtTerritoryId, bulk);
  body.set(QStringLiteral("deliveryAddress"), std::move(address));

  Json products = Json::array();
  for (const ZrexpressOrderedProduct& p : r.orderedProducts) {
    Json line = Json::object();
    line.set(QStringLiteral("productName"), p.productName);
    line.set(QStringLiteral("quantity"), p.quantity);
    line.set(QStringLiteral("unitPrice"), p.unitPrice);
    line.set(QStringLiteral("stockType"), p.stockType);
    products.append(std::move(line));
  }
  body.set(QStringLiteral("orderedProducts"), std::move(products));
  body.set(QStringLiteral("amount"), r.amount);
  body.set(QStringLiteral("deliveryType"), zrexpressDeliveryTypeText(r.deliveryType));
  setWhenGiven(body, "hubId", r.hubId, bulk);
  setWhenGiven(body, "description", r.description, bulk);
  // The single body always has this key, empty or not; the bulk body drops it when empty.
  if (!bulk || !r.stateCode.isEmpty()) body.set(QStringLiteral("stateCode"), r.stateCode);
  setWhenGiven(body, "cityCode", r.cityCode, bulk);
  return body;
}

// The id is sought in the row, then in its "provider" object under "parcelId" and then "id". A row
// {"reference": "o1", "provider": {"id": "p9"}} gives {"parcelId": "p9", "externalId": "o1"}. Only
// text counts, and blanks alone count as missing.
std::optional<JsonObject> zrexpressBulkCreatedRowToAttachPayload(const JsonObject& row, const Order& order) {
  // An empty object stands in for a missing provider, so the lookups below simply find nothing.
  const Json providerMember = row.value(QStringLiteral("provider"));
  const Json provider = providerMember.isObject() ? providerMember : Json::object();
  QString parcelId = zrexpressTrimmed(row, "parcelId");
  if (parcelId.isEmpty()) parcelId = zrexpressTrimmed(provider, "parcelId");
  if (parcelId.isEmpty()) parcelId = zrexpressTrimmed(provider, "id");
  if (parcelId.isEmpty()) return std::nullopt;
  QString tracking = zrexpressTrimmed(row, "trackingNumber");
  if (tracking.isEmpty()) tracking = zrexpressTrimmed(row, "tracking");
  if (tracking.isEmpty()) tracking = zrexpressTrimmed(provider, "trackingNumber");
  // The order's own id is only the fallback. The first of the two keys that holds text wins,
  // untrimmed and even when empty.
  QString externalId = order.id;
  for (const char* key : {"externalId", "reference"}) {
    const Json value = row.value(QString::fromLatin1(key));
    if (value.isString()) {
      externalId = value.toString();
      break;
    }
  }
  JsonObject payload;
  payload.set(QStringLiteral("parcelId"), parcelId);
  if (!tracking.isEmpty()) payload.set(QStringLiteral("trackingNumber"), tracking);
  payload.set(QStringLiteral("externalId"), externalId);
  return payload;
}

// storeId_ serves the sends and detach; the label calls take the store id as an argument instead.
ZrexpressDeliveryService::ZrexpressDeliveryService(ZrexpressDeliveryIntegration integration, HttpClient& client,
                                                   QString storeId)
    : DeliveryService(std::move(integration), client), storeId_(std::move(storeId)) {}

QString ZrexpressDeliveryService::name() const { return QString::fromLatin1(carrier_names::kZrexpress); }

QCoro::Task<ZrexpressParcelCreateResponse> ZrexpressDeliveryService::send(Order order,
                                                                          ZrexpressParcelCreateRequest request) {
  // Checked before any request goes out. An empty stored id counts as not sent.
  const auto existing = zrexpressParcelId(order);
  if (existing && !existing->isEmpty())
    throw StateError(QStringLiteral("Order %1 is already sent to ZR Express (parcelId: %2)").arg(order.id, *existing));
  const QString path = storeIntegrationPath(storeId_, QStringLiteral("zrexpress/send"));
  const QStringList sentIds{order.id};
  // Accepts the same two keys that are read as the parcel id below; keep both places in step.
  const CarrierReplyShape zrexpressReply = [](const Json& answer) {
    return carrierReplyWithText("parcelId")(answer) || carrierReplyWithText("id")(answer);
  };
  const CarrierParcelReader parcelReader = carrierSingleParcel(order.id);
  const HttpResponse reply =
      co_await postCarrierSend(client(), storeId_, name(), path, zrexpressParcelBody(request, false), sentIds,
                               zrexpressReply, parcelReader);
  // A body that cannot be read leaves this unset, so it ends in the same DeliveryException as a
  // reply of the wrong kind.
  Json data;
  try {
    data = reply.data();
  } catch (const std::exception&) {
  }
  if (!data.isObject())
    throw DeliveryException(QStringLiteral("Unexpected response format from ZR Express send"));
  // "id" is used only when the "parcelId" key is absent. A "parcelId" that is present but null or
  // empty is refused below, even beside a good "id".
  const Json parcelId = data.contains(QStringLiteral("parcelId")) ? data.value(QStringLiteral("parcelId"))
                                                                  : data.value(QStringLiteral("id"));
  if (!parcelId.isString() || parcelId.toString().isEmpty())
    throw DeliveryException(QStringLiteral("Unexpected response format from ZR Express send: no parcel id"));

  ZrexpressParcelCreateResponse response;
  response.parcelId = parcelId.toString();
  // The tracking number is optional: without a text one the send still succeeds and the field
  // stays unset.
  const Json tracking = data.value(QStringLiteral("trackingNumber"));
  if (tracking.isString()) response.trackingNumber = tracking.toString();
  response.externalId = request.externalId;
  response.success = true;
  // The whole reply object is passed on, not the smaller response. The caller gets its answer only
  // once this has finished, and an exception from it reaches the caller although the parcel was
  // created.
  co_await recordParcel(order, data);
  co_return response;
}

QCoro::Task<DeliveryBulkSendApiResult> ZrexpressDeliveryService::sendMany(
    QList<Order> orders, QList<ZrexpressParcelCreateRequest> requests) {
  // The loop pairs orders and requests by position, so requests.at(i) relies on equal lengths.
  checkBatchLengths(orders.size(), requests.size());
  DeliveryBulkSendApiResult result;
  // toSend and parcels grow together, so parcels[i] belongs to toSend[i], which the reading of a
  // 422 relies on. If B of A, B, C is already sent, toSend is A, C and "parcels.1.name" concerns
  // C.
  QList<Order> toSend;
  Json parcels = Json::array();
  for (qsizetype i = 0; i < orders.size(); ++i) {
    const Order& order = orders.at(i);
    const auto parcelId = zrexpressParcelId(order);
    if (parcelId && !parcelId->isEmpty()) {
      JsonObject row;
      row.set(QStringLiteral("externalId"), order.id);
      row.set(QStringLiteral("reason"), kAlreadySentReason);
      row.set(QStringLiteral("message"), QStringLiteral("Already sent (ID: %1)").arg(*parcelId));
      row.set(QStringLiteral("parcelId"), *parcelId);
      const auto tracking = zrexpressTrackingNumber(order);
      // The key is there even without a tracking number, then with null.
      row.set(QStringLiteral("trackingNumber"), tracking ? Json(*tracking) : Json());
      result.skipped << row;
      continue;
    }
    parcels.append(zrexpressParcelBody(requests.at(i), true));
    toSend << order;
  }
  // With nothing left to post, no request is made and the result holds just the skipped rows.
  if (toSend.isEmpty()) co_return result;

  Json body = Json::object();
  body.set(QStringLiteral("parcels"), std::move(parcels));
  const QString path = storeIntegrationPath(storeId_, QStringLiteral("zrexpress/sendMany"));
  QStringList ids;
  for (const Order& sent : toSend) ids << sent.id;
  HttpResponse reply;
  std::optional<HttpError> refusal;
  try {
    // What each created row records: the payload ZR Express's rows give.
    const CarrierRowPayload payload = [toSend](const JsonObject& row, const QString& orderId) -> std::optional<Json> {
      // The lambda owns a copy of toSend, so it does not depend on this function's list. An id
      // outside the batch gives no payload.
      for (const Order& order : toSend)
        if (order.id == orderId) return zrexpressBulkCreatedRowToAttachPayload(row, order);
      return std::nullopt;
    };
    const CarrierParcelReader created =
        carrierBulkParcels({QStringLiteral("reference"), QStringLiteral("externalId")}, payload);
    const CarrierReplyShape replyShape = carrierBulkReplyShape();
    reply = co_await postCarrierSend(client(), storeId_, name(), path, std::move(body), ids, replyShape, created);
  } catch (const DispatchOutcomeUnknown&) {
    // No answer to read: the caller tells the merchant so.
    throw;
  } catch (const HttpError& error) {
    refusal = error;
  }

  if (refusal) {
    const Json replyBody = refusal->body();
    deliveryLog(QStringLiteral("Error sending parcels to ZR Express: ") + refusal->toString());
    deliveryLog(QStringLiteral("Response data: ") + replyBody.dumpString());
    deliveryLog(QStringLiteral("Response status: %1").arg(refusal->statusCode()));
    // The first of "message", "error" and "detail" that holds text wins: {"error": "x", "detail":
    // "y"} gives "x". An object with none of them keeps "Send failed"; the refusal's own message
    // is used only when the reply is not an object.
    QString m = QStringLiteral("Send failed");
    if (replyBody.isObject()) {
      for (const char* key : {"message", "error", "detail"})
        if (replyBody.value(QString::fromLatin1(key)).isString()) {
          m = replyBody.value(QString::fromLatin1(key)).toString();
          break;
        }
    } else if (refusal->message()) {
      m = *refusal->message();
    }
    // A 422 with an empty reply or unreadable errors falls through to the exception at the end of
    // this block.
    if (refusal->statusCode() == 422 && !replyBody.isNull()) {
      deliveryLog(QStringLiteral("422 response data type: ") + QString::fromLatin1(replyBody.kindName()));
      if (auto rows = zrexpress422Rows(replyBody, m, toSend)) {
        // result already holds the rows skipped above, so the caller gets those together with the
        // failed ones.
        result.failed = *rows;
        co_return result;
      }
      deliveryLog(QStringLiteral("Error parsing 422 response: unreadable errors"));
    } else if (refusal->statusCode() == 400) {
      for (const Order& order : toSend) result.failed << JsonObject(failedRow(order.id, m, replyBody));
      co_return result;
    }
    // Throwing discards result, so the caller does not see the skipped rows in this case.
    throw DeliveryException(m);
  }

  Json object;
  try {
    object = reply.data();
  } catch (const std::exception&) {
  }
  deliveryLog(QStringLiteral("ZR Express bulk send response: ") + QString::fromUtf8(reply.body()));
  if (!object.isObject())
    throw DeliveryException(QStringLiteral("Failed to send parcels to ZR Express: "
                                           "Unexpected response format from ZR Express bulk send"));
  // The lists may sit under "data" or at the top: {"data": {"created": []}} and {"created": []}
  // read alike.
  const Json inner = object.value(QStringLiteral("data"));
  const Json data = inner.isObject() ? inner : object;

  // The created parcels exist at the carrier: record them first.
  result.created = objectRows(data.value(QStringLiteral("created")));
  for (const JsonObject& row : result.created) {
    // "externalId" is consulted only when "reference" is null or absent. A row with no text id, or
    // with an id outside the batch, stays in result.created but is not attached to an order.
    Json reference = row.value(QStringLiteral("reference"));
    if (reference.isNull()) reference = row.value(QStringLiteral("externalId"));
    if (!reference.isString()) continue;
    const auto match = std::find_if(toSend.cbegin(), toSend.cend(),
                                    [&](const Order& order) { return order.id == reference.toString(); });
    if (match == toSend.cend()) continue;
    const auto payload = zrexpressBulkCreatedRowToAttachPayload(row, *match);
    // Rows are attached one after another, each awaited before the next.
    if (payload) co_await attachToBatchOrder(toSend, reference.toString(), *payload, &result.unrecorded);
  }
  result.failed = objectRows(data.value(QStringLiteral("failed")));
  const Json serverSkipped = data.value(QStringLiteral("skipped"));
  // Appended, not assigned, because result.skipped already holds the orders left out before the
  // request.
  result.skipped << objectRows(serverSkipped);
  // The skipped figure counts the server's rows only, so it can be lower than the size of
  // result.skipped.
  deliveryLog(QStringLiteral("Parsed: %1 created, %2 failed, %3 skipped")
                   .arg(result.created.size())
                   .arg(result.failed.size())
                   .arg(serverSkipped.size()));
  co_return result;
}

QCoro::Task<ZrexpressLabelsResponse> ZrexpressDeliveryService::getLabels(QString storeId,
                                                                         QStringList trackingNumbers) {
  // Uses the storeId argument and the shared client from qv(), not storeId_ and client() as the
  // sends do.
  const QString path = storeIntegrationPath(storeId, QStringLiteral("zrexpress/labels"));
  const HttpResponse reply = co_await qv().client().post(path, labelRequestBody(trackingNumbers));
  ZrexpressLabelsResponse labels = ZrexpressLabelsResponse::fromJson(reply.data());
  co_return labels;
}

QCoro::Task<ZrexpressIndividualLabelsResponse> ZrexpressDeliveryService::getIndividualLabels(
    QString storeId, QStringList trackingNumbers) {
  // Posts the same body as getLabels; only the path and the reply's form differ, with a file for
  // each parcel here.
  const QString path = storeIntegrationPath(storeId, QStringLiteral("zrexpress/labelIndividual"));
  const HttpResponse reply = co_await qv().client().post(path, labelRequestBody(trackingNumbers));
  ZrexpressIndividualLabelsResponse labels = ZrexpressIndividualLabelsResponse::fromJson(reply.data());
  co_return labels;
}

QCoro::Task<void> ZrexpressDeliveryService::detach(Order order) {
  // An order without a parcel id is refused before any request is made.
  const auto parcelId = zrexpressParcelId(order);
  if (!parcelId || parcelId->isEmpty()) throw DeliveryException(QStringLiteral("Order has no ZR Express parcel ID"));
  const QString path = storeIntegrationPath(storeId_, QStringLiteral("zrexpress/orders"));
  // Deletion must finish first: in the reverse order, a failed deletion could leave a live parcel
  // whose id the order no longer holds.
  co_await deleteParcelAtCarrier(path, parcelIdsBody(*parcelId));
  co_await clearDispatch(std::move(order));
}

}  // namespace quelva
