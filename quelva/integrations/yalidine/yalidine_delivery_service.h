#pragma once
// Yalidine (and Guepex) parcels sent through the platform, one or many at a
// time, recorded on their orders once created.

#include "quelva/integrations/carrier_integrations.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/yalidine/yalidine_order_create_request.h"

namespace quelva {

struct YalidineSendResult {
  std::optional<QString> ticket;  // the printable ticket's address
  std::optional<QString> tracking;
};

struct YalidineBulkCreated {
  std::optional<qint64> importId;
  std::optional<QString> label;
  QString orderId;
  std::optional<QString> tracking;
  bool operator==(const YalidineBulkCreated&) const = default;
};

struct YalidineBulkFailed {
  QString error;
  QString orderId;
  bool operator==(const YalidineBulkFailed&) const = default;
};

struct YalidineBulkSummary {
  qint64 created = 0;
  qint64 failed = 0;
  qint64 total = 0;
  bool operator==(const YalidineBulkSummary&) const = default;
};

struct YalidineBulkSendResult {
  QList<YalidineBulkCreated> created;
  QList<YalidineBulkFailed> failed;
  YalidineBulkSummary summary;
  // Orders of the batch that already had a Yalidine tracking id, not sent:
  // {"order_id", "reason": "already_sent", "tracking"}.
  QList<JsonObject> skipped;
  // Created rows whose order update failed; they are in `created` too.
  QList<UnrecordedParcel> unrecorded;
};

class YalidineDeliveryService final : public DeliveryService<YalidineDeliveryIntegration> {
 public:
  YalidineDeliveryService(YalidineDeliveryIntegration integration, HttpClient& client);

  [[nodiscard]] QString name() const override;

  // POST of one parcel in a list to the order's store; the reply is found as
  // the parcel map (at the top, under the order id, or the first map) and
  // recorded. Refusals and unreadable replies are YalidineApiException; a
  // 422 carries its field messages by key. A failed recording is
  // ParcelRecordingError with the reply to record again.
  QCoro::Task<YalidineSendResult> send(Order order, YalidineOrderCreateRequest request);

  // One request for the batch, to the first order's store; orders already
  // sent are skipped. Every created row that names an order of the batch is
  // recorded; an attach that fails does not stop the others and is listed
  // in `unrecorded`, never thrown, since the parcels exist at the carrier.
  QCoro::Task<YalidineBulkSendResult> sendMany(QList<Order> orders, QList<YalidineOrderCreateRequest> requests);

  // Deletes the parcel at the carrier when the order has a tracking id, then
  // clears the dispatch. A refused deletion leaves the order attached; a
  // parcel the carrier no longer knows (404) counts as deleted.
  QCoro::Task<void> detach(Order order) override;
};

}  // namespace quelva
