#pragma once
// The OrderDZ send's session: the platform reaches OrderDZ with the store's
// integration and writes the order's "orderdz" entry itself; this reads it.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_session.h"

namespace quelva {
class HttpClient;
}

namespace ravureda {

// Whether the order's "orderdz" entry says "sent".
[[nodiscard]] bool orderdzIsSent(const quelva::Order& order);

class OrderdzSendSession final : public CarrierSendSession {
  Q_OBJECT

 public:
  // Sends through the platform client `http`.
  OrderdzSendSession(quelva::Order order, quelva::Store store, quelva::HttpClient& http, QObject* parent = nullptr);

  [[nodiscard]] const quelva::Store& store() const { return store_; }

 protected:
  // Any 2xx reply is a send; its body is not read.
  [[nodiscard]] QString carrier() const override { return QString::fromLatin1(quelva::carrier_names::kOrderdz); }
  QCoro::Task<void> sendParcel() override;
  // The platform records the send itself: nothing is kept to record.
  QCoro::Task<void> recordKeptParcel(quelva::Json reply) override;
  [[nodiscard]] DispatchSendTexts sendTexts() const override;

 private:
  quelva::Store store_;
  quelva::HttpClient& http_;
};

}  // namespace ravureda
