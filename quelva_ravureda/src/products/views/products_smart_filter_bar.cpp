/*
 * Feeds the shared smart filter bar with the products screen's filters and passes the user's
 * choices back through callbacks. The widget holds the current parameters and turns them into a
 * fresh bar configuration at construction and at each setParams. A chosen date range does not
 * change the stored filters: it goes out through onFiltersChanged, and the bar shows it once the
 * owner calls setParams with the new filters.
 */
#include "quelva_ravureda/src/products/views/products_smart_filter_bar.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/products/list/models/product_ready_filters.h"
#include "quelva_ravureda/src/widgets/filter/date_picker_sheet.h"
#include "quelva_ravureda/src/widgets/filter/list_date_range_options.h"
#include "quelva_ravureda/src/widgets/filter_builder/saved_filter_dialog.h"

#include <QHBoxLayout>

namespace ravureda {

const QStringList& productFilterKeys() {
  static const QStringList keys{"date", "category", "status", "type"};
  return keys;
}

DateRangePickerOptions productsDateRangeOptions() {
  // The lists' shared chooser, with its cancel button.
  DateRangePickerOptions options = listDateRangeOptions();
  options.cancel = LocaleSettings::instance().currentTranslations().ordersView().cancel();
  return options;
}

bool productFilterChecker(const QString& key, const ProductListFilters& f) {
  // One bound is enough: a range open at either end counts as active.
  if (key == u"date") return f.createdAfter() || f.createdBefore();
  if (key == u"category") return f.categoryId().has_value();
  if (key == u"status") return !f.statuses().isEmpty();
  if (key == u"type") {
    if (!f.savedFilter()) return false;
    // Only the first condition of the saved query is looked at, so one whose second condition is
    // on "type" does not mark this key. A missing or empty condition list gives false.
    const quelva::Json filters = f.savedFilter()->queryJson().value(QStringLiteral("filtering")).value(QStringLiteral("filters"));
    if (!filters.isArray() || filters.size() == 0) return false;
    const quelva::Json field = filters.at(0).value(QStringLiteral("field"));
    return field.isString() && field.toString() == u"type";
  }
  // A key that is not one of the four counts as inactive.
  return false;
}

ProductsSmartFilterBar::ProductsSmartFilterBar(ProductsSmartFilterBarParams params, PinnedFiltersService pins, QWidget* parent)
    : QWidget(parent), params_(std::move(params)) {
  setObjectName(QStringLiteral("productsSmartFilterBar"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // barConfig reads params_, which the initializer list has already filled by this point.
  bar_ = new SmartFilterBar(barConfig(), pins, this);
  layout->addWidget(bar_);
}

void ProductsSmartFilterBar::setParams(ProductsSmartFilterBarParams params) {
  // The parameters must be stored before barConfig runs, or the bar would be set up from the old
  // filters.
  params_ = std::move(params);
  bar_->setConfig(barConfig());
}

// The change is laid over the filters held now, so status, category and saved query carry over.
// With no range both reset flags are needed, because an absent date alone would keep the old one.
void ProductsSmartFilterBar::applyDateRange(const std::optional<DateRange>& range) {
  ProductListFiltersChange change;
  if (range) {
    change.createdAfter = quelva::DateTime::fromQDateTime(range->first);
    change.createdBefore = quelva::DateTime::fromQDateTime(range->second);
  } else {
    change.resetCreatedAfter = true;
    change.resetCreatedBefore = true;
  }
  if (params_.onFiltersChanged) params_.onFiltersChanged(params_.filters.copyWith(change));
}

SmartFilterBarConfig ProductsSmartFilterBar::barConfig() {
  const auto& names = LocaleSettings::instance().currentTranslations().filterBuilder().productsBar();
  SmartFilterBarConfig config;
  config.configProvider = FilterConfigProvider({{"date", {names.date(), QIcon()}},
                                                {"category", {names.category(), QIcon()}},
                                                {"status", {names.status(), QIcon()}},
                                                {"type", {names.type(), QIcon()}}});
  config.filterKeys = productFilterKeys();
  // The filters are captured by value: this check keeps answering for the filters the
  // configuration was built from until setParams builds another.
  config.isFilterActive = [filters = params_.filters](const QString& key) { return productFilterChecker(key, filters); };
  if (params_.filters.savedFilter()) config.activeSavedFilterId = params_.filters.savedFilter()->id();
  config.buildFilter = params_.buildFilter;
  applySmartFilterHostParams(config, params_);
  config.onSavedFilterToggled = params_.onSavedFilterToggled;
  config.savedFilterName = &shownSavedFilterName;
  config.buildSubmenuItems = params_.buildSubmenuItems;
  if (params_.buildFilter) {
    // The bar and the date sheet keep these callbacks, so the widget is held weakly and tested
    // both when the sheet opens and when it answers.
    QPointer<ProductsSmartFilterBar> self(this);
    config.onOpenDateFilter = [self](QWidget* context) {
      if (!self) return;
      // An absent bound stays absent; a set one is shown in the user's local time.
      const auto toLocal = [](const std::optional<quelva::DateTime>& value) -> std::optional<QDateTime> {
        if (!value) return std::nullopt;
        return value->toQDateTime().toLocalTime();
      };
      // The bounds are read from params_ when the sheet opens, not when the configuration was
      // made.
      DatePickerSheet::open(context, toLocal(self->params_.filters.createdAfter()),
                            toLocal(self->params_.filters.createdBefore()), [self](std::optional<DateRange> range) {
                              if (self) self->applyDateRange(range);
                            },
                            productsDateRangeOptions());
    };
  }
  return config;
}

}  // namespace ravureda

#include "moc_products_smart_filter_bar.cpp"
