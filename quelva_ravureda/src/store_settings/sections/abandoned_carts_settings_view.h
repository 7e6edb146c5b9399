#pragma once
// One switch that stops the store from keeping abandoned carts, kept in the
// store's metadata under "abandonedCartsRecoveryDisabled". The switch shows
// the store as the platform holds it: a press sends the change and the
// switch turns once the saved store comes back.

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"

namespace quelva {
class JsonObject;
struct StoreUpdate;
}  // namespace quelva

namespace ravureda {

// True only for the entry true; absent or any other value counts as false.
[[nodiscard]] bool abandonedCartsRecoveryDisabled(const quelva::JsonObject& metadata);
// `metadata` with the entry set to `disabled`, every other entry kept.
[[nodiscard]] quelva::StoreUpdate abandonedCartsUpdate(const quelva::JsonObject& metadata, bool disabled);

class AbandonedCartsSettingsView final : public SettingsPageFrame {
  Q_OBJECT

 public:
  AbandonedCartsSettingsView(SettingsPageServices services, QString storeId, QWidget* parent = nullptr);

 protected:
  void renderStore(const quelva::Store& store, QVBoxLayout& card) override;
};

}  // namespace ravureda
