#pragma once
// The countries or the currencies of the open store, edited in place like
// the languages: which ones the store offers and the default one, picked out
// of the platform's list. Every change is saved at once through the stores
// holder's saver; the saved configuration comes back through the holder.

#include "quelva_ravureda/src/store_settings/regional_reference_list.h"
#include "quelva_ravureda/src/store_settings/widgets/modular_regional_editor.h"

namespace ravureda {

class ModularCodesWidget : public ModularRegionalEditor {
  Q_OBJECT

 public:
  // `stores` outlives the editor.
  ModularCodesWidget(RegionalKind kind, ReravuzaStoresBloc& stores, QWidget* parent = nullptr);
  ~ModularCodesWidget() override;

  [[nodiscard]] const RegionalSelection& working() const { return working_; }
  [[nodiscard]] RegionalReferenceList& referenceList() const { return *list_; }

 private:
  void takeSelection(const std::optional<quelva::StoreConfigs>& configs) override;
  void render() override;
  [[nodiscard]] QWidget* renderList();
  void showAddSheet();
  void addCode(const QString& code);
  void removeCode(const QString& code);
  void setDefaultCode(const QString& code);
  void save() override;
  [[nodiscard]] QWidget* codeTile(const RegionalItem& item, bool removable);

  RegionalKind kind_;
  RegionalReferenceList* list_;
  RegionalSelection working_;
};

}  // namespace ravureda
