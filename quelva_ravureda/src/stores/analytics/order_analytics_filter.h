#pragma once
// The analytics screen's filters: the chips the merchant applied, the date
// presets, and the one record they fold into, which the screen hands to the
// cards it hosts. A card queries again only when the record differs by value.

#include "quelva/core/date_time.h"

#include <QColor>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>
#include <variant>

namespace quelva {
struct AnalyticsFilter;
}

namespace ravureda {

// In the order of the date picker's list.
enum class AnalyticsDateFilter { today, yesterday, lastWeek, lastMonth, custom };

struct AnalyticsDateRange {
  quelva::DateTime start;
  quelva::DateTime end;
  friend bool operator==(const AnalyticsDateRange&, const AnalyticsDateRange&) = default;
};

// The preset's range on the process clock, in local time: `today` and
// `yesterday` are whole local days ending at 23:59:59.000; the others end now
// (microseconds kept). `custom` is the last 30 days: the screen puts the
// picked dates in its place where it has them.
[[nodiscard]] AnalyticsDateRange dateRange(AnalyticsDateFilter preset);
[[nodiscard]] QString analyticsDateFilterName(AnalyticsDateFilter preset);
[[nodiscard]] QList<AnalyticsDateFilter> analyticsDateFilters();

// In the order of the add-filter menu.
enum class AnalyticsFilterType { dateRange, status, product, tag, confirmer };

// One chip. The value is the preset of a date chip; for the others the text
// the query sends: the status name, the product's id, the tag's name, the
// member's key.
struct AppliedFilter {
  QString key;
  AnalyticsFilterType type = AnalyticsFilterType::dateRange;
  QString label;
  std::variant<AnalyticsDateFilter, QString> value;
  QColor color;

  [[nodiscard]] std::optional<AnalyticsDateFilter> preset() const;
  [[nodiscard]] QString text() const;
  friend bool operator==(const AppliedFilter&, const AppliedFilter&) = default;
};

struct OrderAnalyticsFilter {
  std::optional<quelva::DateTime> from;
  std::optional<quelva::DateTime> to;
  std::optional<QString> status;
  std::optional<QString> productId;
  std::optional<QString> tags;
  std::optional<QString> confirmerId;

  // The first date chip gives the range (the custom dates when it is the
  // custom chip and both are given; none without a date chip); of the other
  // kinds the last chip wins.
  [[nodiscard]] static OrderAnalyticsFilter fromAppliedFilters(const QList<AppliedFilter>& filters,
                                                               std::optional<quelva::DateTime> customStart,
                                                               std::optional<quelva::DateTime> customEnd);
  // The query of `storeId`, with `defaultRange` where the record has no dates.
  [[nodiscard]] quelva::AnalyticsFilter toAnalyticsFilter(const QString& storeId,
                                                          const AnalyticsDateRange& defaultRange) const;
  // "OrderAnalyticsFilter(from: ..., to: ..., status: ..., productId: ...,
  // tags: ..., confirmerId: ...)", absent fields as null.
  [[nodiscard]] QString toString() const;

  friend bool operator==(const OrderAnalyticsFilter&, const OrderAnalyticsFilter&) = default;
};

std::size_t qHash(const OrderAnalyticsFilter& filter, std::size_t seed = 0) noexcept;

}  // namespace ravureda
