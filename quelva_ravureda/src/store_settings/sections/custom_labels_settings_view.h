#pragma once
// The store's own order labels: one row per label (its colour and name) with
// the edit and delete dialogs, and "Add".

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"

namespace ravureda {

struct CustomTagDialogServices;

class CustomLabelsSettingsView final : public SettingsPageFrame {
  Q_OBJECT

 public:
  CustomLabelsSettingsView(SettingsPageServices services, QString storeId, QWidget* parent = nullptr);

  [[nodiscard]] CustomTagDialogServices dialogServices() const;

 protected:
  void renderStore(const quelva::Store& store, QVBoxLayout& card) override;
};

}  // namespace ravureda
