#pragma once
// What the modular regional editors (languages, countries, currencies) share:
// the selection taken again from the stores holder whenever the stored
// configuration changes, the content built anew on every change, and the
// edits that are saved at once, one save at a time.

#include "quelva_ravureda/src/store_settings/regional_settings.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace ravureda {

class ReravuzaStoresBloc;

class ModularRegionalEditor : public QWidget {
  Q_OBJECT

 public:
  ~ModularRegionalEditor() override;

  [[nodiscard]] bool isSaving() const { return saving_; }

 protected:
  // `stores` outlives the editor. The derived editor calls onStoresChanged()
  // once it is built.
  explicit ModularRegionalEditor(ReravuzaStoresBloc& stores, QWidget* parent = nullptr);

  [[nodiscard]] ReravuzaStoresBloc& stores() const { return stores_; }

  // Replaces the working selection by the one of `configs` (none: the store
  // is gone or has no configuration).
  virtual void takeSelection(const std::optional<quelva::StoreConfigs>& configs) = 0;
  // Builds the content again, starting from freshContent().
  virtual void render() = 0;

  void onStoresChanged();
  // Drops the shown content and gives the empty column of the next one.
  [[nodiscard]] QVBoxLayout* freshContent();
  // The outlined card of the selected rows and the column that takes them.
  [[nodiscard]] static std::pair<QWidget*, QVBoxLayout*> selectionCard(const QString& objectName);

  // An edit of the working selection, ignored while a save runs; `edit`
  // says whether it changed anything. A change is shown and saved at once.
  void applyEdit(const std::function<bool()>& edit);
  // Saves `change` of the stored configuration unless `refusal` holds (then
  // it says why in a snack). Once the save ends the editor takes what the
  // holder has; on failure the unsaved edit stays.
  void startSave(std::optional<RegionalRefusal> refusal,
                 std::function<quelva::StoreConfigs(const std::optional<quelva::StoreConfigs>&)> change);
  // The derived editor's check and save of its working selection.
  virtual void save() = 0;

 private:
  ReravuzaStoresBloc& stores_;
  // The configuration the selection was last taken from.
  std::optional<quelva::StoreConfigs> seen_;
  bool initialised_ = false;
  bool saving_ = false;
  QVBoxLayout* column_;
  QWidget* content_ = nullptr;
};

}  // namespace ravureda
