#pragma once
// Parcels of the Ecotrack-hosted carriers, sent through the platform one at
// a time or many in one request, recorded on their orders once created; the
// customers' delivery record by phone; deletion and labels of sent parcels.

#include "quelva/integrations/carrier_integrations.h"
#include "quelva/integrations/delivery/bulk_send_result.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/ecotrack/ecotrack_order_create_request.h"
#include "quelva/integrations/ecotrack_scoring.h"

#include <QMap>
#include <QUrl>

namespace quelva {

struct EcotrackSendResult {
  QString tracking;
};

// Earlier parcels of one phone at the carrier.
using EcotrackPhoneScore = EcotrackScore;

class EcotrackDeliveryService final : public DeliveryService<EcotrackDeliveryIntegration> {
 public:
  EcotrackDeliveryService(EcotrackDeliveryIntegration integration, HttpClient& client, QString storeId);

  [[nodiscard]] QString name() const override;
  [[nodiscard]] const QString& storeId() const noexcept { return storeId_; }

  // Refuses an order that already has a tracking id (StateError). The reply
  // must be an object with a text "tracking", else nothing is recorded and
  // the call fails. The customer's delivery record, when there is one, is
  // stored with the dispatch; its failure never fails the send.
  QCoro::Task<EcotrackSendResult> send(Order order, EcotrackOrderCreateRequest request);

  // One request for the batch; orders already sent are skipped as
  // "already_sent" without being sent. Every created row that names an order
  // of the batch is recorded on it before the rest of the reply is read; an
  // attach that fails is logged and listed in `unrecorded`, and the others
  // go on.
  QCoro::Task<DeliveryBulkSendApiResult> sendMany(QList<Order> orders, QList<EcotrackOrderCreateRequest> requests);

  // The first 50 phones are asked; never fails (an empty map instead).
  QCoro::Task<QMap<QString, EcotrackPhoneScore>> getScoring(QStringList phones, QString storeId);

  // The platform's report {"results", "summary"}; the blank ids dropped, no
  // request when none is left.
  QCoro::Task<JsonObject> deleteManyOrders(QStringList trackings);

  // The label of the order's parcel; StateError when it has no tracking id.
  QCoro::Task<QUrl> downloadLabelUri(Order order);

  // Deletes the parcel at the carrier, then clears the dispatch; a failed
  // deletion leaves the order attached.
  QCoro::Task<void> detach(Order order) override;

 private:
  QString storeId_;
};

}  // namespace quelva
