/*
 * Sends parcels to carriers and records them on their orders, with the DispatchLedger kept in step
 * so that an unclear outcome is not taken for a failure. postCarrierSend asks the ledger, notes
 * the send, posts it and sorts the result into answered, refused or unknown. The shape functions
 * tell it which replies count as a success, and the parcel readers which parcels those replies
 * hold. recordParcel and attachToBatchOrder then write a parcel to its order through attach, and
 * clear the ledger entry only once the order is stored.
 */
#include "quelva/integrations/delivery/delivery_service.h"

#include <algorithm>

#include "quelva/core/date_time.h"
#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/quelva.h"
#include "quelva/core/quelva_log.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/orders/order.h"
#include "quelva/orders/order_repository.h"
#include "timing/clock.h"

namespace quelva {

namespace {

enum class DispatchChange { attached, detached };

// The metadata with a new first history entry, or the errors that stop the
// write before any request.
JsonObject withHistoryEntry(const Order& order, JsonObject metadata, const QString& service, DispatchChange change) {
  const std::optional<QString> userId = qv().signedInUserId();
  if (!userId) throw StateError(QStringLiteral("No signed-in user to record the dispatch"));
  const Json old = metadata.value(QStringLiteral("history"));
  // A history of another kind stops the write, since building a new list over it would lose what
  // was there.
  if (!old.isNull() && !old.isArray())
    throw TypeError(QStringLiteral("metadata.history: expected a list, got %1").arg(QString::fromLatin1(old.kindName())));

  const bool attached = change == DispatchChange::attached;
  Json entry = Json::object();
  // The three statuses are those of the order as passed in, so an attach entry shows the delivery
  // status from before the update sets it to pending.
  entry.set(QStringLiteral("status"), enumText(order.status));
  entry.set(QStringLiteral("deliveryStatus"), enumText(order.deliveryStatus));
  entry.set(QStringLiteral("paymentStatus"), enumText(order.paymentStatus));
  entry.set(QStringLiteral("createdAt"), DateTime::now().toIso8601());
  entry.set(QStringLiteral("message"), (attached ? QStringLiteral("order sent to delivery service ")
                                                 : QStringLiteral("order detached from delivery service ")) +
                                           service);
  entry.set(QStringLiteral("code"),
            (attached ? QStringLiteral("order.attach:") : QStringLiteral("order.detach:")) + service);
  entry.set(QStringLiteral("userId"), *userId);

  // The list is rebuilt because the new entry goes in front: the newest comes first and the older
  // ones keep their order.
  Json history = Json::array();
  history.append(std::move(entry));
  if (old.isArray())
    for (const auto& element : old.raw()) history.append(Json(element));
  metadata.set(QStringLiteral("history"), std::move(history));
  return metadata;
}

}  // namespace

// Writes the dispatch under "delivery" in the metadata, with the payload inside it, and returns
// the stored order. It throws before any request when nobody is signed in or the history is
// unreadable. It does not touch the ledger; its callers here do that around it.
QCoro::Task<Order> DeliveryServiceBase::attach(Order order, Json payload) {
  const QString service = name();
  JsonObject metadata = order.metadata;
  Json delivery = Json::object();
  delivery.set(QStringLiteral("status"), QStringLiteral("pending"));
  delivery.set(QStringLiteral("service"), service);
  delivery.set(QStringLiteral("payload"), std::move(payload));
  metadata.set(QStringLiteral("delivery"), std::move(delivery));
  metadata = withHistoryEntry(order, std::move(metadata), service, DispatchChange::attached);

  OrderUpdate update;
  update.storeId = order.storeId;
  update.deliveryStatus = DeliveryStatus::pending;
  update.metadata = std::move(metadata);
  const QString id = order.id;
  Order stored = co_await qv().orders().update(std::move(update), id);
  co_return stored;
}

// The base version only clears the order's record and asks nothing of the carrier.
QCoro::Task<void> DeliveryServiceBase::detach(Order order) { co_await clearDispatch(std::move(order)); }

QCoro::Task<void> DeliveryServiceBase::clearDispatch(Order order) {
  const QString service = name();
  JsonObject metadata = order.metadata;
  // Set to an explicit null rather than left out of the update. Unlike attach, the update below
  // names no delivery status.
  metadata.set(QStringLiteral("delivery"), nullptr);
  metadata = withHistoryEntry(order, std::move(metadata), service, DispatchChange::detached);

  OrderUpdate update;
  update.storeId = order.storeId;
  update.metadata = std::move(metadata);
  const QString id = order.id;
  co_await qv().orders().update(std::move(update), id);
}

namespace {

// Before a recording: the journal keeps what is about to be recorded, so
// that a process ended during the recording records the same thing after.
void noteRecording(const QString& orderId, const Json& payload, const QString& carrier) {
  DispatchLedger& ledger = DispatchLedger::current();
  const std::optional<UnrecordedParcel> kept = ledger.unrecorded(orderId);
  // The same parcel already noted needs no second write. Otherwise the entry is replaced, but the
  // error text of an earlier attempt is carried over until a new result is known.
  if (kept && kept->reply == payload && kept->carrier == carrier) return;
  ledger.noteUnrecorded(UnrecordedParcel{orderId, payload, kept ? kept->error : QString(), carrier});
}

}  // namespace

// Records one parcel of a batch without letting a failed recording throw, so the caller can go on
// with the other orders. `unrecorded` may be null; otherwise it is written after the await and
// must live until the task ends.
QCoro::Task<void> DeliveryServiceBase::attachToBatchOrder(const QList<Order>& batch, QString orderId, Json payload,
                                                          QList<UnrecordedParcel>* unrecorded) {
  const auto match =
      std::find_if(batch.cbegin(), batch.cend(), [&](const Order& order) { return order.id == orderId; });
  // An id that matches no order of the batch is passed over, before the ledger is touched.
  if (match == batch.cend()) co_return;
  // A copy, because `payload` is moved into attach and the handler below still needs it.
  const Json kept = payload;
  const QString carrier = name();
  noteRecording(orderId, kept, carrier);
  try {
    co_await attach(*match, std::move(payload));
  } catch (const std::exception& error) {
    const QString text = QString::fromUtf8(error.what());
    deliveryLog(QStringLiteral("Error attaching order to delivery service: ") + text);
    const UnrecordedParcel parcel{orderId, kept, text, carrier};
    // Replaces the entry written before the attempt, now with the reason it failed.
    DispatchLedger::current().noteUnrecorded(parcel);
    if (unrecorded) unrecorded->append(parcel);
    co_return;
  }
  DispatchLedger::current().clear(orderId);
}

// The single-order counterpart of attachToBatchOrder: a failed recording is thrown as a
// ParcelRecordingError, which carries the parcel and the original exception. The caller can then
// repeat the recording alone instead of sending the parcel again.
QCoro::Task<Order> DeliveryServiceBase::recordParcel(Order order, Json payload) {
  const QString orderId = order.id;
  const Json kept = payload;
  const QString carrier = name();
  noteRecording(orderId, kept, carrier);
  std::exception_ptr failure;
  QString text;
  try {
    Order stored = co_await attach(std::move(order), std::move(payload));
    DispatchLedger::current().clear(orderId);
    co_return stored;
  } catch (const std::exception& error) {
    failure = std::current_exception();
    text = QString::fromUtf8(error.what());
  }
  deliveryLog(QStringLiteral("Error attaching order to delivery service: ") + text);
  UnrecordedParcel parcel{orderId, kept, text, carrier};
  DispatchLedger::current().noteUnrecorded(parcel);
  throw ParcelRecordingError(std::move(parcel), failure);
}

// Without noquote() Qt would print the line in quotes, with its special characters escaped.
void deliveryLog(const QString& line) { qCInfo(lcQuelva).noquote() << line; }

Json labelRequestBody(const QStringList& trackingNumbers) {
  Json body = Json::object();
  body.set(QStringLiteral("trackingNumbers"), jsonTextList(trackingNumbers));
  body.set(QStringLiteral("format"), QStringLiteral("A6"));
  return body;
}

Json parcelIdsBody(const QString& parcelId) {
  Json body = Json::object();
  body.set(QStringLiteral("parcelIds"), jsonTextList(QStringList{parcelId}));
  return body;
}

// Thirty seconds plus one per parcel, so 50 parcels get 80 s. postCarrierSend applies it to each
// silence between exchanges of bytes, not to the whole send.
std::chrono::milliseconds carrierSendTimeout(qsizetype parcels) {
  return std::chrono::seconds(30 + parcels);
}

// `operation` is inserted as it stands because it may hold slashes, as "procolis/fees" does; only
// the store id goes through pathSegment.
QString storeIntegrationPath(const QString& storeId, const QString& operation) {
  return QStringLiteral("/stores/") + pathSegment(storeId) + QStringLiteral("/integrations/") + operation;
}

// True only for a time-out thrown as DispatchOutcomeUnknown. A time-out before the request had
// gone out whole is thrown as a plain HttpError and gives false. Catch by reference, since a copy
// to HttpError loses the type tested here.
bool isReceiveTimeout(const HttpError& error) {
  return error.kind() == HttpError::Kind::timeout && dynamic_cast<const DispatchOutcomeUnknown*>(&error) != nullptr;
}

// How far one carrier send got, and its time-out: a timer on the process
// clock that every exchange of bytes starts again, cancelling the request
// when it runs out. Not in the anonymous namespace: the send's coroutine
// frame, a type with linkage, holds one.
struct CarrierSendWatch {
  std::chrono::milliseconds limit{0};
  CancelToken token;
  timing::Timer timer;
  bool sentWhole = false;
  bool timedOut = false;

  void arm(const std::shared_ptr<CarrierSendWatch>& self) {
    // The timer belongs to the watch, so a shared pointer in its callback would make the watch
    // keep itself alive.
    const std::weak_ptr<CarrierSendWatch> weak = self;
    timer = timing::clock().singleShot(limit, nullptr, [weak] {
      const std::shared_ptr<CarrierSendWatch> watch = weak.lock();
      if (!watch) return;
      // Set before cancelling, so that postCarrierSend can tell this cancellation from another
      // failure.
      watch->timedOut = true;
      watch->token.cancel();
    });
  }
};

// Posts one send and returns the reply only if `shape` accepts it. A refusal, or a request that
// never went out whole, throws the HttpError; an unreadable reply throws DispatchReplyUnreadable,
// and any other HTTP failure DispatchOutcomeUnknown. The ledger is brought up to date before each
// of these leaves. `client` must live until the task ends.
QCoro::Task<HttpResponse> postCarrierSend(HttpClient& client, CarrierSend send) {
  const QStringList orderIds = send.orderIds;
  {
    DispatchLedger& ledger = DispatchLedger::current();
    // Every id is checked before anything is noted or posted, so one blocked order stops the whole
    // batch.
    for (const QString& id : orderIds)
      if (!ledger.maySend(id)) throw DispatchBlockedError(id);
  }

  auto watch = std::make_shared<CarrierSendWatch>();
  watch->limit = carrierSendTimeout(orderIds.size());
  HttpRequest request;
  request.method = "POST";
  request.path = std::move(send.path);
  request.body = std::move(send.body);
  request.cancelToken = watch->token;
  // A redirect is no answer of the carrier: followed, the POST would be
  // sent on as another request.
  request.followRedirects = false;
  // The callbacks hold the watch weakly and do nothing once it is gone.
  const std::weak_ptr<CarrierSendWatch> weak = watch;
  request.onSendProgress = [weak](qint64 sent, qint64 total) {
    const std::shared_ptr<CarrierSendWatch> held = weak.lock();
    if (!held) return;
    // A total of zero or less proves nothing about the body, so it does not mark the request as
    // sent.
    if (total > 0 && sent >= total) held->sentWhole = true;
    held->arm(held);
  };
  request.onResponseStarted = [weak](int, const QList<QPair<QByteArray, QByteArray>>&) {
    const std::shared_ptr<CarrierSendWatch> held = weak.lock();
    if (!held) return;
    // An answer that has begun counts as a request gone out, whatever the progress reports said.
    held->sentWhole = true;
    held->arm(held);
  };
  request.onReceiveProgress = [weak](qint64, qint64) {
    const std::shared_ptr<CarrierSendWatch> held = weak.lock();
    if (held) held->arm(held);
  };
  // Written ahead: the entries are on disk before the request leaves.
  if (!DispatchLedger::current().noteSending(send.storeId, send.carrier, orderIds))
    throw DispatchBlockedError(orderIds.value(0));
  // Started by hand because no byte may ever move, in which case no callback would start it.
  watch->arm(watch);

  std::optional<HttpResponse> reply;
  std::optional<HttpError> failure;
  try {
    reply = co_await client.send(std::move(request));
  } catch (const HttpError& error) {
    failure = error;
  } catch (...) {
    // Any other exception says nothing about the parcels, so they are noted as unknown before it
    // goes on unchanged.
    DispatchLedger::current().noteOutcomeUnknown(orderIds);
    throw;
  }
  watch->timer.cancel();
  // The journal again: a test's fresh client may have replaced the old one.
  DispatchLedger& now = DispatchLedger::current();
  if (reply) {
    // The one reading of a success for every carrier: the parcels exist
    // unless the carrier's reply says otherwise, so a body that is not
    // that reply leaves them of unknown outcome.
    Json decoded;
    // A 204 has no body to read, so it ends as an unknown outcome although its status is a
    // success.
    bool readable = reply->statusCode() != 204;
    try {
      if (readable) decoded = reply->data();
    } catch (const std::exception&) {
      readable = false;
    }
    // An empty `shape` accepts nothing: a caller that passes none gets DispatchReplyUnreadable
    // even for a good reply.
    if (readable && !decoded.isNull() && send.shape && send.shape(decoded)) {
      // The parcels reach the ledger before the caller sees the reply, so they are known there
      // even if the recording never starts.
      now.noteAnswered(orderIds, send.parcels ? send.parcels(decoded) : QHash<QString, Json>());
      HttpResponse answered = std::move(*reply);
      co_return answered;
    }
    now.noteOutcomeUnknown(orderIds);
    deliveryLog(QStringLiteral("Carrier send answered %1 with an unreadable reply, outcome unknown for: %2")
                    .arg(reply->statusCode())
                    .arg(orderIds.join(QStringLiteral(", "))));
    const HttpError unreadable(
        HttpError::Kind::badResponse, reply->method(), reply->url(),
        QStringLiteral("The carrier's reply (status %1) cannot be read").arg(reply->statusCode()));
    throw DispatchReplyUnreadable(unreadable, orderIds);
  }
  HttpError error = *failure;
  // The failure caused by the watch's own cancel is replaced by a time-out that names the limit;
  // method and URL are kept.
  if (watch->timedOut) {
    error = HttpError(HttpError::Kind::timeout, error.method(), error.url(),
                      QStringLiteral("No answer within %1 s")
                          .arg(std::chrono::duration_cast<std::chrono::seconds>(watch->limit).count()));
  }
  const int status = error.statusCode();
  // Only a refusal is a refusal: a 4xx in the carrier's (or the platform's)
  // words. A request that never went out whole reached no carrier.
  const bool refused = status >= 400 && status <= 499 && isCarrierRefusalBody(error.body());
  // Status 0 means no HTTP answer. A connection that fails before the body is out counts as never
  // sent, and a 422 with a "message" text as refused. A 500, a 404 with an HTML page, or a
  // connection lost after the whole body went out stays unknown.
  const bool neverSent = status == 0 && !watch->sentWhole;
  if (refused || neverSent) {
    // No parcels are passed, since none were created.
    now.noteAnswered(orderIds);
    throw error;
  }
  now.noteOutcomeUnknown(orderIds);
  deliveryLog(QStringLiteral("Carrier send without a clear answer (%1), outcome unknown for: %2")
                  .arg(status == 0 ? error.toString() : QString::number(status), orderIds.join(QStringLiteral(", "))));
  throw DispatchOutcomeUnknown(error, orderIds);
}

// Gathers its arguments into a CarrierSend. It is no coroutine itself: everything but `client` is
// moved into the task it returns.
QCoro::Task<HttpResponse> postCarrierSend(HttpClient& client, QString storeId, QString carrier, QString path, Json body,
                                          QStringList orderIds, CarrierReplyShape shape, CarrierParcelReader parcels) {
  CarrierSend send;
  send.storeId = std::move(storeId);
  send.carrier = std::move(carrier);
  send.path = std::move(path);
  send.body = std::move(body);
  send.orderIds = std::move(orderIds);
  send.shape = std::move(shape);
  send.parcels = std::move(parcels);
  return postCarrierSend(client, std::move(send));
}

// Tells an API's own refusal from, say, a proxy's error page. One sign is enough: a text under
// "message" or "error", an "errors" object or list, even an empty one, or "success" set to false.
bool isCarrierRefusalBody(const Json& body) {
  if (!body.isObject()) return false;
  const Json errors = body.value(QStringLiteral("errors"));
  return body.value(QStringLiteral("message")).isString() || body.value(QStringLiteral("error")).isString() ||
         errors.isObject() || errors.isArray() || body.value(QStringLiteral("success")) == Json(false);
}

// The id is captured by value because the reader runs after the send has been awaited. A reply
// with "success" false yields no parcel.
CarrierParcelReader carrierSingleParcel(const QString& orderId) {
  return [orderId](const Json& reply) {
    QHash<QString, Json> parcels;
    if (!isCarrierRefusalReply(reply)) parcels.insert(orderId, reply);
    return parcels;
  };
}

// Reads the "created" rows, at the top level or inside a "data" object, into payloads by order id.
// Rows without a usable id are skipped.
CarrierParcelReader carrierBulkParcels(QStringList keys, CarrierRowPayload payload) {
  return [keys = std::move(keys), payload = std::move(payload)](const Json& reply) {
    QHash<QString, Json> parcels;
    const Json inner = reply.value(QStringLiteral("data"));
    const Json rows = inner.isObject() ? inner : reply;
    for (const JsonObject& row : objectRows(rows.value(QStringLiteral("created")))) {
      QString orderId;
      // The order of `keys` matters: the first one holding a non-empty string wins, and a numeric
      // id is not taken.
      for (const QString& key : keys) {
        const Json value = row.value(key);
        if (value.isString() && !value.toString().isEmpty()) {
          orderId = value.toString();
          break;
        }
      }
      if (orderId.isEmpty()) continue;
      // `payload` may return none to leave a row out; without a `payload` function the row itself
      // is what gets recorded.
      std::optional<Json> recorded = payload ? payload(row, orderId) : std::optional<Json>(Json(row));
      if (recorded) parcels.insert(orderId, std::move(*recorded));
    }
    return parcels;
  };
}

// Gives an empty map for any reply, so the ledger is handed no parcel to record.
CarrierParcelReader platformRecordedParcels() {
  return [](const Json&) { return QHash<QString, Json>(); };
}

CarrierReplyShape carrierReplyWithText(const char* key) {
  const QString name = QString::fromLatin1(key);
  return [name](const Json& reply) { return reply.isObject() && reply.value(name).isString(); };
}

CarrierReplyShape carrierReplyWithObject(const char* key) {
  const QString name = QString::fromLatin1(key);
  return [name](const Json& reply) { return reply.isObject() && reply.value(name).isObject(); };
}

// One of the two lists is enough, so a batch refused whole still reads as an answer. The "data"
// wrapper is looked up as in carrierBulkParcels; keep the two alike, or accepted replies would
// yield no parcels.
CarrierReplyShape carrierBulkReplyShape() {
  return [](const Json& reply) {
    if (!reply.isObject()) return false;
    const Json inner = reply.value(QStringLiteral("data"));
    const Json rows = inner.isObject() ? inner : reply;
    return rows.value(QStringLiteral("created")).isArray() || rows.value(QStringLiteral("failed")).isArray();
  };
}

// Narrower than isCarrierRefusalBody: a "message" also appears in successful replies, so only
// "success" set to false counts here.
bool isCarrierRefusalReply(const Json& reply) {
  return reply.isObject() && reply.value(QStringLiteral("success")) == Json(false);
}

// Both forms become lists: {"phone": "bad", "city": ["a", "b"]} gives phone one message and city
// two. The map is empty when "errors" is not an object.
QMap<QString, QStringList> refusalFieldErrors(const Json& body) {
  QMap<QString, QStringList> fields;
  const Json errors = body.value(QStringLiteral("errors"));
  if (!errors.isObject()) return fields;
  auto text = [](const Json& value) { return value.isString() ? value.toString() : value.dumpString(); };
  for (const QString& key : errors.keys()) {
    const Json value = errors.value(key);
    QStringList messages;
    if (value.isArray())
      for (const auto& element : value.raw()) messages << text(Json(element));
    else
      messages << text(value);
    fields.insert(key, messages);
  }
  return fields;
}

Json jsonTextList(const QStringList& texts) {
  Json list = Json::array();
  for (const QString& text : texts) list.append(text);
  return list;
}

QCoro::Task<void> deleteParcelAtCarrier(QString path, Json body) {
  HttpRequest request;
  request.method = "DELETE";
  request.path = path;
  // A null `body` means that the request carries none.
  if (!body.isNull()) request.body = std::move(body);
  bool gone = false;
  try {
    co_await qv().client().send(std::move(request));
  } catch (const HttpError& error) {
    // A 404 means the parcel no longer exists, which is the result wanted, so repeating a deletion
    // succeeds. Other HTTP errors go on to the caller.
    if (error.statusCode() != 404) throw;
    gone = true;
  }
  if (gone) deliveryLog(QStringLiteral("Parcel already gone at the carrier: ") + path);
}

void checkBatchLengths(qsizetype orders, qsizetype requests) {
  // Tested first because two empty lists have equal lengths and would pass the second check.
  if (orders == 0 || requests == 0)
    throw ArgumentError(QStringLiteral("Orders and requests lists must not be empty"));
  if (orders != requests) throw ArgumentError(QStringLiteral("Orders and requests lists must have the same length"));
}

}  // namespace quelva
