#pragma once
// The Yalidine send form: one order's parcel as editable fields, drawn from
// its session, which it hands the merchant's edits; and the opening of its
// panel (the carriers' send frame, which builds the form anew in a new
// language).

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"

#include <qcorotask.h>

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quelva {
class HttpClient;
}

namespace ravureda {

class CarrierSendPanel;
class DispatchChoiceField;
class DispatchErrorSlot;
class DispatchForm;
class DispatchLoadingPlace;
class DispatchPicker;
class DispatchSwitchRow;
class DispatchTextField;
class FormKey;
class YalidineSendSession;

class YalidineSendForm final : public QWidget {
  Q_OBJECT

 public:
  YalidineSendForm(FormKey& key, YalidineSendSession& session, QWidget* parent = nullptr);
  ~YalidineSendForm() override;

  [[nodiscard]] DispatchForm& form() const { return *form_; }
  // The text field shown for the request key `key` ("contact_phone").
  [[nodiscard]] DispatchTextField* field(const QString& key) const;
  [[nodiscard]] DispatchPicker* wilayaPicker() const { return wilaya_; }
  [[nodiscard]] DispatchPicker* communePicker() const { return commune_; }
  [[nodiscard]] DispatchChoiceField* centreField() const { return centre_; }
  [[nodiscard]] QWidget* noCentreNotice() const { return noCentre_; }
  [[nodiscard]] QList<QPushButton*> centreChips() const { return chips_; }
  [[nodiscard]] QPushButton* loadCommunesButton() const { return loadCommunes_; }
  [[nodiscard]] DispatchSwitchRow* freeShippingSwitch() const { return freeShipping_; }
  [[nodiscard]] DispatchSwitchRow* stopDeskSwitch() const { return stopDesk_; }
  [[nodiscard]] DispatchSwitchRow* exchangeSwitch() const { return exchange_; }
  [[nodiscard]] DispatchErrorSlot* errorSlot() const { return errorSlot_; }

 private:
  void render();
  void renderCentres();

  YalidineSendSession& session_;
  DispatchForm* form_;
  DispatchErrorSlot* errorSlot_;
  QList<DispatchTextField*> fields_;
  DispatchPicker* wilaya_;
  DispatchPicker* commune_;
  QPushButton* loadCommunes_;
  QWidget* centreArea_;
  DispatchChoiceField* centre_;
  DispatchLoadingPlace* centrePlace_ = nullptr;
  QWidget* noCentre_;
  QVBoxLayout* chipColumn_;
  QList<QPushButton*> chips_;
  DispatchSwitchRow* freeShipping_;
  DispatchSwitchRow* stopDesk_;
  DispatchSwitchRow* exchange_;
  DispatchTextField* productToCollect_;
};

// Builds the order's default request, then opens the panel over `context`
// and completes: the panel, or none when it cannot open (no Yalidine
// integration, or a request that cannot be built, whose failure is shown in
// a snack bar). The panel sends, records and closes by itself, through the
// platform client `http`.
QCoro::Task<QPointer<CarrierSendPanel>> showSendToYalidineDialog(QWidget* context, quelva::Order order,
                                                                 quelva::Store store, quelva::HttpClient& http);

}  // namespace ravureda
