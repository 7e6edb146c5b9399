#pragma once
// The languages of the open store, edited in place: which languages the
// storefront offers and the default one. Every change is saved at once
// through the stores holder's saver; the saved configuration comes back
// through the holder.

#include "quelva_ravureda/src/store_settings/widgets/modular_regional_editor.h"

namespace ravureda {

class ModularLanguagesWidget final : public ModularRegionalEditor {
  Q_OBJECT

 public:
  // `stores` outlives the editor.
  explicit ModularLanguagesWidget(ReravuzaStoresBloc& stores, QWidget* parent = nullptr);
  ~ModularLanguagesWidget() override;

  [[nodiscard]] const LanguageSelection& working() const { return working_; }

 private:
  void takeSelection(const std::optional<quelva::StoreConfigs>& configs) override;
  void render() override;
  void showAddLanguageSheet();
  void addLanguage(const quelva::StoreLanguageConfig& language);
  void removeLanguage(const QString& code);
  void setDefaultLanguage(const QString& code);
  void save() override;
  [[nodiscard]] QWidget* languageTile(const quelva::StoreLanguageConfig& language, bool removable);

  LanguageSelection working_;
};

}  // namespace ravureda
