#pragma once
// The store's address on the platform's storefront host (its slug): the
// address opens in the browser, and a dialog changes the slug, which the
// platform refuses when another store holds it.

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"

namespace ravureda {

class FormDialog;

class SubdomainSettingsView final : public SettingsPageFrame {
  Q_OBJECT

 public:
  SubdomainSettingsView(SettingsPageServices services, QString storeId, QWidget* parent = nullptr);

  FormDialog* openSlugDialog();

 protected:
  void renderStore(const quelva::Store& store, QVBoxLayout& card) override;
};

}  // namespace ravureda
