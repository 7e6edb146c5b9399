#pragma once
// The store's contact methods (phones, e-mail, social accounts, messengers,
// sites): one row per entry, an add and an edit dialog and a delete
// confirmation. Every change saves the store's whole new list at once; the
// rows follow the stores holder.

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"

#include <optional>

namespace quelva {
enum class EmbaddedContactType;
}

namespace ravureda {

class Translations;

// The type's name in the tables' language ("Phone", "Instagram").
[[nodiscard]] QString contactTypeName(quelva::EmbaddedContactType type, const Translations& texts);

class ContactsSettingsView final : public SettingsListPage {
  Q_OBJECT

 public:
  ContactsSettingsView(SettingsPageServices services, QString storeId, QWidget* parent = nullptr);

  FormDialog* openEntryDialog(std::optional<qsizetype> row) override;
  void confirmEntryDeletion(qsizetype row) override;

 protected:
  void renderStore(const quelva::Store& store, QVBoxLayout& card) override;
};

}  // namespace ravureda
