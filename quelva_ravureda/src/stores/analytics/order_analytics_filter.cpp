/*
 * Reduces a list of filter chips to one record and turns that record into the query sent for a
 * store. Date chips become fixed moments when folded, so a record keeps its range until the chips
 * are folded again. Fields without a chip stay absent; for the dates, the caller's default range
 * fills the gap when the query is built. The record can also be printed and hashed.
 */
#include "quelva_ravureda/src/stores/analytics/order_analytics_filter.h"

#include "quelva/analytics/analytics.h"

#include <QDate>
#include <QDateTime>
#include <QHashFunctions>

namespace ravureda {
namespace {

// Typed as qint64 so the products are 64-bit: 2,592,000 seconds is 2,592,000,000,000 microseconds,
// too large for 32 bits.
constexpr qint64 kAnalyticsMicrosPerSecond = 1'000'000;

// The local calendar day of `moment`, from its midnight to 23:59:59 exactly.
AnalyticsDateRange analyticsWholeLocalDay(const quelva::DateTime& moment) {
  // The day is taken after converting to local time: at UTC+1, 23:30 UTC on the 14th is 00:30 on
  // the 15th, so the range covers the 15th.
  const QDate day = moment.toLocal().toQDateTime().date();
  return {quelva::DateTime::local(day.year(), day.month(), day.day()),
          quelva::DateTime::local(day.year(), day.month(), day.day(), 23, 59, 59)};
}

AnalyticsDateRange analyticsSecondsBack(const quelva::DateTime& now, qint64 seconds) {
  return {now.addMicroseconds(-seconds * kAnalyticsMicrosPerSecond), now};
}

QString analyticsOptionalText(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }
QString analyticsOptionalTime(const std::optional<quelva::DateTime>& value) {
  return value ? value->toText() : QStringLiteral("null");
}

}  // namespace

// Each call reads the clock again. Today and yesterday are whole calendar days, so today's end
// usually lies ahead of now, while the other presets end exactly now.
AnalyticsDateRange dateRange(AnalyticsDateFilter preset) {
  const quelva::DateTime now = quelva::DateTime::now();
  switch (preset) {
    case AnalyticsDateFilter::today:
      return analyticsWholeLocalDay(now);
    case AnalyticsDateFilter::yesterday:
      // Steps back 86,400 seconds, then widens to the day reached: from 10:00 on 15 March to 10:00
      // on 14 March, giving 14 March 00:00:00 to 23:59:59.
      return analyticsWholeLocalDay(now.addMicroseconds(-86'400 * kAnalyticsMicrosPerSecond));
    case AnalyticsDateFilter::lastWeek:
      // 604,800 seconds is 7 × 86,400, counted back from this moment and not from a midnight.
      return analyticsSecondsBack(now, 604'800);
    case AnalyticsDateFilter::lastMonth:
    // A custom choice has no dates of its own here, so it shares the 30-day range below (30 ×
    // 86,400 = 2,592,000 seconds).
    case AnalyticsDateFilter::custom:
      break;
  }
  return analyticsSecondsBack(now, 2'592'000);
}

QString analyticsDateFilterName(AnalyticsDateFilter preset) {
  switch (preset) {
    case AnalyticsDateFilter::today:
      return QStringLiteral("today");
    case AnalyticsDateFilter::yesterday:
      return QStringLiteral("yesterday");
    case AnalyticsDateFilter::lastWeek:
      return QStringLiteral("lastWeek");
    case AnalyticsDateFilter::lastMonth:
      return QStringLiteral("lastMonth");
    case AnalyticsDateFilter::custom:
      break;
  }
  return QStringLiteral("custom");
}

QList<AnalyticsDateFilter> analyticsDateFilters() {
  return {AnalyticsDateFilter::today, AnalyticsDateFilter::yesterday, AnalyticsDateFilter::lastWeek,
          AnalyticsDateFilter::lastMonth, AnalyticsDateFilter::custom};
}

// Yields nothing when the chip's value holds another alternative, which lets the fold choose a
// default.
std::optional<AnalyticsDateFilter> AppliedFilter::preset() const {
  if (const auto* date = std::get_if<AnalyticsDateFilter>(&value)) return *date;
  return std::nullopt;
}

QString AppliedFilter::text() const {
  if (const auto* text = std::get_if<QString>(&value)) return *text;
  return {};
}

// Two passes: the first settles the range from one date chip, the second copies the text filters.
// With no date chip, from and to stay absent.
OrderAnalyticsFilter OrderAnalyticsFilter::fromAppliedFilters(const QList<AppliedFilter>& filters,
                                                              std::optional<quelva::DateTime> customStart,
                                                              std::optional<quelva::DateTime> customEnd) {
  OrderAnalyticsFilter folded;
  for (const AppliedFilter& filter : filters) {
    if (filter.type != AnalyticsFilterType::dateRange) continue;
    // A date chip whose value is not a preset counts as last month.
    const AnalyticsDateFilter preset = filter.preset().value_or(AnalyticsDateFilter::lastMonth);
    // Both bounds are needed; with one missing, a custom chip takes the 30-day range from
    // dateRange().
    if (preset == AnalyticsDateFilter::custom && customStart && customEnd) {
      folded.from = customStart;
      folded.to = customEnd;
    } else {
      const AnalyticsDateRange range = dateRange(preset);
      folded.from = range.start;
      folded.to = range.end;
    }
    // Only the first date chip counts; later ones are ignored.
    break;
  }
  // Here the last chip of a type wins: product chips A then B leave productId at B. A chip without
  // text sets an empty string, which is not the same as an absent field.
  for (const AppliedFilter& filter : filters) {
    switch (filter.type) {
      case AnalyticsFilterType::status:
        folded.status = filter.text();
        break;
      case AnalyticsFilterType::product:
        folded.productId = filter.text();
        break;
      case AnalyticsFilterType::tag:
        folded.tags = filter.text();
        break;
      case AnalyticsFilterType::confirmer:
        folded.confirmerId = filter.text();
        break;
      case AnalyticsFilterType::dateRange:
        break;
    }
  }
  return folded;
}

quelva::AnalyticsFilter OrderAnalyticsFilter::toAnalyticsFilter(const QString& storeId,
                                                                const AnalyticsDateRange& defaultRange) const {
  quelva::AnalyticsFilter query;
  query.storeId = storeId;
  // Each bound falls back on its own, so a record with only a start keeps it and takes the default
  // end.
  query.from = from.value_or(defaultRange.start);
  query.to = to.value_or(defaultRange.end);
  query.productId = productId;
  query.status = status;
  query.tags = tags;
  query.confirmerId = confirmerId;
  return query;
}

QString OrderAnalyticsFilter::toString() const {
  // The multi-argument arg() substitutes in a single pass, so a "%1" inside a value is printed as
  // it is.
  return QStringLiteral("OrderAnalyticsFilter(from: %1, to: %2, status: %3, productId: %4, tags: %5, confirmerId: %6)")
      .arg(analyticsOptionalTime(from), analyticsOptionalTime(to), analyticsOptionalText(status),
           analyticsOptionalText(productId), analyticsOptionalText(tags), analyticsOptionalText(confirmerId));
}

std::size_t qHash(const OrderAnalyticsFilter& filter, std::size_t seed) noexcept {
  QtPrivate::QHashCombine combine;
  const auto time = [](const std::optional<quelva::DateTime>& value) {
    // An absent value adds a fixed number of its own, so each field always takes part in the hash.
    return value ? quelva::qHash(*value) : std::size_t(0x5bd1e995);
  };
  const auto text = [](const std::optional<QString>& value) {
    return value ? ::qHash(*value) : std::size_t(0x27d4eb2d);
  };
  // Each step feeds the next, so the position of a field counts: the same text as status or as
  // productId is mixed in at a different step.
  seed = combine(seed, time(filter.from));
  seed = combine(seed, time(filter.to));
  seed = combine(seed, text(filter.status));
  seed = combine(seed, text(filter.productId));
  seed = combine(seed, text(filter.tags));
  seed = combine(seed, text(filter.confirmerId));
  return seed;
}

}  // namespace ravureda
