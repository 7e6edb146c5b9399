#include "quelva_ravureda/src/products/list/models/product_ready_filters.h"

#include "quelva/core/date_time.h"
#include "quelva/core/json.h"

#include <QSet>

#include <initializer_list>
#include <utility>

namespace ravureda {

namespace {

using quelva::Json;

struct ReadyFilterCondition {
  const char* field;
  const char* operation;
  Json value;
};

Json readyFilterCondition(const ReadyFilterCondition& condition) {
  Json json = Json::object();
  json.set(QStringLiteral("field"), QString::fromLatin1(condition.field));
  json.set(QStringLiteral("operation"), QString::fromLatin1(condition.operation));
  json.set(QStringLiteral("value"), condition.value);
  return json;
}

// {"filtering": {"condition": "and", "filters": [...]}}, then "ordering"
// (one field, newest or largest first) when `orderedBy` is given.
SavedFilter readyFilter(const char* id, const QString& name, std::initializer_list<ReadyFilterCondition> conditions,
                        const char* orderedBy = nullptr) {
  Json filters = Json::array();
  for (const ReadyFilterCondition& condition : conditions) filters.append(readyFilterCondition(condition));
  Json filtering = Json::object();
  filtering.set(QStringLiteral("condition"), QStringLiteral("and"));
  filtering.set(QStringLiteral("filters"), filters);
  Json query = Json::object();
  query.set(QStringLiteral("filtering"), filtering);
  if (orderedBy) {
    Json order = Json::object();
    order.set(QStringLiteral("field"), QString::fromLatin1(orderedBy));
    order.set(QStringLiteral("dir"), QStringLiteral("desc"));
    Json ordering = Json::array();
    ordering.append(order);
    query.set(QStringLiteral("ordering"), ordering);
  }
  return SavedFilter(QString::fromLatin1(id), name, query);
}

// Local time without a zone designator, milliseconds always, microseconds
// when not zero: the platform reads it as the merchant's wall time.
QString readyFilterDaysAgo(qint64 days) {
  constexpr qint64 kMicrosPerDay = qint64(86400) * 1000 * 1000;
  return quelva::DateTime::now().toLocal().addMicroseconds(-days * kMicrosPerDay).toIso8601();
}

}  // namespace

SavedFilter ProductReadyFilters::publishedProducts() {
  return readyFilter("ready_published", QStringLiteral("المنتجات المنشورة"), {{"status", "equals", Json(QStringLiteral("published"))}});
}

SavedFilter ProductReadyFilters::draftProducts() {
  return readyFilter("ready_draft", QStringLiteral("المسودات"), {{"status", "equals", Json(QStringLiteral("draft"))}});
}

SavedFilter ProductReadyFilters::outOfStockProducts() {
  return readyFilter("ready_out_of_stock", QStringLiteral("نفد المخزون"), {{"stock", "lessOrEqual", Json(0)}});
}

SavedFilter ProductReadyFilters::lowStockProducts() {
  return readyFilter("ready_low_stock", QStringLiteral("مخزون منخفض"),
                     {{"stock", "greaterThan", Json(0)}, {"stock", "lessOrEqual", Json(10)}});
}

SavedFilter ProductReadyFilters::inStockProducts() {
  return readyFilter("ready_in_stock", QStringLiteral("متوفر في المخزون"), {{"stock", "greaterThan", Json(0)}});
}

SavedFilter ProductReadyFilters::bestSellers() {
  return readyFilter("ready_best_sellers", QStringLiteral("الأكثر مبيعًا"), {{"sold", "greaterThan", Json(0)}}, "sold");
}

SavedFilter ProductReadyFilters::recentlyAdded() {
  return readyFilter("ready_recently_added", QStringLiteral("مضاف مؤخرًا"),
                     {{"created_at", "greaterOrEqual", Json(readyFilterDaysAgo(30))}}, "created_at");
}

SavedFilter ProductReadyFilters::recentlyUpdated() {
  return readyFilter("ready_recently_updated", QStringLiteral("محدث مؤخرًا"),
                     {{"updated_at", "greaterOrEqual", Json(readyFilterDaysAgo(7))}}, "updated_at");
}

SavedFilter ProductReadyFilters::productsWithMedia() {
  return readyFilter("ready_with_media", QStringLiteral("مع وسائط"), {{"has_media", "equals", Json(true)}});
}

SavedFilter ProductReadyFilters::productsWithVariants() {
  return readyFilter("ready_with_variants", QStringLiteral("مع خيارات"), {{"variant", "equals", Json(true)}});
}

SavedFilter ProductReadyFilters::physicalProducts() {
  return readyFilter("ready_physical", QStringLiteral("منتجات مادية"), {{"type", "equals", Json(QStringLiteral("physical"))}});
}

SavedFilter ProductReadyFilters::digitalProducts() {
  return readyFilter("ready_digital", QStringLiteral("منتجات رقمية"), {{"type", "equals", Json(QStringLiteral("digital"))}});
}

SavedFilter ProductReadyFilters::serviceProducts() {
  return readyFilter("ready_service", QStringLiteral("خدمات"), {{"type", "equals", Json(QStringLiteral("service"))}});
}

SavedFilter ProductReadyFilters::productsWithoutMedia() {
  return readyFilter("ready_without_media", QStringLiteral("بدون وسائط"), {{"has_media", "equals", Json(false)}});
}

QList<SavedFilter> ProductReadyFilters::getAll() {
  return {publishedProducts(),    draftProducts(),    outOfStockProducts(), lowStockProducts(), inStockProducts(),
          bestSellers(),          recentlyAdded(),    recentlyUpdated(),    productsWithMedia(), productsWithVariants(),
          physicalProducts(),     digitalProducts(),  serviceProducts(),    productsWithoutMedia()};
}

std::optional<QList<SavedFilter>> withMissingReadyFilters(const QList<SavedFilter>& stored) {
  QSet<QString> present;
  for (const SavedFilter& filter : stored) present.insert(filter.id());
  QList<SavedFilter> merged;
  for (SavedFilter& ready : ProductReadyFilters::getAll())
    if (!present.contains(ready.id())) merged.append(std::move(ready));
  if (merged.isEmpty()) return std::nullopt;
  merged.append(stored);
  return merged;
}

}  // namespace ravureda
