#pragma once
// ZR Express parcels through the platform: single and bulk sends recorded on
// their orders, the combined and per-parcel label files, and detach.

#include "quelva/integrations/carrier_integrations.h"
#include "quelva/integrations/delivery/bulk_send_result.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/zrexpress/zrexpress_records.h"

namespace quelva {

class ZrexpressDeliveryService final : public DeliveryService<ZrexpressDeliveryIntegration> {
 public:
  ZrexpressDeliveryService(ZrexpressDeliveryIntegration integration, HttpClient& client, QString storeId);

  [[nodiscard]] QString name() const override;

  // Refuses an order that has a parcel id (StateError). The reply must be an
  // object with "parcelId" (or "id"), else nothing is recorded.
  QCoro::Task<ZrexpressParcelCreateResponse> send(Order order, ZrexpressParcelCreateRequest request);

  // One request for the batch, time-out 30 s plus 1 s a parcel; orders with
  // a parcel id are skipped as "already_sent". A 422 refusal becomes failed
  // rows per parcel (its "parcels.<i>.<field>" keys under "details"), a 400
  // fails every order with the reply under "details"; other failures are
  // DeliveryException. A created row whose attach fails is listed in
  // `unrecorded`, never thrown.
  QCoro::Task<DeliveryBulkSendApiResult> sendMany(QList<Order> orders, QList<ZrexpressParcelCreateRequest> requests);

  QCoro::Task<ZrexpressLabelsResponse> getLabels(QString storeId, QStringList trackingNumbers);
  QCoro::Task<ZrexpressIndividualLabelsResponse> getIndividualLabels(QString storeId, QStringList trackingNumbers);

  // Deletes the parcel at the carrier, then clears the dispatch; a refused
  // deletion leaves the order attached.
  QCoro::Task<void> detach(Order order) override;

 private:
  QString storeId_;
};

// The attach payload of one created bulk row: {"parcelId", "trackingNumber"
// when known, "externalId"}; none when the row gives no parcel id.
[[nodiscard]] std::optional<JsonObject> zrexpressBulkCreatedRowToAttachPayload(const JsonObject& row,
                                                                               const Order& order);

// The parcel object that `send` (bulk false) or `sendMany` (bulk true) posts.
[[nodiscard]] Json zrexpressParcelBody(const ZrexpressParcelCreateRequest& request, bool bulk);

}  // namespace quelva
