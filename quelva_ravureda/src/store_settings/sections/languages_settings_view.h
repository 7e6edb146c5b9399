#pragma once
// The languages page of a store's settings: a working copy of the store's
// languages and default one, edited through the add sheet, the custom
// language dialog and the rows, and written only on "Save".

#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/store_settings/regional_settings.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QVBoxLayout;

namespace ravureda {

class DraggableSheetRoute;
class RegionalPageFrame;
class ReravuzaStoresBloc;

class LanguagesSettingsView final : public QWidget, public DraftHolder {
  Q_OBJECT

 public:
  // `stores` outlives the view; saves go to `storeId` (the route's).
  LanguagesSettingsView(ReravuzaStoresBloc& stores, QString storeId, QWidget* parent = nullptr);
  ~LanguagesSettingsView() override;

  // A choice not yet saved (a language added or removed, another default).
  [[nodiscard]] QString unsavedDraft() const override;

  [[nodiscard]] const LanguageSelection& working() const { return working_; }
  [[nodiscard]] bool isSaving() const { return saving_; }
  [[nodiscard]] RegionalPageFrame* frame() const { return frame_; }

  void showAddLanguageSheet();
  void showCustomLanguageDialog();
  void addLanguage(const quelva::StoreLanguageConfig& language);
  void removeLanguage(const QString& code);
  void setDefaultLanguage(const QString& code);
  void saveLanguages();

 private:
  void onStoresChanged();
  void render();
  [[nodiscard]] QWidget* languageRow(const quelva::StoreLanguageConfig& language);

  ReravuzaStoresBloc& stores_;
  QString storeId_;
  LanguageSelection working_;
  bool initialised_ = false;
  bool saving_ = false;
  RegionalPageFrame* frame_;
};

// The add sheet's content: "Add Language", "Custom", the search field and
// the languages it keeps (see filterLanguages), or "No results" with "Add
// custom language".
class LanguageSelectionSheet final : public QWidget {
  Q_OBJECT

 public:
  LanguageSelectionSheet(QList<quelva::StoreLanguageConfig> languages,
                         std::function<void(const quelva::StoreLanguageConfig&)> onPick,
                         std::function<void()> onCustom, QWidget* parent = nullptr);

  [[nodiscard]] QLineEdit* searchField() const { return search_; }
  [[nodiscard]] const QList<quelva::StoreLanguageConfig>& filteredLanguages() const { return filtered_; }

 private:
  void rebuild();
  void askForCustom();

  QList<quelva::StoreLanguageConfig> languages_;
  QList<quelva::StoreLanguageConfig> filtered_;
  std::function<void(const quelva::StoreLanguageConfig&)> onPick_;
  std::function<void()> onCustom_;
  QLineEdit* search_;
  QWidget* results_ = nullptr;
  QVBoxLayout* resultsBox_;
};

}  // namespace ravureda
