#pragma once
// Zimou Express through the platform: its wilaya and commune lists, the
// parcel packages built from orders, the send of one package, the bulk
// send's rows with the reply applied to them, and the "zimou" mark that
// every order sent gets in its metadata (the carrier keeps no record the
// orders screen could read, so the mark is what stops a second send).

#include "quelva/core/json.h"
#include "quelva/orders/order.h"
#include "quelva/places/state.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"

#include <qcorotask.h>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace ravureda {

// Whether the order's metadata holds "zimou" with "status" "sent".
[[nodiscard]] bool zimouIsSent(const quelva::Order& order);

// GET ".../zimou/states" and ".../zimou/cities?wilayaId=N": the reply's
// "data" list read strictly; any failure passes on.
QCoro::Task<QList<quelva::places::ZimouState>> loadZimouStates(QString storeId);
QCoro::Task<QList<quelva::places::ZimouCity>> loadZimouCities(QString storeId, qint64 wilayaId);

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
// The order's metadata with "zimou" = {"status": "sent", "tracking_id",
// "tracking_code" (the tracking, or null), "sent_at" (local time)}.
[[nodiscard]] quelva::JsonObject zimouSentMetadata(const quelva::Order& order, const std::optional<QString>& tracking);
// PATCH ".../orders/<id>" with that metadata; failures pass on.
QCoro::Task<void> markZimouSent(QString storeId, quelva::Order order, std::optional<QString> tracking);
// The recording of a parcel Zimou Express created: the mark, with the
// tracking of the carrier's reply entry. The dispatch ledger follows it: a
// failed mark keeps the entry there, to be recorded by the next send of the
// order instead of a second parcel, and throws quelva::ParcelRecordingError
// (its cause the mark's failure).
QCoro::Task<void> recordZimouParcel(QString storeId, quelva::Order order, quelva::Json entry);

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

// One row of the bulk send.
struct ZimouBulkRow {
  quelva::Order order;
  quelva::Json payload;
  std::optional<LaravelValidationError> validationError;
  std::optional<QString> errorMessage;
  // The mark's own failure: the order was sent but carries no mark.
  std::optional<QString> markError;
  bool isSent = false;
  // The last send of the order got no answer in time: it is not sent again
  // until the merchant has checked it.
  bool outcomeUnknown = false;

  [[nodiscard]] bool hasError() const { return validationError || errorMessage || markError || outcomeUnknown; }
  // Whether a Send posts the row's package.
  [[nodiscard]] bool goesInSend() const { return !isSent && !outcomeUnknown; }
};

// The marks a bulk reply asks for: the row and its tracking.
struct ZimouMark {
  qsizetype row = 0;
  std::optional<QString> tracking;
};

// What one applied reply says.
struct ZimouBulkOutcome {
  qsizetype created = 0;
  qsizetype failed = 0;
  QList<ZimouMark> marks;
};

// Applies a sendMany reply body ({"data": {"created", "failed"}}) to the
// rows: a created entry marks its row sent (and asks for its mark, with or
// without a tracking), a failed entry gives its row the message ("message",
// else "error", else `sendFailed`) and the field errors it lists. Entries
// naming no row are passed over and not counted.
[[nodiscard]] ZimouBulkOutcome applyZimouBulkReply(QList<ZimouBulkRow>& rows, const quelva::Json& body,
                                                   const QString& sendFailed);

// The packages of the rows that go in a send, in row order: {"packages": [...]}.
[[nodiscard]] quelva::Json zimouBulkRequest(const QList<ZimouBulkRow>& rows);

// One bulk send of the pending rows and what became of it.
struct ZimouBulkSendReport {
  QList<ZimouBulkRow> rows;
  ZimouBulkOutcome outcome;
  qsizetype packages = 0;
  // Set when the reply changed no row: a refusal its messages, another
  // failure its text, no answer in time (or no readable one) `outcomeUnknown`.
  std::optional<QString> failure;
};

// First records the parcels that the dispatch ledger keeps for pending
// rows (created earlier, their mark failed), without sending them again.
// Then POSTs the packages of the rows that go in a send to
// ".../zimou/sendMany"; on a success reply (any 2xx) applies it to the rows
// and writes each created row's mark, one after another, each awaited: a
// failed mark stays on its row (`markError`, `markFailed` filled with the
// failure) and the row stays sent. A send without an answer in time, or
// with a success reply that cannot be read, leaves its rows of unknown
// outcome.
struct ZimouBulkTexts {
  QString sendFailed;
  QString outcomeUnknown;
  std::function<QString(const QString&)> markFailed;
  std::function<QString(const QString&)> errorWith;
};
QCoro::Task<ZimouBulkSendReport> sendZimouBulk(QString storeId, QList<ZimouBulkRow> rows, ZimouBulkTexts texts);

}  // namespace ravureda
