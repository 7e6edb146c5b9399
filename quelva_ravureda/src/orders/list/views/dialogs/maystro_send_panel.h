#pragma once
// The Maystro send form: one order's Maystro request as editable fields,
// drawn from its session; and the opening of its panel.

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"

#include <qcorotask.h>

#include <QList>
#include <QPointer>
#include <QWidget>

namespace quelva {
class HttpClient;
}

namespace ravureda {

class CarrierSendPanel;
class DispatchErrorSlot;
class DispatchForm;
class DispatchPicker;
class DispatchTextField;
class FormKey;
class MaystroSendSession;

class MaystroSendForm final : public QWidget {
  Q_OBJECT

 public:
  MaystroSendForm(FormKey& key, MaystroSendSession& session, QWidget* parent = nullptr);

  [[nodiscard]] DispatchForm& form() const { return *form_; }
  // By request key: "customer.name", "customer.phone",
  // "deliveryAddress.street", "description", "amount".
  [[nodiscard]] DispatchTextField* field(const QString& key) const;
  // None outside Algeria.
  [[nodiscard]] DispatchPicker* wilayaPicker() const { return wilaya_; }
  [[nodiscard]] DispatchPicker* communePicker() const { return commune_; }
  [[nodiscard]] DispatchErrorSlot* errorSlot() const { return errorSlot_; }

 private:
  void render();

  MaystroSendSession& session_;
  DispatchForm* form_;
  DispatchErrorSlot* errorSlot_;
  QList<DispatchTextField*> fields_;
  DispatchPicker* wilaya_ = nullptr;
  DispatchPicker* commune_ = nullptr;
};

// Builds the order's default request, then opens the panel over `context`
// and completes with it; none without a Maystro integration. The panel
// reads and sends through the platform client `http`.
QCoro::Task<QPointer<CarrierSendPanel>> showSendToMaystroDialog(QWidget* context, quelva::Order order,
                                                                quelva::Store store, quelva::HttpClient& http);

}  // namespace ravureda
