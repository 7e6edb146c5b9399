#pragma once
// The store's product categories: one row per category as the server's
// first page lists them (its name, its description or "Store Category"),
// with the edit dialog and the delete confirmation, and "Add". The list is
// read again after every change.

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"

#include <functional>
#include <memory>
#include <optional>

namespace quelva {
struct Category;
struct CategoryCreate;
struct CategoryUpdate;
class JsonObject;
}  // namespace quelva

namespace ravureda {

class CategoriesSettingsCubit;
struct ImagePickerAndUploaderServices;

// What the category dialog holds while it is open.
struct CategoryDialogValues {
  QString name;
  QString description;
  std::optional<QString> photoUrl;
};

// The create of a new category: an empty description or no picture sends
// none; `metadata` carries the entry id made when the dialog opened.
[[nodiscard]] quelva::CategoryCreate categoryCreateFrom(const QString& storeId, const CategoryDialogValues& values,
                                                        const quelva::JsonObject& metadata);
// The update of `shown`: its parent and metadata kept; an emptied
// description or a removed picture is cleared on the server (sent as null).
[[nodiscard]] quelva::CategoryUpdate categoryUpdateFrom(const quelva::Category& shown,
                                                        const CategoryDialogValues& values);

struct CategoriesSettingsServices {
  // The page's holder for the store id.
  std::function<std::unique_ptr<CategoriesSettingsCubit>(const QString& storeId)> holders;
  // The picture field's; the defaults when none.
  std::function<ImagePickerAndUploaderServices()> imageField;
};

class CategoriesSettingsView final : public SettingsPageFrame {
  Q_OBJECT

 public:
  CategoriesSettingsView(SettingsPageServices services, QString storeId, CategoriesSettingsServices categories,
                         QWidget* parent = nullptr);
  ~CategoriesSettingsView() override;

  [[nodiscard]] CategoriesSettingsCubit& holder() const { return *holder_; }
  // The create dialog (no category) or the edit dialog of `category`.
  FormDialog* openCategoryDialog(const std::optional<quelva::Category>& category);
  void confirmCategoryDeletion(const quelva::Category& category);

 protected:
  void renderStore(const quelva::Store& store, QVBoxLayout& card) override;

 private:
  void react();

  CategoriesSettingsServices categories_;
  std::unique_ptr<CategoriesSettingsCubit> holder_;
  quint64 shownFailure_ = 0;
};

}  // namespace ravureda
