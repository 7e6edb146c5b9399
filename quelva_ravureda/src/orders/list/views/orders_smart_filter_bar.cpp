/*
 * Turns the orders screen's current filters into the configuration of a generic SmartFilterBar,
 * and the user's choices back into new OrderListFilters. The params held by the widget are the
 * single source: barConfig() builds names, active marks, controls and callbacks from them. A
 * choice does not alter those params here; it goes out through onFiltersChanged, and the bar shows
 * another filter set once setParams() is called with it. The string keys tie the key list, the
 * active check and the name table together, so a new filter needs an entry in each.
 */
#include "quelva_ravureda/src/orders/list/views/orders_smart_filter_bar.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_date_filter.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/filter/date_picker_sheet.h"
#include "quelva_ravureda/src/orders/filters/order_date_filter.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QHBoxLayout>

#include <map>

namespace ravureda {

const QStringList& orderFilterKeys() {
  static const QStringList keys{"date",           "tag",    "member", "product", "shippingState", "deliveryService",
                                "deliveryStatus", "paymentStatus", "source", "status", "customStatus"};
  return keys;
}

// Filters that can hold one value or a list count as active when either is filled, and the date
// with one bound alone: only createdBefore set still gives true for "date".
bool orderFilterChecker(const QString& key, const OrderListFilters& f) {
  if (key == u"date") return f.createdAfter || f.createdBefore;
  if (key == u"tag") return f.tag || !f.tags.isEmpty();
  if (key == u"member") return f.member.has_value();
  if (key == u"product") return f.product.has_value();
  if (key == u"shippingState") return f.shippingState.has_value();
  if (key == u"deliveryService") return f.deliveryService.has_value();
  if (key == u"deliveryStatus") return f.deliveryStatus.has_value();
  if (key == u"paymentStatus") return f.paymentStatus.has_value();
  if (key == u"source") return f.source || !f.sources.isEmpty();
  if (key == u"status") return f.status.has_value();
  if (key == u"customStatus") return f.customStatus.has_value();
  // An unknown key reads as inactive, so a key added to the list but not here would never show as
  // in use.
  return false;
}

const FilterConfigProvider& orderFilterConfigProvider() {
  // One provider per interface language, so the names follow a change of
  // language at once instead of staying in the language of the first use.
  static std::map<AppLocale, FilterConfigProvider> providers;
  const AppLocale locale = LocaleSettings::instance().currentLocale();
  if (const auto it = providers.find(locale); it != providers.end()) return it->second;
  const FilterConfigProvider provider = [] {
    const auto& texts = LocaleSettings::instance().currentTranslations();
    const auto& f = texts.ordersView().filters();
    const QColor tint = currentTheme().colorScheme.primary;
    const auto icon = [&](LineIcon glyph) { return lineIcon(glyph, tint, UiScale::instance().px(16)); };
    QMap<QString, FilterConfig> configs{
        {"date", {f.dateFilter(), icon(LineIcon::systemUpdate)}},
        {"tag", {f.tagsFilter(), icon(LineIcon::attachFile)}},
        {"member", {f.confirmedByFilter(), icon(LineIcon::checkCircleOutline)}},
        {"product", {f.productFilter(), icon(LineIcon::file)}},
        {"shippingState", {f.stateFilter(), icon(LineIcon::infoOutline)}},
        {"deliveryService", {f.deliveryServiceFilter(), icon(LineIcon::download)}},
        {"deliveryStatus", {f.deliveryStatusFilter(), icon(LineIcon::download)}},
        {"paymentStatus", {f.paymentStatusFilter(), icon(LineIcon::lock)}},
        {"source", {texts.g().source(), icon(LineIcon::feedback)}},
        {"status", {f.orderStatusFilter(), icon(LineIcon::check)}},
        {"customStatus", {f.customStatusFilter(), icon(LineIcon::edit)}},
    };
    return FilterConfigProvider(configs, {"meta", "instagram", "tiktok", "google", "youtube", "direct"});
  }();
  // References into a std::map survive later insertions, so the one handed out stays valid when
  // another language adds its provider.
  return providers.emplace(locale, provider).first->second;
}

// barConfig() reads params_, so the params are moved in before the bar is created.
OrdersSmartFilterBar::OrdersSmartFilterBar(OrdersSmartFilterBarParams params, PinnedFiltersService pins, QWidget* parent)
    : QWidget(parent), params_(std::move(params)) {
  setObjectName(QStringLiteral("ordersSmartFilterBar"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  bar_ = new SmartFilterBar(barConfig(), pins, this);
  layout->addWidget(bar_);
}

// The whole configuration is rebuilt because several of its callbacks hold copies of the former
// filters.
void OrdersSmartFilterBar::setParams(OrdersSmartFilterBarParams params) {
  params_ = std::move(params);
  bar_->setConfig(barConfig());
}

// Updates the bar without rebuilding its configuration; params_ takes the counts too, so the next
// barConfig() does not start from old ones.
void OrdersSmartFilterBar::setCounts(std::optional<int> itemCount, int selectedCount) {
  params_.itemCount = itemCount;
  params_.selectedCount = selectedCount;
  bar_->setCounts(itemCount, selectedCount);
}

// A copy, not a view: whoever holds the context keeps the filters and store as they stood at this
// call.
OrderFilterControlContext OrdersSmartFilterBar::controlContext() const {
  OrderFilterControlContext context;
  context.filters = params_.filters;
  context.store = params_.store;
  context.onChange = params_.onFiltersChanged;
  context.chooseProduct = params_.chooseProduct;
  return context;
}

SmartFilterBarConfig OrdersSmartFilterBar::barConfig() {
  SmartFilterBarConfig config;
  config.configProvider = orderFilterConfigProvider();
  config.filterKeys = orderFilterKeys();
  config.isFilterActive = [filters = params_.filters](const QString& key) { return orderFilterChecker(key, filters); };
  config.buildFilter = [context = controlContext()](const QString& key) { return buildOrderFilterControl(key, context); };
  applySmartFilterHostParams(config, params_);
  config.onOpenDateFilter = [this](QWidget* context) { openDateFilter(context); };
  config.onOpenProductFilter = [context = controlContext()](QWidget* host) {
    if (!context.chooseProduct) return;
    // The answer may come after this call returns, so the inner callback owns its context. Only
    // the product is replaced: with a status and product A set, choosing B keeps the status.
    context.chooseProduct(host, [context](const quelva::Product& product) {
      OrderListFilters next = context.filters;
      next.product = product;
      if (context.onChange) context.onChange(next);
    });
  };
  config.buildSubmenuItems = [this](const QString& key, QMenu* menu) { return submenuItems(key, menu); };
  config.activeSavedFilterId = params_.activeSavedFilterId;
  config.onSavedFilterToggled = params_.onSavedFilterToggled;
  return config;
}

// The sheet works in local time: a bound of 23:30 UTC opens as 00:30 the next day at UTC+1. A
// missing bound stays missing. The chosen range, even an empty one, is merged into the filters
// held when the sheet opened.
void OrdersSmartFilterBar::openDateFilter(QWidget* context) {
  const auto toLocal = [](const std::optional<quelva::DateTime>& value) -> std::optional<QDateTime> {
    if (!value) return std::nullopt;
    return value->toQDateTime().toLocalTime();
  };
  DatePickerSheet::open(context, toLocal(params_.filters.createdAfter), toLocal(params_.filters.createdBefore),
                        [control = controlContext()](std::optional<DateRange> range) {
                          if (control.onChange) control.onChange(withOrderDateRange(control.filters, range));
                        },
                        ordersDateRangeOptions());
}

// Takes a fresh context on each call, so the entries reflect the params of that moment.
QList<QAction*> OrdersSmartFilterBar::submenuItems(const QString& key, QMenu* menu) const {
  return orderFilterMenuEntries(key, controlContext(), menu);
}

}  // namespace ravureda

#include "moc_orders_smart_filter_bar.cpp"
