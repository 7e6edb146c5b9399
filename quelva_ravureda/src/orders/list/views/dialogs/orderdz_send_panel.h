#pragma once
// The OrderDZ send: a summary of the order to confirm, sent through the
// platform, which reaches OrderDZ with the store's integration. Only the
// platform writes the order's "orderdz" entry; this reads it.

#include "quelva_ravureda/src/orders/list/views/dialogs/orderdz_send_session.h"

#include <QWidget>

namespace quelva {
class HttpClient;
}

namespace ravureda {

class CarrierSendPanel;
class FormKey;

// The read-only summary: customer, phone, address, city, state, total and
// the products.
class OrderdzSendForm final : public QWidget {
  Q_OBJECT

 public:
  explicit OrderdzSendForm(FormKey& key, OrderdzSendSession& session, QWidget* parent = nullptr);
};

// Refuses a missing or inactive integration and an order already sent
// (snack bars); otherwise opens the panel over `context` and gives it. The
// panel sends through the platform client `http`.
CarrierSendPanel* showSendToOrderdzDialog(QWidget* context, const quelva::Order& order, const quelva::Store& store,
                                          quelva::HttpClient& http);

}  // namespace ravureda
