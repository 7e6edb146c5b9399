#pragma once
// The editor of one saved advanced filter: the filter builder in a dialog,
// or, on windows narrower than 500 logical pixels, in a bottom sheet with
// the same content, creating a new saved filter or editing a given one
// (which keeps its id). It yields the saved filter, or none when cancelled;
// the caller keeps it.

#include "quelva_ravureda/src/core/widgets/filter_builder/filter_models.h"
#include "quelva_ravureda/src/orders/list/models/saved_filter.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;

namespace ravureda {

class FilterBuilder;

class SavedFilterDialog final : public QDialog {
  Q_OBJECT

 public:
  SavedFilterDialog(QList<FilterFieldConfig> fields, std::optional<SavedFilter> filterToEdit, QWidget* parent = nullptr);

  // Modal (the sheet waits like the dialog); the new or changed saved
  // filter, or none.
  [[nodiscard]] static std::optional<SavedFilter> show(QWidget* context, QList<FilterFieldConfig> fields,
                                                      std::optional<SavedFilter> filterToEdit = std::nullopt);

  [[nodiscard]] FilterBuilder* builder() const { return builder_; }
  [[nodiscard]] const std::optional<SavedFilter>& result() const { return result_; }
  [[nodiscard]] QString errorText() const;
  void submit();

  // The object name of the sheet's body, for the narrow windows.
  static constexpr const char* kSheetName = "savedFilterSheet";

 private:
  std::optional<SavedFilter> filterToEdit_;
  FilterBuilder* builder_ = nullptr;
  QLabel* error_ = nullptr;
  std::optional<SavedFilter> result_;
};

}  // namespace ravureda
