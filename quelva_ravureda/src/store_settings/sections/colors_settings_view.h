#pragma once
// The storefront's four brand colours (primary and secondary, light and dark
// appearance). Each row opens a dialog with the colour in hexadecimal and the
// colour picker; a save sends the whole decoration with that colour and its
// black or white foreground.

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"

namespace ravureda {

class FormDialog;
enum class StoreColorSlot;

class ColorsSettingsView final : public SettingsPageFrame {
  Q_OBJECT

 public:
  ColorsSettingsView(SettingsPageServices services, QString storeId, QWidget* parent = nullptr);

  FormDialog* openColorDialog(StoreColorSlot slot);

 protected:
  void renderStore(const quelva::Store& store, QVBoxLayout& card) override;
};

}  // namespace ravureda
