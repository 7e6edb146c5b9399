#pragma once
// The Zimou Express send form, drawn from its session, and the opening of
// its panel after Zimou's wilayas are read.

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"

#include <qcorotask.h>

#include <QList>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace quelva {
class HttpClient;
}

namespace ravureda {

class CarrierSendPanel;
class DispatchChoiceField;
class DispatchErrorSlot;
class DispatchForm;
class DispatchSwitchRow;
class DispatchTextField;
class FormKey;
class ZimouSendSession;

class ZimouSendForm final : public QWidget {
  Q_OBJECT

 public:
  ZimouSendForm(FormKey& key, ZimouSendSession& session, QWidget* parent = nullptr);

  [[nodiscard]] DispatchForm& form() const { return *form_; }
  // By server key: "client_first_name", "client_last_name", "client_phone",
  // "client_phone2", "client_address", "product", "quantity", "price",
  // "weight", "length", "width", "height".
  [[nodiscard]] DispatchTextField* field(const QString& key) const;
  [[nodiscard]] DispatchChoiceField* packageTypeField() const { return packageType_; }
  [[nodiscard]] DispatchChoiceField* deliveryTypeField() const { return deliveryType_; }
  [[nodiscard]] DispatchChoiceField* wilayaField() const { return wilaya_; }
  [[nodiscard]] DispatchChoiceField* communeField() const { return commune_; }
  [[nodiscard]] DispatchSwitchRow* freeDeliverySwitch() const { return freeDelivery_; }
  [[nodiscard]] DispatchSwitchRow* canBeOpenedSwitch() const { return canBeOpened_; }
  [[nodiscard]] QToolButton* dimensionsToggle() const { return dimensionsToggle_; }
  [[nodiscard]] DispatchErrorSlot* errorSlot() const { return errorSlot_; }

 private:
  void render();

  ZimouSendSession& session_;
  DispatchForm* form_;
  DispatchErrorSlot* errorSlot_;
  QList<DispatchTextField*> fields_;
  DispatchChoiceField* packageType_;
  DispatchChoiceField* deliveryType_;
  DispatchChoiceField* wilaya_;
  DispatchChoiceField* commune_;
  DispatchSwitchRow* freeDelivery_;
  DispatchSwitchRow* canBeOpened_;
  QToolButton* dimensionsToggle_;
  QWidget* dimensions_;
};

// Refuses an inactive integration or an order already marked sent (snack
// bars), reads Zimou's wilayas, then opens the panel over `context` and
// completes with it; none when it did not open. Every request goes through
// the platform client `http`.
QCoro::Task<QPointer<CarrierSendPanel>> showSendToZimouExpressDialog(QWidget* context, quelva::Order order,
                                                                     quelva::Store store, quelva::HttpClient& http);

}  // namespace ravureda
