#pragma once
// Maystro Delivery parcels through the platform: the default request of an
// order, the phone rule, single and bulk sends recorded on their orders,
// the per-parcel labels and detach.

#include "quelva/integrations/carrier_integrations.h"
#include "quelva/integrations/delivery/bulk_send_result.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/maystro_delivery/maystro_records.h"

namespace quelva {

class MaystroDeliveryService final : public DeliveryService<MaystroDeliveryIntegration> {
 public:
  MaystroDeliveryService(MaystroDeliveryIntegration integration, HttpClient& client, QString storeId);

  [[nodiscard]] QString name() const override;

  // Refuses an order with a Maystro order id, even an empty one
  // (StateError). The reply must be an object; anything else fails before
  // the order is touched.
  QCoro::Task<MaystroCreateOrderResponse> send(Order order, MaystroCreateOrderRequest request);

  // One request for the batch, time-out 30 s plus 1 s a parcel; orders with
  // a Maystro order id are skipped as "already_sent". The reply must be an
  // object; its created rows are recorded one after another, a failed
  // attach logged, listed in `unrecorded` and passed over. A refused request fails with its reply's
  // "message", else the client's message, else "Send failed".
  QCoro::Task<DeliveryBulkSendApiResult> sendMany(QList<Order> orders, QList<MaystroCreateOrderRequest> requests);

  QCoro::Task<MaystroIndividualLabelsResponse> getIndividualLabels(QString storeId, QStringList trackingNumbers);

  // Deletes the parcel at the carrier, then clears the dispatch; a refused
  // deletion leaves the order attached.
  QCoro::Task<void> detach(Order order) override;

  [[nodiscard]] static MaystroCreateOrderRequest buildDefaultRequest(const Order& order);
  // A national number with a leading 0 becomes "+213" and the rest; one
  // starting with "+" stays; any other gets "+213" in front; blanks go.
  [[nodiscard]] static QString formatPhone(const std::optional<QString>& phone);

 private:
  QString storeId_;
};

// The parcel object that both sends post.
[[nodiscard]] Json maystroParcelBody(const MaystroCreateOrderRequest& request);

}  // namespace quelva
