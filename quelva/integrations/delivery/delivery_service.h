#pragma once
// The base of the carrier services. A service is a short-lived value made for
// one call from the open store's carrier settings; it keeps no state between
// calls. A successful send records the dispatch in the order itself (attach)
// and undoing it clears that record (detach); both write the whole metadata
// object as read from the order they are given, so two overlapping writes for
// one order overwrite each other and the last stored wins.

#include "quelva/core/http_error.h"
#include "quelva/core/json.h"
#include "quelva/integrations/delivery/bulk_send_result.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

namespace quelva {

class HttpClient;
class HttpResponse;
struct Order;

// A single send whose parcel exists at the carrier but whose order update
// failed (the dispatch ledger keeps it too). The caller keeps `parcel()` and records it with recordParcel
// instead of sending again; `cause()` is the order update's own failure.
class ParcelRecordingError : public std::runtime_error {
 public:
  ParcelRecordingError(UnrecordedParcel parcel, std::exception_ptr cause)
      : std::runtime_error(parcel.error.toStdString()), parcel_(std::move(parcel)), cause_(std::move(cause)) {}
  [[nodiscard]] const UnrecordedParcel& parcel() const noexcept { return parcel_; }
  [[nodiscard]] const std::exception_ptr& cause() const noexcept { return cause_; }

 private:
  UnrecordedParcel parcel_;
  std::exception_ptr cause_;
};

class DeliveryServiceBase {
 public:
  virtual ~DeliveryServiceBase() = default;

  // The carrier's word, written as the dispatch's "service".
  [[nodiscard]] virtual QString name() const = 0;

  // Records `payload` as the order's dispatch: "delivery" {"status":
  // "pending", "service", "payload"}, a new first "history" entry, and the
  // delivery status pending, in one order update; completes with the stored
  // order. Needs a signed-in user, and a "history" that is a list when
  // present; both are checked before any request.
  QCoro::Task<Order> attach(Order order, Json payload);

  // attach for a parcel the carrier has created: a failure of the order
  // update becomes ParcelRecordingError carrying `payload`. Also the way to
  // record a kept reply once more.
  QCoro::Task<Order> recordParcel(Order order, Json payload);

  // Clears the dispatch ("delivery" null) and adds a history entry; the
  // delivery status stays. The carriers that delete their parcel override
  // this and do so first.
  virtual QCoro::Task<void> detach(Order order);

 protected:
  // `client` is the one the creator chose; the platform calls of attach and
  // detach always go through the platform client's orders repository.
  explicit DeliveryServiceBase(HttpClient& client) : client_(&client) {}

  [[nodiscard]] HttpClient& client() const noexcept { return *client_; }

  // The base detach, for overrides that add their own steps around it.
  QCoro::Task<void> clearDispatch(Order order);

  // A bulk reply's created row recorded on the order of `batch` whose id is
  // `orderId`: none is attached when no order of the batch has it. A failed
  // attach is logged and, when `unrecorded` is given, added there, so one
  // order's failure never stops the others from being recorded.
  QCoro::Task<void> attachToBatchOrder(const QList<Order>& batch, QString orderId, Json payload,
                                       QList<UnrecordedParcel>* unrecorded = nullptr);

 private:
  HttpClient* client_;
};

// A carrier service over the store's settings record of that carrier.
template <typename Integration>
class DeliveryService : public DeliveryServiceBase {
 public:
  [[nodiscard]] const Integration& integration() const noexcept { return integration_; }

 protected:
  DeliveryService(Integration integration, HttpClient& client)
      : DeliveryServiceBase(client), integration_(std::move(integration)) {}

 private:
  Integration integration_;
};

// The time-out of a carrier send: 30 s plus 1 s for every parcel in the
// request, for the sending and for the wait for the answer alike.
[[nodiscard]] std::chrono::milliseconds carrierSendTimeout(qsizetype parcels);

// "/stores/<store id>/integrations/" followed by `operation` ("ecotrack/send"),
// the store id percent-encoded as one segment.
[[nodiscard]] QString storeIntegrationPath(const QString& storeId, const QString& operation);

// A carrier send that went out and got no answer the carrier understood:
// its time-out passed while the carrier had it, the connection broke then,
// or the answer was not the carrier's own (any 5xx such as a gateway's
// page, a redirect, a 4xx whose body is no refusal, a success whose body
// cannot be read). The carrier may have created the parcels, so the orders
// are "outcome unknown" in the send journal until someone checks. Still an
// HttpError of its kind (timeout, connectionError, badResponse) for the
// readers of the client's failures.
class DispatchOutcomeUnknown : public HttpError {
 public:
  DispatchOutcomeUnknown(const HttpError& cause, QStringList orderIds)
      : HttpError(cause), orderIds_(std::move(orderIds)) {}
  [[nodiscard]] const QStringList& orderIds() const noexcept { return orderIds_; }

 private:
  QStringList orderIds_;
};

// A carrier send refused before it went out: an order of it is being sent,
// has an unknown outcome or an unrecorded parcel (at this carrier or
// another), or the journal is damaged and the merchant has not confirmed
// the order (DispatchLedger).
class DispatchBlockedError : public std::logic_error {
 public:
  explicit DispatchBlockedError(QString orderId)
      : std::logic_error("a parcel of the order " + orderId.toStdString() + " may exist already"),
        orderId_(std::move(orderId)) {}
  [[nodiscard]] const QString& orderId() const noexcept { return orderId_; }

 private:
  QString orderId_;
};

// The time-out of a request that timed out while the answer was awaited
// (after the request went out whole), as against one that timed out while
// connecting or sending.
[[nodiscard]] bool isReceiveTimeout(const HttpError& error);

// Whether a carrier's decoded answer (null for an empty body) is that
// carrier's reply: an acceptance, or a refusal in the carrier's own words.
using CarrierReplyShape = std::function<bool(const Json& reply)>;

// A carrier send answered with a success status whose body cannot be read
// as the carrier's reply (204, an empty or non-JSON body, JSON of another
// shape): the carrier took the send and may hold the parcels, so it is an
// unknown outcome, never a refusal.
class DispatchReplyUnreadable : public DispatchOutcomeUnknown {
 public:
  using DispatchOutcomeUnknown::DispatchOutcomeUnknown;
};

// What a carrier's reply (already taken by its shape) says was created:
// for each order whose parcel exists, what its order records of it (the
// value its carrier service passes to recordParcel). The orders it leaves
// out were refused, or are recorded by the platform itself.
using CarrierParcelReader = std::function<QHash<QString, Json>(const Json& reply)>;

// One parcel-creating request of a carrier.
struct CarrierSend {
  QString storeId;
  // The carrier's word (DeliveryServiceBase::name).
  QString carrier;
  // The platform API's or an absolute address (a carrier's own host).
  QString path;
  Json body;
  // One parcel each.
  QStringList orderIds;
  CarrierReplyShape shape;
  CarrierParcelReader parcels;
};

// The one way a parcel-creating request goes out to a carrier, and the
// only place that reads its outcome; no other code posts to a carrier. A
// POST of `send.body`, bounded by carrierSendTimeout on the process clock
// (restarted by every exchange of bytes), never redirected. In the send
// journal (DispatchLedger):
// - before any request, refuses with DispatchBlockedError an order the
//   journal does not let send, and writes the orders' entries (sending);
//   a step that cannot be written refuses too, unless the merchant
//   confirmed the order on the damaged journal;
// - a reply that `shape` takes: the orders `parcels` names move to
//   answered, with what their orders will record; the others end;
// - a 4xx whose body is a refusal (isCarrierRefusalBody): the entries end
//   and the client's error passes on;
// - a request that never went out whole: the entries end, the error passes;
// - anything else is an unknown outcome (DispatchOutcomeUnknown; a success
//   whose body `shape` does not take is DispatchReplyUnreadable).
// The reply given back is one `shape` takes, so its data() reads.
QCoro::Task<HttpResponse> postCarrierSend(HttpClient& client, CarrierSend send);
// The same, from the send's parts in CarrierSend's order.
QCoro::Task<HttpResponse> postCarrierSend(HttpClient& client, QString storeId, QString carrier, QString path, Json body,
                                          QStringList orderIds, CarrierReplyShape shape, CarrierParcelReader parcels);

// Whether a refused request's body is a refusal in a carrier's or the
// platform's words: a JSON object with a text "message" or "error", an
// "errors" object or list, or "success" false.
[[nodiscard]] bool isCarrierRefusalBody(const Json& body);

// The parcel reader of a single send whose reply is what its order records,
// unless it is a refusal ({"success": false}).
[[nodiscard]] CarrierParcelReader carrierSingleParcel(const QString& orderId);
// The parcel reader of a bulk send: each "created" row (in the reply's
// "data" object or in itself) that names an order under the first of
// `keys` it has, and what `payload` makes of it (the row itself without
// one; none leaves the order out).
using CarrierRowPayload = std::function<std::optional<Json>(const JsonObject& row, const QString& orderId)>;
[[nodiscard]] CarrierParcelReader carrierBulkParcels(QStringList keys, CarrierRowPayload payload = {});
// The reader of a send whose dispatch the platform records itself: no
// parcel is left to record.
[[nodiscard]] CarrierParcelReader platformRecordedParcels();

// The usual shapes: an object with a text under `key`; an object whose
// `key` holds an object.
[[nodiscard]] CarrierReplyShape carrierReplyWithText(const char* key);
[[nodiscard]] CarrierReplyShape carrierReplyWithObject(const char* key);
// A bulk reply: "created" or "failed" lists in its "data" object or in
// itself.
[[nodiscard]] CarrierReplyShape carrierBulkReplyShape();
// A reply that says plainly the carrier refused: {"success": false}.
[[nodiscard]] bool isCarrierRefusalReply(const Json& reply);

// The messages of a refusal body's "errors" object by key, in reply order of
// the messages: a list gives each element's text, any other value its text.
[[nodiscard]] QMap<QString, QStringList> refusalFieldErrors(const Json& body);

// A JSON list of the texts, in order.
[[nodiscard]] Json jsonTextList(const QStringList& texts);

// The carrier's deletion of a parcel before its dispatch is cleared: a DELETE
// through the platform client. A parcel the carrier no longer knows (404)
// counts as deleted; every other failure passes on, so the order keeps its
// dispatch until the carrier confirms.
QCoro::Task<void> deleteParcelAtCarrier(QString path, Json body = {});

// {"trackingNumbers": [...], "format": "A6"}: the label requests' body.
[[nodiscard]] Json labelRequestBody(const QStringList& trackingNumbers);

// {"parcelIds": [parcelId]}: the body that deletes one parcel.
[[nodiscard]] Json parcelIdsBody(const QString& parcelId);

// One line of the carrier services' developer log. Kept out of the
// coroutines themselves, whose frames must not hold the logging macros'
// local types.
void deliveryLog(const QString& line);

// The bulk sends' argument check, before any request: ArgumentError
// "Orders and requests lists must not be empty" or "... the same length".
void checkBatchLengths(qsizetype orders, qsizetype requests);

}  // namespace quelva
