#pragma once
// Store deletion: says that deleting a store is final and offers a button
// that writes a deletion request mail to the platform's contact address.
// Nothing is sent to the platform from here.

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"

#include <QUrl>

namespace ravureda {

// The deletion request mail to `address`, its subject and body
// percent-encoded.
[[nodiscard]] QUrl storeDeletionMailLink(const QString& address);

class DeleteStoreSettingsView final : public SettingsPageFrame {
  Q_OBJECT

 public:
  DeleteStoreSettingsView(SettingsPageServices services, QString storeId, QWidget* parent = nullptr);

 protected:
  void renderStore(const quelva::Store& store, QVBoxLayout& card) override;
  void renderCardsBelow(const quelva::Store& store, QVBoxLayout& column) override;
};

}  // namespace ravureda
