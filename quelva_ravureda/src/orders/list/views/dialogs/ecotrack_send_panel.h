#pragma once
// The Ecotrack send form: one order's Ecotrack request as editable fields,
// drawn from its session; and the opening of its panel.

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"

#include <qcorotask.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quelva {
class HttpClient;
}

namespace ravureda {

class CarrierSendPanel;
class DispatchForm;
class DispatchErrorSlot;
class DispatchPicker;
enum class DispatchFormScope;
class DispatchSwitchRow;
class DispatchTextField;
class DispatchTriStateRow;
class EcotrackSendSession;
class FormKey;

class EcotrackSendForm final : public QWidget {
  Q_OBJECT

 public:
  EcotrackSendForm(FormKey& key, EcotrackSendSession& session, DispatchFormScope scope, QWidget* parent = nullptr);

  [[nodiscard]] DispatchForm& form() const { return *form_; }
  // The text field of the request key `key` ("telephone").
  [[nodiscard]] DispatchTextField* field(const QString& key) const;
  [[nodiscard]] DispatchPicker* wilayaPicker() const { return wilaya_; }
  [[nodiscard]] DispatchPicker* communePicker() const { return commune_; }
  // The box shown instead of the wilaya picker outside Algeria.
  [[nodiscard]] QLabel* otherCountryBox() const { return otherCountry_; }
  // The switches: none in an edit form; the stock's also none when the
  // store keeps no stock at the carrier.
  [[nodiscard]] DispatchTriStateRow* canOpenRow() const { return canOpen_; }
  [[nodiscard]] DispatchSwitchRow* fragileSwitch() const { return fragile_; }
  [[nodiscard]] DispatchSwitchRow* stockSwitch() const { return stock_; }
  [[nodiscard]] DispatchSwitchRow* stopDeskSwitch() const { return stopDesk_; }
  [[nodiscard]] DispatchErrorSlot* errorSlot() const { return errorSlot_; }

 private:
  void render();

  EcotrackSendSession& session_;
  DispatchForm* form_;
  DispatchErrorSlot* errorSlot_;
  QList<DispatchTextField*> fields_;
  DispatchPicker* wilaya_ = nullptr;
  QLabel* otherCountry_ = nullptr;
  DispatchPicker* commune_;
  DispatchTriStateRow* canOpen_ = nullptr;
  DispatchSwitchRow* fragile_ = nullptr;
  DispatchSwitchRow* stock_ = nullptr;
  DispatchSwitchRow* stopDesk_ = nullptr;
  // The edit form numbers the communes of the wilaya in their badges.
  bool numbersCommunes_ = false;
};

// Builds the order's default request, then opens the panel over `context`
// and completes with it; none when the store has no Ecotrack integration.
// The note is tagged with the id `signedInUserId` gives at Save. The panel
// reads and sends through the platform client `http`.
QCoro::Task<QPointer<CarrierSendPanel>> showSendToEcotrackDialog(QWidget* context, quelva::Order order,
                                                                 quelva::Store store, quelva::HttpClient& http,
                                                                 std::function<std::optional<QString>()> signedInUserId);

}  // namespace ravureda
