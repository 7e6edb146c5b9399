#pragma once
// The store's address, of which the merchant picks the country among the
// store's configured countries, and the address dialog the settings index
// opens as well.

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"

#include <optional>

namespace quelva {
struct EmbaddedAddress;
}

namespace ravureda {

class IconDialog;

class LocationSettingsView final : public SettingsPageFrame {
  Q_OBJECT

 public:
  LocationSettingsView(SettingsPageServices services, QString storeId, QWidget* parent = nullptr);

  // Opens the address dialog and saves its address; nothing when cancelled.
  void editAddress();

 protected:
  void renderStore(const quelva::Store& store, QVBoxLayout& card) override;
};

// The address dialog: "Country" among the configured countries of `store`,
// starting at the code of `address`, else the store's selected country, else
// "dz". Resolves to the address to save (texts trimmed, location and
// metadata kept), or none when closed otherwise than by its save button.
// `opened`, when given, receives the dialog once it shows.
QCoro::Task<std::optional<quelva::EmbaddedAddress>> showCreateOrEditEmbeddedAddressDialog(
    QWidget* context, std::optional<quelva::EmbaddedAddress> address, quelva::Store store,
    std::function<void(IconDialog*)> opened = {});

}  // namespace ravureda
