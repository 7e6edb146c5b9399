#pragma once
// The ZR Express send form: one order's parcel as editable fields with the
// communes that have a ZR Express office, drawn from its session; and the
// opening of its panel.

#include "quelva/integrations/zrexpress/zrexpress_records.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"

#include <qcorotask.h>

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace quelva {
class HttpClient;
}

namespace ravureda {

class CarrierSendPanel;
class DispatchErrorSlot;
class DispatchForm;
class DispatchPicker;
class DispatchSwitchRow;
enum class DispatchFormScope;
class DispatchTextField;
class FormKey;
class ZrexpressRequestSession;
class ZrexpressSendSession;

class ZrexpressSendForm final : public QWidget {
  Q_OBJECT

 public:
  // The send scope takes a ZrexpressSendSession, the edit scope a
  // ZrexpressEditSession.
  ZrexpressSendForm(FormKey& key, ZrexpressRequestSession& session, DispatchFormScope scope, QWidget* parent = nullptr);

  [[nodiscard]] DispatchForm& form() const { return *form_; }
  // By request key: "customer.name", "customer.phone",
  // "customer.phone.number2", "deliveryAddress.street", "description",
  // "amount".
  [[nodiscard]] DispatchTextField* field(const QString& key) const;
  // None outside Algeria.
  [[nodiscard]] DispatchPicker* wilayaPicker() const { return wilaya_; }
  [[nodiscard]] DispatchPicker* cityPicker() const { return city_; }
  // None in an edit form.
  [[nodiscard]] DispatchSwitchRow* pickupSwitch() const { return pickup_; }
  // The note on the chosen commune's office; hidden when none applies.
  [[nodiscard]] QLabel* officeNote() const { return officeNote_; }
  // The communes with an office, or the note that there are none.
  [[nodiscard]] QLabel* officeList() const { return officeList_; }
  [[nodiscard]] DispatchErrorSlot* errorSlot() const { return errorSlot_; }

 private:
  void render();

  ZrexpressRequestSession& session_;
  // The send panel's holder; none in an edit form.
  ZrexpressSendSession* send_ = nullptr;
  DispatchForm* form_;
  DispatchErrorSlot* errorSlot_;
  QList<DispatchTextField*> fields_;
  DispatchPicker* wilaya_ = nullptr;
  DispatchPicker* city_ = nullptr;
  QWidget* offices_ = nullptr;
  QLabel* officeNote_ = nullptr;
  QLabel* officeHeading_ = nullptr;
  QLabel* officeList_ = nullptr;
  DispatchSwitchRow* pickup_ = nullptr;
  // The edit's communes show their index in the platform's table; the send
  // form marks those with an office.
  bool indexesCommunes_ = false;
};

// Opens the panel over `context` on `request` (the order's parcel as
// built); none when `context` is gone. The panel reads and sends through
// the platform client `http`.
CarrierSendPanel* openZrexpressSendPanel(QWidget* context, quelva::Order order, quelva::Store store,
                                         quelva::ZrexpressParcelCreateRequest request, quelva::HttpClient& http);

// Builds the order's default parcel, then opens the panel over `context`
// and completes with it; none without a ZR Express integration.
QCoro::Task<QPointer<CarrierSendPanel>> showSendToZrexpressDialog(QWidget* context, quelva::Order order,
                                                                  quelva::Store store, quelva::HttpClient& http);

}  // namespace ravureda
