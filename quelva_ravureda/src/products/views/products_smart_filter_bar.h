#pragma once
// The smart filter bar of the products screen: four quick filters whose
// chips and submenus are the screen's; the bar decides which are visible,
// applies saved filters through the screen and opens the date sheet.

#include "quelva_ravureda/src/widgets/filter/date_range_picker_content.h"
#include "quelva_ravureda/src/widgets/filter/smart_filter_bar.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_models.h"
#include "quelva_ravureda/src/products/models/product_list_filters.h"

#include <QWidget>

#include <functional>

namespace ravureda {

[[nodiscard]] const QStringList& productFilterKeys();
// The products date chooser, in the bar's sheet and the screen's date
// control: the eight presets, its Arabic captions, the ends opened apart
// and a Cancel.
[[nodiscard]] DateRangePickerOptions productsDateRangeOptions();
// "type" is in use while an applied saved filter's first condition is on "type".
[[nodiscard]] bool productFilterChecker(const QString& key, const ProductListFilters& filters);

struct ProductsSmartFilterBarParams : SmartFilterHostParams {
  ProductListFilters filters;
  std::function<void(const ProductListFilters&)> onFiltersChanged;
  std::function<void(const SavedFilter&, bool activate)> onSavedFilterToggled;
  // The screen's chip of a key; none for "date" leaves "date" a plain entry
  // that does nothing.
  std::function<QWidget*(const QString& key)> buildFilter;
  std::function<QList<QAction*>(const QString& key, QMenu* menu)> buildSubmenuItems;
};

class ProductsSmartFilterBar final : public QWidget {
  Q_OBJECT

 public:
  ProductsSmartFilterBar(ProductsSmartFilterBarParams params, PinnedFiltersService pins, QWidget* parent = nullptr);

  void setParams(ProductsSmartFilterBarParams params);
  [[nodiscard]] SmartFilterBar* bar() const { return bar_; }
  // The result of the date sheet: a range sets both bounds, none clears both.
  void applyDateRange(const std::optional<DateRange>& range);

 private:
  [[nodiscard]] SmartFilterBarConfig barConfig();

  ProductsSmartFilterBarParams params_;
  SmartFilterBar* bar_ = nullptr;
};

}  // namespace ravureda
