#pragma once
// The countries or the currencies of the open store, edited in place like
// the languages: which ones the store offers and the default one, picked out
// of the platform's list. Every change is saved at once through the stores
// holder's saver; the saved configuration comes back through the holder.

#include "quelva_ravureda/src/store_settings/regional_reference_list.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace ravureda {

class ReravuzaStoresBloc;

class ModularCodesWidget : public QWidget {
  Q_OBJECT

 public:
  // `stores` outlives the editor.
  ModularCodesWidget(RegionalKind kind, ReravuzaStoresBloc& stores, QWidget* parent = nullptr);
  ~ModularCodesWidget() override;

  [[nodiscard]] const RegionalSelection& working() const { return working_; }
  [[nodiscard]] bool isSaving() const { return saving_; }
  [[nodiscard]] RegionalReferenceList& referenceList() const { return *list_; }

 private:
  void onStoresChanged();
  void render();
  [[nodiscard]] QWidget* renderList();
  void showAddSheet();
  void addCode(const QString& code);
  void removeCode(const QString& code);
  void setDefaultCode(const QString& code);
  void saveCodes();
  [[nodiscard]] QWidget* codeTile(const RegionalItem& item, bool removable);

  RegionalKind kind_;
  ReravuzaStoresBloc& stores_;
  RegionalReferenceList* list_;
  RegionalSelection working_;
  // The configuration the selection was last taken from.
  std::optional<quelva::StoreConfigs> seen_;
  bool initialised_ = false;
  bool saving_ = false;
  QVBoxLayout* column_;
  QWidget* content_ = nullptr;
};

}  // namespace ravureda
