/*
 * Turns orders into Zimou Express parcel requests, reads the replies and marks the orders that got
 * a parcel. A bulk send builds one package per order with buildZimouPayload, and sendZimouPackages
 * posts them, sorts the reply into created and failed rows and records each created one. A single
 * send starts from zimouDraftOf, whose edited draft zimouSendBody turns into the request, with
 * zimouEntryOf picking the part of the reply to record. Both need the wilaya list loaded first.
 * The lasting state is the "zimou" entry in the order's metadata and, when writing that entry
 * fails, the dispatch ledger.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_dispatch.h"

#include "quelva/core/date_time.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QHash>

#include <algorithm>
#include <functional>

namespace ravureda {
namespace {

// Both the writer of the mark, zimouSentMetadata, and its reader, zimouIsSent, use this key. If
// the two differed, a sent order would look unsent.
const QString kZimouKey = QStringLiteral("zimou");

QString zimouPath(const QString& storeId, const QString& operation) {
  return quelva::storeIntegrationPath(storeId, QStringLiteral("zimou/") + operation);
}

// The reply's "data" list; a format failure names what is missing.
quelva::Json zimouDataList(const quelva::HttpResponse& reply) {
  const quelva::Json body = reply.data();
  // A body that is not an object ends in the same exception as one without the list, so a bare
  // array at the top level is refused too.
  const quelva::Json data = body.isObject() ? body.value(QStringLiteral("data")) : quelva::Json();
  if (!data.isArray()) throw quelva::DeliveryException(QStringLiteral("Unexpected reply from Zimou Express: no \"data\" list"));
  return data;
}

// Gives text for a string or a number, so an order_id replied as 42 still matches the order id
// "42". Null, booleans, arrays and objects count as absent, which lets callers go on to their next
// key.
std::optional<QString> zimouEntryText(const quelva::Json& entry, const QString& key) {
  if (!entry.isObject() || !entry.contains(key)) return std::nullopt;
  const quelva::Json value = entry.value(key);
  if (value.isString()) return value.toString();
  if (value.isInteger()) return QString::number(value.toInt());
  // Fifteen significant digits keep large whole values out of exponent form: 1234567.0 gives
  // "1234567", where the default precision of 6 would give "1.23457e+06".
  if (value.isReal()) return QString::number(value.toDouble(), 'g', 15);
  return std::nullopt;
}

}  // namespace

// The entry must be an object with a text status: {"status": "sent"} counts, while a bare "sent"
// under the key does not.
bool zimouIsSent(const quelva::Order& order) {
  const quelva::Json entry = order.metadata.value(kZimouKey);
  return entry.isObject() && entry.value(QStringLiteral("status")).isString() &&
         entry.value(QStringLiteral("status")).toString() == u"sent";
}

// The store id is taken by value because the coroutine outlives the caller's expression once it
// suspends. The client is a reference and has to stay alive until the task ends.
QCoro::Task<QList<quelva::places::ZimouState>> loadZimouStates(QString storeId, quelva::HttpClient& http) {
  const QString path = zimouPath(storeId, QStringLiteral("states"));
  const quelva::HttpResponse reply = co_await http.get(path);
  const quelva::Json data = zimouDataList(reply);
  QList<quelva::places::ZimouState> states;
  // The reply's order is kept, and it matters: zimouSendBody falls back to the first wilaya of the
  // list.
  for (qsizetype i = 0; i < data.size(); ++i) states.append(quelva::places::ZimouState::fromJson(data.at(i)));
  co_return states;
}

QCoro::Task<QList<quelva::places::ZimouCity>> loadZimouCities(QString storeId, qint64 wilayaId,
                                                              quelva::HttpClient& http) {
  const QString path = zimouPath(storeId, QStringLiteral("cities"));
  quelva::Json query = quelva::Json::object();
  query.set(QStringLiteral("wilayaId"), QString::number(wilayaId));
  const quelva::HttpResponse reply = co_await http.get(path, query);
  const quelva::Json data = zimouDataList(reply);
  QList<quelva::places::ZimouCity> cities;
  for (qsizetype i = 0; i < data.size(); ++i) cities.append(quelva::places::ZimouCity::fromJson(data.at(i)));
  co_return cities;
}

// Splitting gives at least one piece even for an empty text, so first() and last() have something
// to return. Middle words are dropped: "A B C" gives "A" and "C". The fallback is for an absent
// name, not for a present but empty one.
ZimouNames zimouNamesOf(const std::optional<QString>& customerName, const QString& fallback) {
  if (!customerName) return {fallback, fallback};
  const QStringList words = customerName->split(u' ');
  return {words.first(), words.last()};
}

QString zimouItemSummary(const quelva::Order& order) {
  QStringList lines;
  for (const quelva::OrderItem& item : order.items) {
    // A name of 25 characters becomes its first 20 plus "...", 23 in all; one of exactly 20 stays
    // whole.
    const QString name = item.productName.size() > 20 ? item.productName.left(20) + QStringLiteral("...") : item.productName;
    // Both spaces are added even when the variant or offer is absent, so an item yields at least
    // two characters. The summary is therefore empty just when the order has no items, which
    // zimouDraftOf relies on.
    QString line = name + u' ' + item.variantPath.value_or(QString()) + u' ';
    if (item.offerName && !item.offerName->isEmpty()) line += u'(' + *item.offerName + u')';
    lines << line;
  }
  return lines.join(QStringLiteral(", "));
}

// Fractions are dropped per item before adding: 2.9 and 1.9 give 2 + 1 = 3. An order without items
// gives 1, and a sum of 12000 gives 10000.
qint64 zimouQuantityOf(const quelva::Order& order) {
  qint64 sum = 0;
  for (const quelva::OrderItem& item : order.items) sum += item.quantity.toInt();
  return std::clamp<qint64>(sum, 1, 10000);
}

// With id 31 in the list, "31" gives that wilaya's name, while a text such as "Oran" comes back
// unchanged without a lookup.
QString zimouWilayaName(const std::optional<QString>& shippingState, const QList<quelva::places::ZimouState>& wilayas) {
  if (!shippingState) return QStringLiteral("الجزائر");
  bool ok = false;
  const qint64 number = shippingState->toLongLong(&ok);
  if (!ok) return *shippingState;
  for (const quelva::places::ZimouState& wilaya : wilayas)
    if (wilaya.id == number) return wilaya.name;
  // Reached when the number is not in the list: 5 gives "05", 16 gives "16" and 100 keeps its
  // three digits.
  return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// Makes the package without any choice by the user, so what the order does not hold is filled with
// fixed values. The caller must keep packages and orders in the same sequence for
// sendZimouPackages.
quelva::Json buildZimouPayload(const quelva::Order& order, const QList<quelva::places::ZimouState>& wilayas,
                               const QString& customer, const QString& fromStore) {
  const ZimouNames names = zimouNamesOf(order.customerName, customer);
  const QString wilaya = zimouWilayaName(order.shippingState, wilayas);
  // A missing address and an empty one are brought to the same empty text here, so the single test
  // below turns both into "unknown".
  const QString address = order.shippingAddress.value_or(QString());
  // The order id goes in as order_id, the field by which readZimouBulkReply matches reply entries
  // to orders. The wilaya name also serves as the commune, as zimouSendBody does when no commune
  // is chosen.
  quelva::Json package = quelva::Json::object();
  package.set(QStringLiteral("type"), QStringLiteral("ecommerce"));
  package.set(QStringLiteral("name"), order.id);
  package.set(QStringLiteral("client_last_name"), names.last);
  package.set(QStringLiteral("client_first_name"), names.first);
  package.set(QStringLiteral("client_phone"), order.customerPhone.value_or(QString()));
  package.set(QStringLiteral("address"), address.isEmpty() ? QStringLiteral("unknown") : address);
  package.set(QStringLiteral("order_id"), order.id);
  package.set(QStringLiteral("price"), QString::number(order.total.toInt()));
  package.set(QStringLiteral("free_delivery"), QStringLiteral("0"));
  package.set(QStringLiteral("delivery_type"), QStringLiteral("2"));
  package.set(QStringLiteral("wilaya"), wilaya);
  package.set(QStringLiteral("commune"), wilaya);
  package.set(QStringLiteral("can_be_opened"), false);
  package.set(QStringLiteral("client_phone2"), nullptr);
  package.set(QStringLiteral("quantity_items"), zimouQuantityOf(order));
  package.set(QStringLiteral("observation"), order.items.isEmpty() ? fromStore : zimouItemSummary(order));
  package.set(QStringLiteral("weight"), 1);
  // These sides equal the defaults of ZimouSendDraft, so an unedited single send and a bulk
  // package state the same 10 by 10 by 10.
  quelva::Json volumetric = quelva::Json::object();
  volumetric.set(QStringLiteral("length"), 10);
  volumetric.set(QStringLiteral("width"), 10);
  volumetric.set(QStringLiteral("height"), 10);
  package.set(QStringLiteral("volumetric"), std::move(volumetric));
  return package;
}

// The first key with a usable value wins: {"tracking_id": null, "id": 77} gives "77", because null
// has no text. An empty string does count as found and ends the search.
std::optional<QString> zimouTrackingOf(const quelva::Json& entry) {
  for (const QString& key : {QStringLiteral("tracking_id"), QStringLiteral("id"), QStringLiteral("tracking_code")})
    if (std::optional<QString> tracking = zimouEntryText(entry, key)) return tracking;
  return std::nullopt;
}

quelva::JsonObject zimouSentMetadata(const quelva::Order& order, const std::optional<QString>& tracking) {
  // Starting from the order's own metadata sends its other keys along with the mark, instead of a
  // metadata object holding nothing but "zimou".
  quelva::JsonObject metadata = order.metadata;
  quelva::Json mark = quelva::Json::object();
  mark.set(QStringLiteral("status"), QStringLiteral("sent"));
  // Without tracking the mark is still written, with null here and below, since zimouIsSent looks
  // at the status alone.
  mark.set(QStringLiteral("tracking_id"), tracking ? quelva::Json(*tracking) : quelva::Json());
  mark.set(QStringLiteral("tracking_code"), tracking ? quelva::Json(*tracking) : quelva::Json());
  mark.set(QStringLiteral("sent_at"), quelva::DateTime::now().toIso8601());
  metadata.set(kZimouKey, std::move(mark));
  return metadata;
}

QCoro::Task<void> markZimouSent(QString storeId, quelva::Order order, std::optional<QString> tracking,
                                quelva::HttpClient& http) {
  const QString path = QStringLiteral("/stores/") + quelva::pathSegment(storeId) + QStringLiteral("/orders/") +
                       quelva::pathSegment(order.id);
  quelva::Json body = quelva::Json::object();
  body.set(QStringLiteral("metadata"), quelva::Json(zimouSentMetadata(order, tracking)));
  co_await http.patch(path, body);
}

// Runs after the carrier has created the parcel, so a failure here concerns the record and not the
// send. Callers must not answer it by posting the package again.
QCoro::Task<void> recordZimouParcel(QString storeId, quelva::Order order, quelva::Json entry,
                                    quelva::HttpClient& http) {
  // The exception is held rather than rethrown at once, because it is needed twice below: as text
  // for the ledger and as the cause of the error thrown.
  std::exception_ptr markFailure;
  try {
    co_await markZimouSent(storeId, order, zimouTrackingOf(entry), http);
  } catch (...) {
    markFailure = std::current_exception();
  }
  quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  if (!markFailure) {
    // With the mark written, whatever an earlier failed attempt left in the ledger for this order
    // is no longer needed.
    ledger.clear(order.id);
    co_return;
  }
  quelva::UnrecordedParcel parcel;
  parcel.orderId = order.id;
  // The entry is kept whole so that zimouTrackingOf can read the tracking from it again when the
  // mark is retried.
  parcel.reply = entry;
  parcel.error = errorLogText(markFailure);
  parcel.carrier = QString::fromLatin1(quelva::carrier_names::kZimou);
  // The ledger must have the parcel before the throw, otherwise the created parcel would be known
  // just to whoever catches the error.
  ledger.noteUnrecorded(parcel);
  throw quelva::ParcelRecordingError(parcel, markFailure);
}

// Fields not set here keep the struct's defaults, among them no commune, no second phone, weight 1
// and delivery type 2.
ZimouSendDraft zimouDraftOf(const quelva::Order& order, const QString& customer, const QString& fromStore) {
  ZimouSendDraft draft;
  draft.orderId = order.id;
  const ZimouNames names = zimouNamesOf(order.customerName, customer);
  draft.firstName = names.first;
  draft.lastName = names.last;
  draft.phone = order.customerPhone.value_or(QString());
  const QString address = order.shippingAddress.value_or(QString());
  draft.address = address.isEmpty() ? QStringLiteral("unknown") : address;
  bool ok = false;
  const qint64 wilaya = order.shippingState.value_or(QString()).toLongLong(&ok);
  // A missing state, or one that is not a number, gives 16, the same value the draft has by
  // default.
  draft.wilayaId = ok ? wilaya : 16;
  const QString summary = zimouItemSummary(order);
  draft.description = summary.isEmpty() ? fromStore : summary;
  draft.quantity = zimouQuantityOf(order);
  draft.price = order.total.toInt();
  return draft;
}

quelva::Json zimouSendBody(const ZimouSendDraft& draft, const QList<quelva::places::ZimouState>& wilayas,
                           const QList<quelva::places::ZimouCity>& communes) {
  // This check has to come before first(), which needs a list with at least one element.
  if (wilayas.isEmpty()) throw quelva::StateError(QStringLiteral("No Zimou Express wilaya to send to"));
  // The first wilaya stands in when the draft's id is not in the list, so the body gets a name
  // from the list in every case.
  QString wilaya = wilayas.first().name;
  for (const quelva::places::ZimouState& state : wilayas)
    if (state.id == draft.wilayaId) {
      wilaya = state.name;
      break;
    }
  // The commune starts as the wilaya's name and keeps it when none is chosen or no communes are
  // loaded. A chosen id that is not in the list gives the first commune instead.
  QString commune = wilaya;
  if (draft.communeId && !communes.isEmpty()) {
    commune = communes.first().name;
    for (const quelva::places::ZimouCity& city : communes)
      if (city.id == *draft.communeId) {
        commune = city.name;
        break;
      }
  }
  // Zero and negative measures become null: 3 stays 3, while 0 and -2 are sent as null.
  const auto positive = [](qint64 value) { return value > 0 ? quelva::Json(value) : quelva::Json(); };
  quelva::Json body = quelva::Json::object();
  body.set(QStringLiteral("type"), QStringLiteral("ecommerce"));
  body.set(QStringLiteral("name"), draft.orderId);
  body.set(QStringLiteral("client_last_name"), draft.lastName);
  body.set(QStringLiteral("client_first_name"), draft.firstName);
  body.set(QStringLiteral("client_phone"), draft.phone);
  body.set(QStringLiteral("address"), draft.address);
  body.set(QStringLiteral("order_id"), draft.orderId);
  body.set(QStringLiteral("price"), QString::number(draft.price));
  body.set(QStringLiteral("free_delivery"), draft.freeDelivery ? QStringLiteral("1") : QStringLiteral("0"));
  // The numbers are the form's choice keys and must match them. Any value other than 3 and 11 goes
  // as "Express", so a new choice in the form needs its own branch here.
  body.set(QStringLiteral("delivery_type"), draft.deliveryType == 3    ? QStringLiteral("point relais")
                                            : draft.deliveryType == 11 ? QStringLiteral("Flexible")
                                                                       : QStringLiteral("Express"));
  body.set(QStringLiteral("wilaya"), wilaya);
  body.set(QStringLiteral("commune"), commune);
  body.set(QStringLiteral("can_be_opened"), draft.canBeOpened);
  body.set(QStringLiteral("client_phone2"), draft.phone2.isEmpty() ? quelva::Json() : quelva::Json(draft.phone2));
  body.set(QStringLiteral("quantity_items"), draft.quantity);
  body.set(QStringLiteral("observation"), draft.description);
  body.set(QStringLiteral("weight"), positive(draft.weight));
  // One positive side is enough for the object: 10, 0, 0 gives length 10 with null width and
  // height. With no positive side the whole field is null.
  if (draft.length > 0 || draft.width > 0 || draft.height > 0) {
    quelva::Json volumetric = quelva::Json::object();
    volumetric.set(QStringLiteral("length"), positive(draft.length));
    volumetric.set(QStringLiteral("width"), positive(draft.width));
    volumetric.set(QStringLiteral("height"), positive(draft.height));
    body.set(QStringLiteral("volumetric"), std::move(volumetric));
  } else {
    body.set(QStringLiteral("volumetric"), nullptr);
  }
  return body;
}

// Accepts a wrapped and a bare reply: {"data": {"id": 7}} gives {"id": 7}, and {"id": 7} gives
// itself. A "data" that is not an object leaves the reply whole.
quelva::Json zimouEntryOf(const quelva::Json& reply) {
  return reply.isObject() && reply.value(QStringLiteral("data")).isObject() ? reply.value(QStringLiteral("data"))
                                                                             : reply;
}

quelva::CarrierParcelReader zimouParcelOf(const QString& orderId) {
  // The order id is captured by value because the reader is called after this function has
  // returned and its reference parameter may be gone.
  return [orderId](const quelva::Json& reply) {
    QHash<QString, quelva::Json> parcels;
    parcels.insert(orderId, zimouEntryOf(reply));
    return parcels;
  };
}

// Does no I/O and changes no state, so sendZimouPackages can run it twice over one reply and get
// the same rows.
quelva::DeliveryBulkSendApiResult readZimouBulkReply(const quelva::Json& body, const QSet<QString>& sent,
                                                     const QString& sendFailed) {
  quelva::DeliveryBulkSendApiResult read;
  const quelva::Json data = body.isObject() ? body.value(QStringLiteral("data")) : quelva::Json();
  const quelva::Json created = data.isObject() ? data.value(QStringLiteral("created")) : quelva::Json();
  const quelva::Json failed = data.isObject() ? data.value(QStringLiteral("failed")) : quelva::Json();
  QSet<QString> seen;
  for (const quelva::JsonObject& entry : quelva::objectRows(created)) {
    const std::optional<QString> orderId = zimouEntryText(quelva::Json(entry), QStringLiteral("order_id"));
    // The first created entry of an order wins; a repeat would otherwise mark the order twice. The
    // failed loop has no such filter, so two failed entries for one order give two rows.
    if (!orderId || !sent.contains(*orderId) || seen.contains(*orderId)) continue;
    seen << *orderId;
    // The row keeps the carrier's own fields beside the added ones, so zimouTrackingOf works on it
    // later just as on the raw entry.
    quelva::JsonObject row = entry;
    row.set(QStringLiteral("reference"), *orderId);
    if (const std::optional<QString> tracking = zimouTrackingOf(quelva::Json(entry)))
      row.set(QStringLiteral("tracking"), *tracking);
    read.created.append(std::move(row));
  }
  for (const quelva::JsonObject& entry : quelva::objectRows(failed)) {
    const std::optional<QString> orderId = zimouEntryText(quelva::Json(entry), QStringLiteral("order_id"));
    if (!orderId || !sent.contains(*orderId)) continue;
    quelva::JsonObject row;
    row.set(QStringLiteral("reference"), *orderId);
    row.set(QStringLiteral("message"), zimouEntryText(quelva::Json(entry), QStringLiteral("message"))
                                           .value_or(zimouEntryText(quelva::Json(entry), QStringLiteral("error"))
                                                         .value_or(sendFailed)));
    if (entry.contains(QStringLiteral("errors"))) row.set(QStringLiteral("errors"), entry.value(QStringLiteral("errors")));
    read.failed.append(std::move(row));
  }
  return read;
}

// All but the client are taken by value, as they are used again after the suspensions. An
// exception from the post leaves before any mark is attempted.
QCoro::Task<quelva::DeliveryBulkSendApiResult> sendZimouPackages(QString storeId, QList<quelva::Order> orders,
                                                                 QList<quelva::Json> packages, QString sendFailed,
                                                                 quelva::HttpClient& http) {
  QStringList ids;
  quelva::Json body = quelva::Json::object();
  {
    quelva::Json list = quelva::Json::array();
    for (const quelva::Json& package : std::as_const(packages)) list.append(package);
    body.set(QStringLiteral("packages"), std::move(list));
  }
  // Lets the recording loop get from a row's reference back to the full order, whose metadata the
  // mark builds on.
  QHash<QString, quelva::Order> byId;
  for (const quelva::Order& order : std::as_const(orders)) {
    ids << order.id;
    byId.insert(order.id, order);
  }
  const QString path = zimouPath(storeId, QStringLiteral("sendMany"));
  // Every success status carries the rows' fates; one that cannot be read
  // leaves them all of unknown outcome.
  const quelva::CarrierReplyShape shape = quelva::carrierBulkReplyShape();
  const QSet<QString> sentIds(ids.cbegin(), ids.cend());
  // Gives postCarrierSend the created parcels keyed by order id. It uses the same reading as the
  // code below, so both agree on which orders have a parcel.
  const quelva::CarrierParcelReader parcels = [sentIds, sendFailed](const quelva::Json& answer) {
    QHash<QString, quelva::Json> made;
    for (const quelva::JsonObject& row : readZimouBulkReply(answer, sentIds, sendFailed).created)
      made.insert(row.value(QStringLiteral("reference")).toString(), quelva::Json(row));
    return made;
  };
  quelva::HttpResponse reply =
      co_await quelva::postCarrierSend(http, storeId, QString::fromLatin1(quelva::carrier_names::kZimou), path, body,
                                       ids, shape, parcels);
  quelva::Json data = reply.takeData();
  quelva::DeliveryBulkSendApiResult read = readZimouBulkReply(data, QSet<QString>(ids.cbegin(), ids.cend()), sendFailed);
  // Each created parcel gets its mark, one after another, each awaited.
  for (const quelva::JsonObject& entry : std::as_const(read.created)) {
    const QString orderId = entry.value(QStringLiteral("reference")).toString();
    // One failed mark must not stop the rest. If A, B and C were created and B's mark fails, A and
    // C are still marked, and B stands in both created and unrecorded.
    try {
      co_await recordZimouParcel(storeId, byId.value(orderId), quelva::Json(entry), http);
    } catch (const quelva::ParcelRecordingError& failure) {
      read.unrecorded.append(failure.parcel());
    }
  }
  co_return read;
}

}  // namespace ravureda
