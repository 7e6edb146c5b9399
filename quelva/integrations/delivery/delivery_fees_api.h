#pragma once
// Carrier delivery fees per destination wilaya, to copy into the store's
// shipping rates: Procolis through the platform, Yalidine and Guepex from
// the fee tables that ship with the application.

#include "quelva/integrations/carrier_integrations.h"
#include "quelva/integrations/ecotrack/ecotrack_delivery_integration_api.h"

#include <functional>

namespace quelva {

class ProcolisDeliveryIntegrationApi {
 public:
  ProcolisDeliveryIntegrationApi(ProcolisDeliveryIntegration integration, QString storeId, HttpClient& client);
  // A 422 reply is a QuelvaValidationException.
  QCoro::Task<QList<DeliveryFeeRow>> getDeliveryFees();

 private:
  ProcolisDeliveryIntegration integration_;
  QString storeId_;
  HttpClient* client_;
};

class YalidineDeliveryIntegrationApi {
 public:
  // The text of a fee table: by origin wilaya, then by destination wilaya,
  // the stop-desk and home prices.
  using TableLoader = std::function<QCoro::Task<QString>()>;

  YalidineDeliveryIntegrationApi(YalidineDeliveryIntegration integration, TableLoader yalidineTable,
                                 TableLoader guepexTable);

  // The rows from the store's origin wilaya (metadata "state", 9 when absent
  // or unreadable), extended to 58 wilayas: a newer wilaya without a row of
  // its own takes the row of the wilaya it was split from.
  QCoro::Task<QList<DeliveryFeeRow>> getDeliveryFees();

 private:
  YalidineDeliveryIntegration integration_;
  TableLoader yalidineTable_;
  TableLoader guepexTable_;
};

}  // namespace quelva
