#pragma once
// The store's contact methods (phones, e-mail, social accounts, messengers,
// sites): one row per entry, an add and an edit dialog and a delete
// confirmation. Every change saves the store's whole new list at once; the
// rows follow the stores holder.

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"

#include <optional>

namespace quelva {
struct EmbaddedContact;
}

namespace ravureda {

class FormDialog;

class ContactsSettingsView final : public SettingsPageFrame {
  Q_OBJECT

 public:
  ContactsSettingsView(SettingsPageServices services, QString storeId, QWidget* parent = nullptr);

  // The add dialog (no row) or the edit dialog of the row at `row`.
  FormDialog* openContactDialog(std::optional<qsizetype> row);
  // The delete confirmation of the row at `row`.
  void confirmContactDeletion(qsizetype row);

 protected:
  void renderStore(const quelva::Store& store, QVBoxLayout& card) override;
};

}  // namespace ravureda
