#pragma once
// The store analytics screen's state: the applied filter chips, their folded
// record (folded once per change or refresh, numbered, and handed to the
// cards), the screen's own three queries and the products its picker offers.
//
// Events are handled in order. Loads are numbered: a load started while
// another runs does not wait for it, and only the newest load's replies are
// applied, whatever order they come back in.

#include "quelva/analytics/analytics.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/stores/analytics/order_analytics_filter.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace quelva {
class ProductRepository;
struct Store;
}

namespace ravureda {

struct AnalyticsProductChoice {
  QString id;
  QString name;
  QString price;  // as the number prints
  QString photoUrl;
  friend bool operator==(const AnalyticsProductChoice&, const AnalyticsProductChoice&) = default;
};

struct AnalyticsState {
  QString storeId;
  QList<AppliedFilter> filters;
  // The last custom range picked; they stay when another date chip replaces it.
  std::optional<quelva::DateTime> customStart;
  std::optional<quelva::DateTime> customEnd;
  // The record of the filters and its fold's number (1 for the first).
  OrderAnalyticsFilter folded;
  quint64 fold = 0;
  std::optional<quelva::FinancialTimelineData> financial;
  std::optional<quelva::OrdersTimelineData> orders;
  bool loading = false;
  // Why the last load failed, worded when shown (failureText).
  std::optional<FailureReason> error;
  // The product picker's rows, asked for by LoadProducts; `productsAsked`
  // counts the answers (a list or a failure).
  QList<AnalyticsProductChoice> products;
  std::optional<FailureReason> productsError;
  int productsAsked = 0;
  friend bool operator==(const AnalyticsState&, const AnalyticsState&) = default;
};

namespace analytics_event {
// The screen opened on a store (or the route's store changed): figures and
// error are cleared, a "last month" chip is appended, and a load starts.
struct Open {
  QString storeId;
  QString defaultLabel;
  QColor defaultColor;
  friend bool operator==(const Open&, const Open&) = default;
};
struct Refresh {
  friend bool operator==(const Refresh&, const Refresh&) = default;
};
// A date preset: every date chip is replaced by it.
struct ApplyDate {
  AppliedFilter chip;
  friend bool operator==(const ApplyDate&, const ApplyDate&) = default;
};
// A picked custom range (each at the start of its day): kept and applied.
struct ApplyCustom {
  AppliedFilter chip;
  quelva::DateTime start;
  quelva::DateTime end;
  friend bool operator==(const ApplyCustom&, const ApplyCustom&) = default;
};
// A status, product, tag or confirmer chip; one already applied (by key) changes nothing.
struct Apply {
  AppliedFilter chip;
  friend bool operator==(const Apply&, const Apply&) = default;
};
struct Remove {
  QString key;
  friend bool operator==(const Remove&, const Remove&) = default;
};
struct LoadProducts {
  friend bool operator==(const LoadProducts&, const LoadProducts&) = default;
};
}  // namespace analytics_event

using AnalyticsEvent = std::variant<analytics_event::Open, analytics_event::Refresh, analytics_event::ApplyDate,
                                    analytics_event::ApplyCustom, analytics_event::Apply, analytics_event::Remove,
                                    analytics_event::LoadProducts>;

struct AnalyticsBlocServices {
  quelva::Analytics* analytics = nullptr;
  quelva::ProductRepository* products = nullptr;
  // The store open in the dashboard, read at the moment of use.
  std::function<std::optional<quelva::Store>()> currentStore;
};

class AnalyticsBloc final : public Bloc<AnalyticsState, AnalyticsEvent> {
  Q_OBJECT

 public:
  using Services = AnalyticsBlocServices;

  explicit AnalyticsBloc(Services services, QObject* parent = nullptr);
  ~AnalyticsBloc() override;

  [[nodiscard]] const Services& services() const { return services_; }

 protected:
  QCoro::Task<void> handle(AnalyticsEvent event, Run run) override;

 private:
  // Folds the filters anew and starts a numbered load.
  void refold(AnalyticsState& state);
  QCoro::Task<void> load(Run run, quint64 number, OrderAnalyticsFilter filter);
  QCoro::Task<void> loadProducts(Run run);

  Services services_;
  quint64 started_ = 0;
};

}  // namespace ravureda
