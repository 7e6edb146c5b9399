/*
 * Turns filter events into a new state and a background load of the screen's figures. Each event
 * edits a copy of the state; unless it returns early, the copy is refolded, published and followed
 * by a load that carries its own number. The load goes on after the handler returns, so it reads
 * the state again before writing its result. Product lists take a separate path that is awaited
 * and leaves the fold alone.
 */
#include "quelva_ravureda/src/stores/analytics/analytics_bloc.h"

#include "quelva/core/http_client.h"
#include "quelva/products/product_repository.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_distribution_map.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <exception>

namespace ravureda {

AnalyticsBloc::AnalyticsBloc(Services services, QObject* parent)
    : Bloc(AnalyticsState{}, EventOrder::inOrder, parent), services_(std::move(services)) {}

// Closes while services_ and started_ still exist, since members are destroyed only after this
// body.
AnalyticsBloc::~AnalyticsBloc() { close(); }

// Changes only the copy passed in; the caller publishes it. Figures already held stay in place
// while loading is set.
void AnalyticsBloc::refold(AnalyticsState& state) {
  state.folded = OrderAnalyticsFilter::fromAppliedFilters(state.filters, state.customStart, state.customEnd);
  ++state.fold;
  state.loading = true;
  state.error.reset();
}

QCoro::Task<void> AnalyticsBloc::handle(AnalyticsEvent event, Run run) {
  using namespace analytics_event;
  AnalyticsState next = state();
  if (auto* open = std::get_if<Open>(&event)) {
    // Opening the same store again is ignored. The fold test lets the first Open through even when
    // its id equals the initial empty storeId.
    if (open->storeId == next.storeId && next.fold > 0) co_return;
    next.storeId = open->storeId;
    next.financial.reset();
    next.orders.reset();
    next.error.reset();
    next.filters.append(AppliedFilter{QStringLiteral("default_date"), AnalyticsFilterType::dateRange, open->defaultLabel,
                                      AnalyticsDateFilter::lastMonth, open->defaultColor});
  } else if (std::holds_alternative<Refresh>(event)) {
  } else if (auto* date = std::get_if<ApplyDate>(&event)) {
    // Folding reads the first date chip it meets, so the old ones must go before the new one is
    // appended.
    next.filters.removeIf([](const AppliedFilter& chip) { return chip.type == AnalyticsFilterType::dateRange; });
    next.filters.append(date->chip);
  } else if (auto* custom = std::get_if<ApplyCustom>(&event)) {
    next.customStart = custom->start;
    next.customEnd = custom->end;
    next.filters.removeIf([](const AppliedFilter& chip) { return chip.type == AnalyticsFilterType::dateRange; });
    next.filters.append(custom->chip);
  } else if (auto* apply = std::get_if<Apply>(&event)) {
    for (const AppliedFilter& chip : next.filters)
      if (chip.key == apply->chip.key) co_return;
    next.filters.append(apply->chip);
  } else if (auto* remove = std::get_if<Remove>(&event)) {
    // The default date chip cannot be removed by key; only another date choice replaces it.
    if (remove->key == u"default_date") co_return;
    next.filters.removeIf([&](const AppliedFilter& chip) { return chip.key == remove->key; });
  } else if (std::holds_alternative<LoadProducts>(event)) {
    co_await loadProducts(run);
    co_return;
  }
  // Refresh arrives here with its filters untouched; folding again moves ranges that are relative
  // to now up to the present.
  refold(next);
  const quint64 number = ++started_;
  const OrderAnalyticsFilter filter = next.folded;
  // Must come before load(): without a store, load() reaches no suspension and publishes its
  // failure within the call, which a later setState here would overwrite.
  run.setState(next);
  // Not awaited: a later change starts its own load at once.
  load(guard(), number, filter);
}

QCoro::Task<void> AnalyticsBloc::load(Run run, quint64 number, OrderAnalyticsFilter filter) {
  std::exception_ptr failure;
  std::optional<quelva::FinancialTimelineData> financial;
  std::optional<quelva::OrdersTimelineData> orders;
  const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  // A missing accessor, no current store and an empty id all end in the same failure, with no
  // request sent.
  if (!store || store->id.isEmpty()) {
    failure = std::make_exception_ptr(
        LocalizedFailure([](const Translations& tables) {
          return tables.ordersDistributionMap().analytics().storeNotFound();
        }));
  } else {
    // The fallback range matters only when the record has no dates, as when no date chip is left.
    const quelva::AnalyticsFilter query = filter.toAnalyticsFilter(store->id, dateRange(AnalyticsDateFilter::lastMonth));
    quelva::Analytics& analytics = *services_.analytics;
    // The three at once; the first failure, once all have settled.
    auto money = analytics.getFinancialTimeline(query, run.token());
    auto timeline = analytics.getOrdersTimeline(query, run.token());
    auto wilayas = analytics.getStoreOrdersCountByField(query, run.token());
    try {
      financial = co_await std::move(money);
    } catch (...) {
      failure = std::current_exception();
    }
    try {
      orders = co_await std::move(timeline);
    } catch (...) {
      // First means first in the order awaited, not in time: if both timelines fail, the financial
      // one's error is kept.
      if (!failure) failure = std::current_exception();
    }
    try {
      (void)co_await std::move(wilayas);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  // If loads 4 and 5 overlap, started_ is 5, so the reply of 4 is dropped whenever it comes.
  if (!run || number != started_) co_return;
  AnalyticsState next = state();
  next.loading = false;
  // One failure discards the replies that succeeded too, so the two timelines shown always come
  // from the same load.
  if (failure) {
    next.error = failureReason(failure);
  } else {
    next.financial = std::move(financial);
    next.orders = std::move(orders);
  }
  run.setState(next);
}

QCoro::Task<void> AnalyticsBloc::loadProducts(Run run) {
  const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  AnalyticsState next = state();
  next.products.clear();
  next.productsError.reset();
  try {
    // Thrown inside the try so that a missing store is reported through productsError like a
    // failed request.
    if (!store) throw LocalizedFailure([](const Translations& tables) {
      return tables.ordersDistributionMap().analytics().filters().picker().noStore();
    });
    quelva::ProductListOptions options;
    options.limit = 100;
    options.storeId = store->id;
    const auto listed = co_await services_.products->list(options, run.token());
    if (!run) co_return;
    for (const quelva::Product& product : listed.data)
      next.products.append({product.id, product.name, moneyText(MoneyForm::analyticsProductPrice, product.price),
                             product.photoUrl.value_or(QString())});
  } catch (...) {
    if (!run) co_return;
    next.productsError = failureReason(std::current_exception());
  }
  // Raised for a list and a failure alike, so two identical answers still give unequal states.
  ++next.productsAsked;
  run.setState(next);
}

}  // namespace ravureda

#include "moc_analytics_bloc.cpp"
