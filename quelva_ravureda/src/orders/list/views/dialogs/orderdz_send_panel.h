#pragma once
// The OrderDZ send: a summary of the order to confirm, sent through the
// platform, which reaches OrderDZ with the store's integration. Only the
// platform writes the order's "orderdz" entry; this reads it.

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_session.h"

#include <QWidget>

namespace ravureda {

class CarrierSendPanel;
class FormKey;

// Whether the order's "orderdz" entry says "sent".
[[nodiscard]] bool orderdzIsSent(const quelva::Order& order);

class OrderdzSendSession final : public CarrierSendSession {
  Q_OBJECT

 public:
  OrderdzSendSession(quelva::Order order, quelva::Store store, QObject* parent = nullptr);

  [[nodiscard]] const quelva::Store& store() const { return store_; }

 protected:
  // Any 2xx reply is a send; its body is not read.
  QCoro::Task<void> sendParcel() override;
  // The platform records the send itself: nothing is kept to record.
  QCoro::Task<void> recordKeptParcel(quelva::Json reply) override;
  [[nodiscard]] DispatchSendTexts sendTexts() const override;

 private:
  quelva::Store store_;
};

// The read-only summary: customer, phone, address, city, state, total and
// the products.
class OrderdzSendForm final : public QWidget {
  Q_OBJECT

 public:
  explicit OrderdzSendForm(FormKey& key, OrderdzSendSession& session, QWidget* parent = nullptr);
};

// Refuses a missing or inactive integration and an order already sent
// (snack bars); otherwise opens the panel over `context` and gives it.
CarrierSendPanel* showSendToOrderdzDialog(QWidget* context, const quelva::Order& order, const quelva::Store& store);

}  // namespace ravureda
