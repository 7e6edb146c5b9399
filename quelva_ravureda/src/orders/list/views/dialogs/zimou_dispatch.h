#pragma once
// Zimou Express through the platform: its wilaya and commune lists, the
// parcel packages built from orders, the send of one package, the send of
// many with its reply read, and the "zimou" mark that
// every order sent gets in its metadata (the carrier keeps no record the
// orders screen could read, so the mark is what stops a second send).

#include "quelva/core/json.h"
#include "quelva/integrations/delivery/bulk_send_result.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/orders/order.h"
#include "quelva/places/state.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"

#include <qcorotask.h>

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace quelva {
class HttpClient;
}

namespace ravureda {

// Whether the order's metadata holds "zimou" with "status" "sent".
[[nodiscard]] bool zimouIsSent(const quelva::Order& order);

// GET ".../zimou/states" and ".../zimou/cities?wilayaId=N": the reply's
// "data" list read strictly; any failure passes on. Every request of this
// file goes through the platform client `http`.
QCoro::Task<QList<quelva::places::ZimouState>> loadZimouStates(QString storeId, quelva::HttpClient& http);
QCoro::Task<QList<quelva::places::ZimouCity>> loadZimouCities(QString storeId, qint64 wilayaId,
                                                              quelva::HttpClient& http);

// The customer's first and last word (pieces between single spaces; a
// one-word name gives it for both; no name gives `fallback` for both).
struct ZimouNames {
  QString first;
  QString last;
};
[[nodiscard]] ZimouNames zimouNamesOf(const std::optional<QString>& customerName, const QString& fallback);
// One line per item: the name (cut to 20 characters and "..."), " ", the
// variant path, " ", and "(offer)" when there is one; joined by ", ".
[[nodiscard]] QString zimouItemSummary(const quelva::Order& order);
// The items' quantities (each truncated) summed, kept within 1 and 10000.
[[nodiscard]] qint64 zimouQuantityOf(const quelva::Order& order);

// The wilaya name of a bulk package: "الجزائر" without a state, a state
// that is no number as it is, else the Zimou wilaya of that id, else the
// number in two digits at least.
[[nodiscard]] QString zimouWilayaName(const std::optional<QString>& shippingState,
                                      const QList<quelva::places::ZimouState>& wilayas);

// The bulk package of one order. `customer` and `fromStore` are the texts
// for no customer name and for an order without items.
[[nodiscard]] quelva::Json buildZimouPayload(const quelva::Order& order, const QList<quelva::places::ZimouState>& wilayas,
                                             const QString& customer, const QString& fromStore);

// The tracking of a reply entry: "tracking_id", else "id", else
// "tracking_code", as text; none without any.
[[nodiscard]] std::optional<QString> zimouTrackingOf(const quelva::Json& entry);
// What an order records of a single send's reply: its "data" object, else
// the reply itself; and the send journal's reader of it.
[[nodiscard]] quelva::Json zimouEntryOf(const quelva::Json& reply);
[[nodiscard]] quelva::CarrierParcelReader zimouParcelOf(const QString& orderId);
// The order's metadata with "zimou" = {"status": "sent", "tracking_id",
// "tracking_code" (the tracking, or null), "sent_at" (local time)}.
[[nodiscard]] quelva::JsonObject zimouSentMetadata(const quelva::Order& order, const std::optional<QString>& tracking);
// PATCH ".../orders/<id>" with that metadata; failures pass on.
QCoro::Task<void> markZimouSent(QString storeId, quelva::Order order, std::optional<QString> tracking,
                                quelva::HttpClient& http);
// The recording of a parcel Zimou Express created: the mark, with the
// tracking of the carrier's reply entry. The dispatch ledger follows it: a
// failed mark keeps the entry there, to be recorded by the next send of the
// order instead of a second parcel, and throws quelva::ParcelRecordingError
// (its cause the mark's failure).
QCoro::Task<void> recordZimouParcel(QString storeId, quelva::Order order, quelva::Json entry,
                                    quelva::HttpClient& http);

// The single send's editable values.
struct ZimouSendDraft {
  QString orderId;
  qint64 packageType = 1;
  QString lastName;
  QString firstName;
  QString phone;
  QString phone2;
  QString address;
  qint64 wilayaId = 16;
  std::optional<qint64> communeId;
  qint64 deliveryType = 2;
  bool freeDelivery = false;
  bool canBeOpened = false;
  QString description;
  qint64 quantity = 1;
  qint64 price = 0;
  qint64 weight = 1;
  qint64 length = 10;
  qint64 width = 10;
  qint64 height = 10;
};
// The draft an order opens with.
[[nodiscard]] ZimouSendDraft zimouDraftOf(const quelva::Order& order, const QString& customer, const QString& fromStore);
// The single send's body; a StateError for an empty wilaya list.
[[nodiscard]] quelva::Json zimouSendBody(const ZimouSendDraft& draft, const QList<quelva::places::ZimouState>& wilayas,
                                         const QList<quelva::places::ZimouCity>& communes);

// A sendMany reply body ({"data": {"created", "failed"}}) read for the
// orders `sent`: each created entry naming one of them is the carrier's
// entry with "reference" (its "order_id") and "tracking" ("tracking_id",
// else "id", else "tracking_code") set, each failed entry a row
// {"reference", "message" ("message", else "error", else `sendFailed`),
// "errors"}. Entries naming no order sent are passed over.
[[nodiscard]] quelva::DeliveryBulkSendApiResult readZimouBulkReply(const quelva::Json& body, const QSet<QString>& sent,
                                                                   const QString& sendFailed);

// POSTs the packages to ".../zimou/sendMany" for the orders (one package
// each, same position) and records each created parcel with its mark, one
// after another; a failed mark leaves its parcel in `unrecorded`. A success
// reply that cannot be read leaves the orders of unknown outcome
// (quelva::DispatchOutcomeUnknown); other failures pass on.
QCoro::Task<quelva::DeliveryBulkSendApiResult> sendZimouPackages(QString storeId, QList<quelva::Order> orders,
                                                                 QList<quelva::Json> packages, QString sendFailed,
                                                                 quelva::HttpClient& http);

}  // namespace ravureda
