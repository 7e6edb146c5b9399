#pragma once
// The languages of the open store, edited in place: which languages the
// storefront offers and the default one. Every change is saved at once
// through the stores holder's saver; the saved configuration comes back
// through the holder.

#include "quelva_ravureda/src/store_settings/regional_settings.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace ravureda {

class ReravuzaStoresBloc;

class ModularLanguagesWidget final : public QWidget {
  Q_OBJECT

 public:
  // `stores` outlives the editor.
  explicit ModularLanguagesWidget(ReravuzaStoresBloc& stores, QWidget* parent = nullptr);
  ~ModularLanguagesWidget() override;

  [[nodiscard]] const LanguageSelection& working() const { return working_; }
  [[nodiscard]] bool isSaving() const { return saving_; }

 private:
  void onStoresChanged();
  void render();
  void showAddLanguageSheet();
  void addLanguage(const quelva::StoreLanguageConfig& language);
  void removeLanguage(const QString& code);
  void setDefaultLanguage(const QString& code);
  void saveLanguages();
  [[nodiscard]] QWidget* languageTile(const quelva::StoreLanguageConfig& language, bool removable);

  ReravuzaStoresBloc& stores_;
  LanguageSelection working_;
  // The configuration the working list was last taken from.
  std::optional<quelva::StoreConfigs> seen_;
  bool initialised_ = false;
  bool saving_ = false;
  QVBoxLayout* column_;
  QWidget* content_ = nullptr;
};

}  // namespace ravureda
