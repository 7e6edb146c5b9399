#pragma once
// The store's branch addresses in Algeria (street, wilaya, commune), kept
// like the contact methods: one row per entry, add and edit dialogs and a
// delete confirmation, each saving the whole new list.

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"

#include <optional>

namespace ravureda {

class BranchesSettingsView final : public SettingsListPage {
  Q_OBJECT

 public:
  BranchesSettingsView(SettingsPageServices services, QString storeId, QWidget* parent = nullptr);

  FormDialog* openEntryDialog(std::optional<qsizetype> row) override;
  void confirmEntryDeletion(qsizetype row) override;

 protected:
  void renderStore(const quelva::Store& store, QVBoxLayout& card) override;
};

}  // namespace ravureda
