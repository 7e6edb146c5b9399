#pragma once
// The store's storefront key and its id, each with a copy button. The key
// is built from the store's id and domain each time it is shown or copied;
// the page offers no way to change it.

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"

namespace ravureda {

class ClipboardService;

class ApiKeysSettingsView final : public SettingsPageFrame {
  Q_OBJECT

 public:
  // `clipboard` outlives the page.
  ApiKeysSettingsView(SettingsPageServices services, QString storeId, ClipboardService* clipboard,
                      QWidget* parent = nullptr);

 protected:
  void renderStore(const quelva::Store& store, QVBoxLayout& card) override;

 private:
  void copy(const QString& text);

  ClipboardService* clipboard_;
};

}  // namespace ravureda
