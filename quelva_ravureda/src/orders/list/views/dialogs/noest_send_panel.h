#pragma once
// The Noest send form, drawn from its session, and the opening of its
// panel.

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace quelva {
class HttpClient;
}

namespace ravureda {

class CarrierSendPanel;
class DispatchChoiceField;
class DispatchErrorSlot;
class DispatchForm;
class DispatchPicker;
class DispatchTextField;
class DispatchTriStateRow;
class FormKey;
class NoestSendSession;

class NoestSendForm final : public QWidget {
  Q_OBJECT

 public:
  NoestSendForm(FormKey& key, NoestSendSession& session, QWidget* parent = nullptr);

  [[nodiscard]] DispatchForm& form() const { return *form_; }
  // By request key: "client", "phone", "phone_2", "adresse", "poids",
  // "montant".
  [[nodiscard]] DispatchTextField* field(const QString& key) const;
  [[nodiscard]] DispatchPicker* wilayaPicker() const { return wilaya_; }
  [[nodiscard]] DispatchChoiceField* communeField() const { return commune_; }
  [[nodiscard]] DispatchChoiceField* orderTypeField() const { return orderType_; }
  [[nodiscard]] DispatchChoiceField* deliveryTypeField() const { return deliveryType_; }
  // Shown only for a stop desk.
  [[nodiscard]] DispatchChoiceField* stationField() const { return station_; }
  [[nodiscard]] DispatchTriStateRow* canOpenRow() const { return canOpen_; }

 private:
  void render();

  NoestSendSession& session_;
  DispatchForm* form_;
  DispatchErrorSlot* errorSlot_;
  QList<DispatchTextField*> fields_;
  DispatchPicker* wilaya_;
  DispatchChoiceField* commune_;
  DispatchChoiceField* orderType_;
  DispatchChoiceField* deliveryType_;
  DispatchChoiceField* station_;
  DispatchTriStateRow* canOpen_;
};

// Opens the panel over `context` and gives it; none without a Noest
// integration or a context. The panel talks to Noest through `plainHttp`,
// the client for hosts other than the platform.
CarrierSendPanel* showSendToNoestDialog(QWidget* context, const quelva::Order& order, const quelva::Store& store,
                                        quelva::HttpClient& plainHttp);

}  // namespace ravureda
