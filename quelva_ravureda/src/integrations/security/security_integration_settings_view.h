#pragma once
// The order protection page of a store: the general card with the switch of
// the whole integration, then the orders protection section (storefront and
// server protection, the two source rules and the IP and phone cooldowns)
// with its own save. It shows the loading logo until the stores holder has
// the page's store, then takes its values from that store once, after its
// first frame; later changes of the store do not fill it again.
//
// The page draws the state of its controller and turns presses into the
// controller's changes; the controller saves. The orders section's values
// that differ from the store's are its draft (the general switch saves at
// once).

#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/integrations/dialogs/integration_form_rows.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace ravureda {

class FormKey;
class FormTextField;
class LineIconWidget;
class PageRegistry;
class ReravuzaStoresBloc;
class SecurityIntegrationSettingsController;
class ToggleSwitch;

class SecurityIntegrationSettingsView final : public QWidget, public DraftHolder {
  Q_OBJECT

 public:
  // `holder` outlives the page; `storeId` is the store of the address.
  SecurityIntegrationSettingsView(ReravuzaStoresBloc& holder, QString storeId, QWidget* parent = nullptr);
  ~SecurityIntegrationSettingsView() override;

  [[nodiscard]] SecurityIntegrationSettingsController& controller() const { return *controller_; }
  // Checks the cooldowns, then saves the orders section (what its button does).
  void submitOrdersProtection();

  [[nodiscard]] QString unsavedDraft() const override;

 private:
  void build();
  void render();
  QWidget* durationRow(FormTextField*& field, QComboBox*& units, const QString& name, const Wording& label,
                       const Wording& caption, bool ip);

  ReravuzaStoresBloc& holder_;
  QString storeId_;
  SecurityIntegrationSettingsController* controller_;
  FormKey* key_;
  bool hydrationScheduled_ = false;
  QWidget* loading_ = nullptr;
  QWidget* appBar_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* generalIcon_ = nullptr;
  QWidget* generalIconSlot_ = nullptr;
  ToggleSwitch* enable_ = nullptr;
  QWidget* ordersBody_ = nullptr;
  ToggleSwitch* storefront_ = nullptr;
  ToggleSwitch* server_ = nullptr;
  ToggleSwitch* blockDirect_ = nullptr;
  ToggleSwitch* adsOnly_ = nullptr;
  FormTextField* ipCount_ = nullptr;
  QComboBox* ipUnit_ = nullptr;
  FormTextField* phoneCount_ = nullptr;
  QComboBox* phoneUnit_ = nullptr;
  QPushButton* save_ = nullptr;
};

// Registers "SecurityIntegrationSettingsView" for its route.
void registerSecurityIntegrationSettingsView(PageRegistry& pages, ReravuzaStoresBloc& stores);

}  // namespace ravureda
