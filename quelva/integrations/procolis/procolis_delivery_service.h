#pragma once
// Procolis parcels through the platform, which builds the parcel from the
// order itself; nothing is deleted at the carrier on detach.

#include "quelva/integrations/carrier_integrations.h"
#include "quelva/integrations/delivery/delivery_service.h"

namespace quelva {

struct ProcolisSendResult {
  std::optional<QString> tracking;
};

class ProcolisDeliveryService final : public DeliveryService<ProcolisDeliveryIntegration> {
 public:
  ProcolisDeliveryService(ProcolisDeliveryIntegration integration, HttpClient& client);

  [[nodiscard]] QString name() const override;

  // The reply must be an object; it is recorded as it came, and then its
  // "Colis"[0]["Tracking"] read: a reply without that list fails after the
  // record, since the parcel exists.
  QCoro::Task<ProcolisSendResult> send(Order order);
};

}  // namespace quelva
