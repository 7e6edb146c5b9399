#pragma once
// The store's own order statuses: the store-wide switch, the list in the
// merchant's order (dragged into place), each row's switch, editor and
// deletion, and the starter template for an empty list. Every change sends
// the whole configuration, built from the store as the platform holds it
// when the save starts.

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"

#include <optional>

namespace quelva {
struct CustomStatusMapping;
}

namespace ravureda {

class FormPanel;
class ReorderableCardList;

class CustomStatusesSettingsView final : public SettingsPageFrame {
  Q_OBJECT

 public:
  CustomStatusesSettingsView(SettingsPageServices services, QString storeId, QWidget* parent = nullptr);

  // The editor of a new status (no row) or of the status at `row`.
  FormPanel* openEditor(std::optional<qsizetype> row);
  void confirmDeletion(qsizetype row);
  void setEnabled(qsizetype row, bool enabled);
  void setSwitch(bool enabled);
  void importTemplate();
  // The list's drop: the row `from` into the gap `to`.
  void moveRow(int from, int to);
  [[nodiscard]] ReorderableCardList* list() const { return list_; }

 protected:
  void renderStore(const quelva::Store& store, QVBoxLayout& card) override;
  void renderCardsAbove(const quelva::Store& store, QVBoxLayout& column) override;

 private:
  QWidget* statusRow(const quelva::CustomStatusMapping& status, qsizetype row, const QString& summary);

  ReorderableCardList* list_ = nullptr;
};

}  // namespace ravureda
